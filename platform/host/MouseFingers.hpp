#pragma once
// Turns the desktop mouse into fingers: a plain drag is one finger; a drag with a
// modifier key held when the button went down is a two-finger pinch about the point
// where the button went down. Its fingers start PINCH_START_APART units apart on a
// horizontal line through that point; the second follows the mouse (kept that far to
// its right at the start) and the first mirrors it through the point, so a drag to the
// right spreads them, to the left closes them, and up or down turns them. Positions
// are in stage units.
#include "platform/host/ScriptHost.hpp"

#include <vector>

namespace lumo::host {

class MouseFingers {
 public:
  static constexpr double PINCH_START_APART = 40;

  std::vector<Finger> press(double x, double y, bool pinch);
  // Nothing while no button is down.
  std::vector<Finger> move(double x, double y);
  std::vector<Finger> release(double x, double y);
  bool pressed() const { return pressed_; }

 private:
  std::vector<Finger> fingersAt(FingerPhase phase, double x, double y) const;

  double centreX_ = 0;
  double centreY_ = 0;
  bool pressed_ = false;
  bool pinching_ = false;
};

}  // namespace lumo::host
