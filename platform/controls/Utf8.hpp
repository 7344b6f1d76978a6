#pragma once
// Code-point arithmetic on UTF-8 text, for editing typed text.
#include <cstddef>
#include <string>
#include <string_view>

namespace lumo::utf8 {

// Code points in the text (a stray continuation byte counts as one).
std::size_t length(std::string_view text);
// The text without its last code point.
std::string dropLast(std::string_view text);
// The first `count` code points of the text.
std::string prefix(std::string_view text, std::size_t count);

}  // namespace lumo::utf8
