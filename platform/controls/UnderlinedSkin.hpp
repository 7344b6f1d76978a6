#pragma once
// A background of one fill colour with a thin line of another colour along its
// bottom edge, which stays one unit thick at any size.
#include "platform/controls/Control.hpp"
#include "platform/display/Quad.hpp"

#include <cstdint>
#include <memory>

namespace lumo {

class UnderlinedSkin : public Control {
 public:
  static constexpr double LINE_THICKNESS = 1;

  UnderlinedSkin(std::uint32_t fillColor, std::uint32_t lineColor);

 protected:
  void draw() override;

 private:
  std::shared_ptr<Quad> fill_;
  std::shared_ptr<Quad> line_;
};

}  // namespace lumo
