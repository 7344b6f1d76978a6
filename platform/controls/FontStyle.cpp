/*
 * Copies the style's four values onto a text field, replacing what it had.
 */
#include "platform/controls/FontStyle.hpp"

#include "platform/display/TextField.hpp"

namespace lumo {

void FontStyle::applyTo(TextField& field) const {
  field.setFontName(fontName);
  field.setFontSize(size);
  field.setTextColor(color);
  field.setBold(bold);
}

}  // namespace lumo
