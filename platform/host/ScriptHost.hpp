#pragma once
// What a script drives: the emulated phone as the script runner sees it.
#include "platform/host/ShownText.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace lumo::host {

enum class FingerPhase { Down, Move, Up };

// One finger's change, in logical stage units.
struct Finger {
  int id = 0;
  FingerPhase phase = FingerPhase::Down;
  double x = 0;
  double y = 0;
};

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // Fingers that change at the same moment (two for a pinch).
  virtual void touch(const std::vector<Finger>& fingers) = 0;
  virtual void typeText(const std::string& text) = 0;
  // A key press with the app's key code (8 backspace, 9 tab, 13 enter, ...).
  virtual void pressKey(int keyCode) = 0;
  // Empties the focused text input; gives false when no text input has the focus.
  virtual bool clearFocusedInput() = 0;
  // The app has settled: no request queued or in flight, no picture decoding, no
  // tween running.
  virtual bool idle() const = 0;
  // Renders the current frame and writes it as PNG; gives "" or what went wrong.
  virtual std::string saveScreenshot(const std::filesystem::path& file) = 0;
  // Foreground (true) or background (false).
  virtual void setActive(bool active) = 0;
  // The texts a user sees on the stage (or the native overlay) that contain text, in
  // drawing order.
  virtual std::vector<ShownText> textsShowing(const std::string& text) const = 0;
};

}  // namespace lumo::host
