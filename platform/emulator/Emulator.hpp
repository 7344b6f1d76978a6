#pragma once
// The Linux desktop runtime that plays a phone, on the hosts' shared main loop: a window
// of the device's proportions (or, headless, a software renderer of the device's size),
// the device facts from the command line, and the drawn on-screen keyboard of
// --keyboard, whose touches never reach the app.
#include "platform/display/Quad.hpp"
#include "platform/emulator/KeyboardTouches.hpp"
#include "platform/host/SdlHost.hpp"

#include <memory>

namespace lumo::emulator {

class Emulator : public host::SdlHost {
 public:
  // Fills in the runtime's device facts from the options. Throws host::HostError.
  Emulator(const host::HostOptions& options, Runtime& runtime);
  ~Emulator() override;

 protected:
  void deliver(const std::vector<host::Finger>& fingers) override;

 private:
  void openOutput();
  // Shows or hides the drawn on-screen keyboard as the app asks for it.
  void followSoftKeyboard();
  // The app asked to go to the background, as the back key on its home screen does.
  void moveToBackground();
  // The drawn keyboard's top edge in stage units; infinity while none shows.
  double keyboardTop(const Stage& stage) const;

  std::shared_ptr<Quad> keyboard_;
  KeyboardTouches keyboardTouches_;
  Signal<>::Token keyboardToken_ = 0;
};

}  // namespace lumo::emulator
