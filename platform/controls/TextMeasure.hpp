#pragma once
// Fits a text field's box to its text: one line when no width is given, otherwise
// wrapped (if the field wraps) to that width; the box's height follows the text
// unless a height is given.
#include "platform/display/TextField.hpp"

#include <optional>
#include <string>

namespace lumo {

class TextMeasure {
 public:
  // Gives the text's size; the field's box is set to it (or to the given sides).
  static Rectangle fit(TextField& field, std::optional<double> width, std::optional<double> height);
  // The field's text on one line within width: the text itself when it fits, else its
  // longest start (whole characters) followed by an ellipsis that does.
  static std::string ellipsized(TextField& field, const std::string& text, double width);
};

}  // namespace lumo
