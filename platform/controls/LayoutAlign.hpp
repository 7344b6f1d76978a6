#pragma once
// Alignments of the linear layouts, and their names as layout documents write them.
#include <string_view>

namespace lumo {

enum class HorizontalAlign { Left, Center, Right, Justify };
enum class VerticalAlign { Top, Middle, Bottom, Justify };

// "left", "center", "right", "justify"; anything else gives Left.
HorizontalAlign horizontalAlignNamed(std::string_view name);
// "top", "middle", "bottom", "justify"; anything else gives Top.
VerticalAlign verticalAlignNamed(std::string_view name);

}  // namespace lumo
