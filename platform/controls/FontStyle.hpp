#pragma once
// How a control draws text: the face by name (as the asset set registers it), bold or
// regular, the size in points and the colour.
#include <cstdint>
#include <string>

namespace lumo {

class TextField;

struct FontStyle {
  std::string fontName;
  double size = 12;
  std::uint32_t color = 0x000000;
  bool bold = false;

  // Sets the field's face, size, colour and weight.
  void applyTo(TextField& field) const;

  bool operator==(const FontStyle&) const = default;
};

}  // namespace lumo
