#pragma once
// A text format described in a layout document: whichever of font, size, colour and
// alignment it names, applied to a text field or to a button's caption.
#include "platform/display/TextField.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace lumo {

class Button;

class LayoutTextFormat {
 public:
  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<std::uint32_t> color;
  std::optional<HAlign> horizontalAlign;
  std::optional<VAlign> verticalAlign;

  // "left", "center" and "right"; nothing for any other text.
  static std::optional<HAlign> horizontalAlignOf(const std::string& text);
  // "top", "middle"/"center" and "bottom"; nothing for any other text.
  static std::optional<VAlign> verticalAlignOf(const std::string& text);

  void applyTo(TextField& field) const;
  void applyTo(Button& button) const;
};

}  // namespace lumo
