#pragma once
// Turns the desktop mouse into fingers: a plain drag is one finger; a drag with a
// modifier key held when the button went down is a two-finger pinch, the second
// finger mirrored through the centre of the screen. Positions are in stage units.
#include "platform/emulator/ScriptHost.hpp"

#include <vector>

namespace lumo::emulator {

class MouseFingers {
 public:
  // centre: the point the pinch mirrors through (the middle of the stage).
  MouseFingers(double centreX, double centreY) : centreX_(centreX), centreY_(centreY) {}

  void setCentre(double x, double y) {
    centreX_ = x;
    centreY_ = y;
  }
  std::vector<Finger> press(double x, double y, bool pinch);
  // Nothing while no button is down.
  std::vector<Finger> move(double x, double y);
  std::vector<Finger> release(double x, double y);
  bool pressed() const { return pressed_; }

 private:
  std::vector<Finger> fingersAt(FingerPhase phase, double x, double y) const;

  double centreX_;
  double centreY_;
  bool pressed_ = false;
  bool pinching_ = false;
};

}  // namespace lumo::emulator
