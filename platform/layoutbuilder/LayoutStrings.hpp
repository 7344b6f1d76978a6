#pragma once
// The layout strings table: text key -> {locale code -> text}, read for one locale.
// A table without a locale turns localisation off.
#include <boost/json/value.hpp>

#include <string>

namespace lumo {

class LayoutStrings {
 public:
  LayoutStrings() = default;
  LayoutStrings(boost::json::value table, std::string locale);

  const std::string& locale() const { return locale_; }
  bool enabled() const { return !locale_.empty(); }
  // The text of key in the locale; the key itself when the table has none.
  std::string text(const std::string& key) const;

 private:
  boost::json::value table_;
  std::string locale_;
};

}  // namespace lumo
