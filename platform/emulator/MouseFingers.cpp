/*
 * Tracks one mouse drag and reports it as one or two fingers. press() fixes whether it is a pinch
 * until release, and calls out of turn give no fingers.
 */
#include "platform/emulator/MouseFingers.hpp"

namespace lumo::emulator {

std::vector<Finger> MouseFingers::press(double x, double y, bool pinch) {
  if (pressed_) return {};
  pressed_ = true;
  pinching_ = pinch;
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
  std::vector<Finger> fingers{{0, phase, x, y}};
  // With the centre at (160, 240), a pointer at (100, 200) puts finger 1 at (220, 280).
  if (pinching_) fingers.push_back({1, phase, 2 * centreX_ - x, 2 * centreY_ - y});
  return fingers;
}

}  // namespace lumo::emulator
