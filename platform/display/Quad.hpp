#pragma once
// A solid rectangle of one colour.
#include "platform/display/DisplayObject.hpp"

namespace lumo {

class Quad : public DisplayObject {
 public:
  Quad(double width, double height, std::uint32_t rgb = 0xFFFFFF);

  // The rectangle's own size, independent of scale.
  void readjustSize(double width, double height);
  Rectangle localBounds() const override;
  void render(Painter& painter) override;

 private:
  double quadWidth_;
  double quadHeight_;
};

}  // namespace lumo
