/*
 * Splits a name at its first separator: "a#b#c" gives "a" and "b#c".
 */
#include "src/utils/ButtonName.hpp"

ButtonName::ButtonName(const std::string& name, char separator) {
  const auto at = name.find(separator);
  kind_ = name.substr(0, at);
  id_ = at == std::string::npos ? "" : name.substr(at + 1);
}
