/*
 * Both constructors end in one stored lookup: the table form wraps its table in a function that
 * falls back to the key when the locale's entry is absent or not a string.
 */
#include "platform/layoutbuilder/LayoutStrings.hpp"

#include "platform/json/Json.hpp"

#include <utility>

namespace lumo {

LayoutStrings::LayoutStrings(boost::json::value table, std::string locale)
    : LayoutStrings(Lookup([table = std::move(table), locale](const std::string& key) {
                      const boost::json::value* found = json::walk(table, {key, locale});
                      return found && found->is_string() ? std::string(found->as_string()) : key;
                    }),
                    locale) {}

LayoutStrings::LayoutStrings(Lookup lookup, std::string locale)
    : lookup_(std::move(lookup)), locale_(std::move(locale)) {}

// A default-constructed object has an empty lookup, and calling that would throw.
std::string LayoutStrings::text(const std::string& key) const { return lookup_ ? lookup_(key) : key; }

}  // namespace lumo
