#pragma once
// The spinning picture of the progress indicator: the "progressindicator" image,
// centred on the stage, turning 30 degrees every 50 ms until it is removed.
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/runtime/Timer.hpp"

#include <memory>

class RotateProgressImage : public lumo::Sprite {
 public:
  static constexpr double STEP_MS = 50;
  static constexpr double STEP_RADIANS = 0.5235987758333334;

  RotateProgressImage();

  const std::shared_ptr<lumo::Image>& image() const { return image_; }
  void dispose() override;

 private:
  void turn();

  std::shared_ptr<lumo::Image> image_;
  lumo::Timer timer_;
};
