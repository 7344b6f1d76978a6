/*
 * Splits each batch of finger changes between the drawn keyboard and the app, remembering across
 * calls which finger ids came down on the keyboard.
 */
#include "platform/emulator/KeyboardTouches.hpp"

namespace lumo::emulator {

std::vector<Finger> KeyboardTouches::reachingApp(const std::vector<Finger>& fingers, double keyboardTop,
                                                 bool& hideKeyPressed) {
  hideKeyPressed = false;
  std::vector<Finger> passing;
  for (const Finger& finger : fingers) {
    // Only the Down position counts: a finger that slides off the keyboard stays withheld until
    // its Up.
    if (finger.phase == FingerPhase::Down && finger.y >= keyboardTop) onKeyboard_.insert(finger.id);
    if (!onKeyboard_.contains(finger.id)) {
      passing.push_back(finger);
      continue;
    }
    if (finger.phase == FingerPhase::Up) {
      onKeyboard_.erase(finger.id);
      hideKeyPressed = true;
    }
  }
  return passing;
}

}  // namespace lumo::emulator
