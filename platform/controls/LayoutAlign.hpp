#pragma once
// Alignments of the linear layouts, and their names as layout documents write them.
#include "platform/display/TextField.hpp"

#include <string_view>

namespace lumo {

enum class HorizontalAlign { Left, Center, Right, Justify };
enum class VerticalAlign { Top, Middle, Bottom, Justify };

// "left", "center", "right", "justify"; anything else gives Left.
HorizontalAlign horizontalAlignNamed(std::string_view name);
// "top", "middle", "bottom", "justify"; anything else gives Top.
VerticalAlign verticalAlignNamed(std::string_view name);
// The text field's alignment for a control's text alignment (Justify gives Left).
HAlign textFieldAlign(HorizontalAlign align);

}  // namespace lumo
