#pragma once
// A strip button with two holders drawn above its body and caption, in which the size
// and colour selector shows the chosen colour swatch and size chip.
#include "src/screens/StripButton.hpp"

#include "platform/display/Sprite.hpp"

#include <memory>

class StripButtonATC : public StripButton {
 public:
  StripButtonATC(double width, double height);

  std::shared_ptr<lumo::Sprite> atcCol = std::make_shared<lumo::Sprite>();
  std::shared_ptr<lumo::Sprite> atcSize = std::make_shared<lumo::Sprite>();
};
