#pragma once
// A square texture button of one solid colour, named by the shopper's choice it stands
// for ("selcol#" + the option value id): the colour swatches of the product page and of
// the size and colour selector.
#include "platform/display/Button.hpp"

#include <cstdint>
#include <string>

class ColourSwatch : public lumo::Button {
 public:
  // colourText: "#" followed by six hexadecimal digits, as option values carry it.
  ColourSwatch(const std::string& colourText, double size);

  // The chosen swatch wears a frame, a dark line outside a light one, that shows on
  // any colour and without telling colours apart.
  void setMarked(bool marked);
  bool marked() const { return frame_ != nullptr; }
  static constexpr double FRAME_WIDTH = 4;

  // The RGB value of "#RRGGBB" (the leading "#" is optional); black when the text holds
  // no hexadecimal number.
  static std::uint32_t rgbOf(const std::string& colourText);

 private:
  double size_;
  std::shared_ptr<lumo::Sprite> frame_;
};
