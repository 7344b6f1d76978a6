#include "platform/controls/TextMeasure.hpp"

#include <cmath>
#include <vector>

namespace lumo {

namespace {
// Room large enough for any one line of the app's texts.
constexpr double UNBOUNDED = 100000;
}

Rectangle TextMeasure::fit(TextField& field, std::optional<double> width, std::optional<double> height) {
  field.setAutoSize(TextAutoSize::None);
  field.setBoxSize(width.value_or(UNBOUNDED), UNBOUNDED);
  const Rectangle text = field.textBounds();
  const double textWidth = std::ceil(text.width);
  const double textHeight = std::ceil(text.height);
  field.setBoxSize(width.value_or(textWidth), height.value_or(textHeight));
  return {0, 0, width.value_or(textWidth), height.value_or(textHeight)};
}

namespace {

constexpr const char* kEllipsis = "\u2026";

double lineWidth(TextField& field, const std::string& text) {
  field.setText(text);
  field.setBoxSize(UNBOUNDED, UNBOUNDED);
  return field.textBounds().width;
}

// The byte offsets at which a UTF-8 character starts, and the text's end.
std::vector<std::size_t> characterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

}  // namespace

std::string TextMeasure::ellipsized(TextField& field, const std::string& text, double width) {
  field.setAutoSize(TextAutoSize::None);
  field.setWordWrap(false);
  if (lineWidth(field, text) <= width) return text;
  const std::vector<std::size_t> starts = characterStarts(text);
  // The most characters whose start and the ellipsis fit: none at worst.
  std::size_t low = 0, high = starts.size() - 1;
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (lineWidth(field, text.substr(0, starts[middle]) + kEllipsis) <= width)
      low = middle;
    else
      high = middle - 1;
  }
  return text.substr(0, starts[low]) + kEllipsis;
}

}  // namespace lumo
