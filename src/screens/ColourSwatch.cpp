/*
 * Turns a colour text into a number and hands the button a plain square texture of it.
 */
#include "src/screens/ColourSwatch.hpp"

#include "platform/display/Texture.hpp"

#include <charconv>

ColourSwatch::ColourSwatch(const std::string& colourText, double size)
    : lumo::Button(lumo::Texture::fromColor(size, size, rgbOf(colourText))) {}

std::uint32_t ColourSwatch::rgbOf(const std::string& colourText) {
  const std::size_t start = !colourText.empty() && colourText.front() == '#' ? 1 : 0;
  std::uint32_t rgb = 0;
  const char* end = colourText.data() + colourText.size();
  if (std::from_chars(colourText.data() + start, end, rgb, 16).ec != std::errc{}) return 0;
  // Keeps the low 24 bits: "#80FF0000" parses as 0x80FF0000 and gives 0xFF0000.
  return rgb & 0xFFFFFF;
}
