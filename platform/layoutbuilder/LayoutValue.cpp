/*
 * Converts a plain JSON value loosely for properties and strictly for constructor arguments.
 */
#include "platform/layoutbuilder/LayoutValue.hpp"

#include "platform/json/Json.hpp"
#include "platform/layoutbuilder/LayoutError.hpp"

#include <cmath>

namespace lumo {

double LayoutValue::number() const {
  double n = json::toNumber(plain_);
  return std::isnan(n) ? 0 : n;
}

std::string LayoutValue::text() const {
  if (plain_.is_null()) return "";
  return json::toText(plain_);
}

bool LayoutValue::boolean() const { return json::truthy(plain_); }

std::uint32_t LayoutValue::color() const {
  // Keeps the low 24 bits: -1 becomes 0xFFFFFF.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(number())) & 0xFFFFFFu;
}

double LayoutValue::requireNumber() const {
  double n = json::toNumber(plain_);
  // An element's plain value is null, so the flag refuses it, whatever null converts to.
  if (isElement_ || std::isnan(n)) throw LayoutError("A number was expected");
  return n;
}

}  // namespace lumo
