/*
 * Names are matched exactly, case included, by plain comparisons that end in a default, so an
 * empty, misspelt or capitalised name such as "Center" silently gives Left or Top and callers get
 * no sign of it.
 */
#include "platform/controls/LayoutAlign.hpp"

namespace lumo {

HorizontalAlign horizontalAlignNamed(std::string_view name) {
  if (name == "center") return HorizontalAlign::Center;
  if (name == "right") return HorizontalAlign::Right;
  if (name == "justify") return HorizontalAlign::Justify;
  return HorizontalAlign::Left;
}

VerticalAlign verticalAlignNamed(std::string_view name) {
  if (name == "middle") return VerticalAlign::Middle;
  if (name == "bottom") return VerticalAlign::Bottom;
  if (name == "justify") return VerticalAlign::Justify;
  return VerticalAlign::Top;
}

HAlign textFieldAlign(HorizontalAlign align) {
  if (align == HorizontalAlign::Center) return HAlign::Center;
  if (align == HorizontalAlign::Right) return HAlign::Right;
  return HAlign::Left;
}

}  // namespace lumo
