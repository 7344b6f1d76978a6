#include "platform/controls/TextMeasure.hpp"

#include <cmath>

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

}  // namespace lumo
