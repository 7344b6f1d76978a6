#pragma once
// The splash activity wheel: 12 spokes, each 8 units long and 2 thick, running from
// 5 to 13 units out from the centre, spoke k turned k x 30 degrees and filled with the
// grey k x 0x131313 at half opacity. The centre lies 13 units right of the origin on
// the origin's row, so the object is 26 units wide. Every third displayed frame the
// wheel turns 30 degrees clockwise; it shows no amount of progress.
#include "platform/display/Sprite.hpp"

#include <memory>

class ProgressBar : public lumo::Sprite {
 public:
  static constexpr int kSpokes = 12;
  static constexpr double kStepRadians = 0.5235987755982988;  // 30 degrees
  static constexpr int kFramesPerStep = 3;

  ProgressBar();

  // The turning part, centred on the wheel's centre (its rotation is the turn so far).
  const std::shared_ptr<lumo::Sprite>& wheel() const { return wheel_; }

 private:
  void addSpokes();
  void onFrame();

  std::shared_ptr<lumo::Sprite> wheel_;
  int frames_ = 0;
};
