/*
 * Looks up layout texts by walking the table by key, then by locale.
 */
#include "platform/layoutbuilder/LayoutStrings.hpp"

#include "platform/json/Json.hpp"

#include <utility>

namespace lumo {

LayoutStrings::LayoutStrings(boost::json::value table, std::string locale)
    : table_(std::move(table)), locale_(std::move(locale)) {}

std::string LayoutStrings::text(const std::string& key) const {
  const boost::json::value* found = json::walk(table_, {key, locale_});
  // A missing or non-string entry falls through to the key itself.
  if (found && found->is_string()) return std::string(found->as_string());
  return key;
}

}  // namespace lumo
