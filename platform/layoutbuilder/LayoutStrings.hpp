#pragma once
// The layout strings: text key -> text of one locale, read from a table
// (key -> {locale code -> text}) or asked of a lookup that the owner supplies.
// Strings without a locale turn localisation off.
#include <boost/json/value.hpp>

#include <functional>
#include <string>

namespace lumo {

class LayoutStrings {
 public:
  using Lookup = std::function<std::string(const std::string& key)>;

  LayoutStrings() = default;
  LayoutStrings(boost::json::value table, std::string locale);
  // Every key goes to lookup, which decides the text (and its language) itself.
  LayoutStrings(Lookup lookup, std::string locale);

  const std::string& locale() const { return locale_; }
  bool enabled() const { return !locale_.empty(); }
  // The text of key in the locale; the key itself when the table has none.
  std::string text(const std::string& key) const;

 private:
  Lookup lookup_;
  std::string locale_;
};

}  // namespace lumo
