#pragma once
// Touches on the emulator's drawn on-screen keyboard belong to the keyboard, as on a
// phone: a finger that comes down on it never reaches the app, and lifting it counts
// as a press of the keyboard's hide key.
#include "platform/host/ScriptHost.hpp"

#include <set>
#include <vector>

namespace lumo::emulator {

using host::Finger;
using host::FingerPhase;

class KeyboardTouches {
 public:
  // keyboardTop: the keyboard's top edge in stage units (infinity while none shows).
  // Gives the fingers that reach the app; hideKeyPressed is set when a finger that came
  // down on the keyboard was lifted.
  std::vector<Finger> reachingApp(const std::vector<Finger>& fingers, double keyboardTop, bool& hideKeyPressed);

 private:
  std::set<int> onKeyboard_;
};

}  // namespace lumo::emulator
