/*
 * Maps alignment names to enum values and copies the parts a format has set to a text field,
 * directly or through a button.
 */
#include "platform/layoutbuilder/LayoutTextFormat.hpp"

#include "platform/display/Button.hpp"

namespace lumo {

std::optional<HAlign> LayoutTextFormat::horizontalAlignOf(const std::string& text) {
  if (text == "left") return HAlign::Left;
  if (text == "center") return HAlign::Center;
  if (text == "right") return HAlign::Right;
  return std::nullopt;
}

std::optional<VAlign> LayoutTextFormat::verticalAlignOf(const std::string& text) {
  if (text == "top") return VAlign::Top;
  if (text == "middle" || text == "center") return VAlign::Center;
  if (text == "bottom") return VAlign::Bottom;
  return std::nullopt;
}

// Unset parts keep what the field already has.
void LayoutTextFormat::applyTo(TextField& field) const {
  if (font) field.setFontName(*font);
  if (size) field.setFontSize(*size);
  if (color) field.setTextColor(*color);
  if (horizontalAlign) field.setHAlign(*horizontalAlign);
  if (verticalAlign) field.setVAlign(*verticalAlign);
}

void LayoutTextFormat::applyTo(Button& button) const {
  // Returning early for an empty format avoids asking the button for its text field at all.
  if (!font && !size && !color && !horizontalAlign && !verticalAlign) return;
  applyTo(button.textField());
}

}  // namespace lumo
