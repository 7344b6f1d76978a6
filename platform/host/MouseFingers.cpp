#include "platform/host/MouseFingers.hpp"

namespace lumo::host {

std::vector<Finger> MouseFingers::press(double x, double y, bool pinch) {
  // A second press during a drag is ignored, so the centre and the pinch mode stay fixed until
  // release.
  if (pressed_) return {};
  pressed_ = true;
  pinching_ = pinch;
  centreX_ = x;
  centreY_ = y;
  return fingersAt(FingerPhase::Down, x, y);
}

std::vector<Finger> MouseFingers::move(double x, double y) {
  if (!pressed_) return {};
  return fingersAt(FingerPhase::Move, x, y);
}

std::vector<Finger> MouseFingers::release(double x, double y) {
  if (!pressed_) return {};
  pressed_ = false;
  return fingersAt(FingerPhase::Up, x, y);
}

std::vector<Finger> MouseFingers::fingersAt(FingerPhase phase, double x, double y) const {
  if (!pinching_) return {{0, phase, x, y}};
  // Pressed at x 100 with the mouse now at 130, halfX is 30 + 20 = 50, which puts the fingers at
  // 50 and 150.
  const double halfX = x - centreX_ + PINCH_START_APART / 2;
  const double halfY = y - centreY_;
  return {{0, phase, centreX_ - halfX, centreY_ - halfY}, {1, phase, centreX_ + halfX, centreY_ + halfY}};
}

}  // namespace lumo::host
