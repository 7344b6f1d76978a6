#pragma once
// A value that a description hands to a constructor or a property: a plain JSON value
// (number, text, boolean, null) or an element built from a nested description.
#include "platform/layoutbuilder/LayoutElement.hpp"

#include <boost/json/value.hpp>

#include <cstdint>
#include <string>

namespace lumo {

class LayoutValue {
 public:
  explicit LayoutValue(boost::json::value plain) : plain_(std::move(plain)) {}
  explicit LayoutValue(LayoutElement element) : element_(std::move(element)), isElement_(true) {}

  bool isElement() const { return isElement_; }
  const LayoutElement& element() const { return element_; }
  const boost::json::value& plain() const { return plain_; }

  // The plain value read loosely; null gives 0, "" and false.
  double number() const;
  std::string text() const;
  bool boolean() const;
  std::uint32_t color() const;
  // The number, or a LayoutError naming what was expected (constructor arguments).
  double requireNumber() const;

 private:
  boost::json::value plain_;
  LayoutElement element_;
  bool isElement_ = false;
};

}  // namespace lumo
