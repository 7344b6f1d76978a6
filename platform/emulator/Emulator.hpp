#pragma once
// The Linux desktop runtime that plays a phone: it owns SDL, the window (or, headless,
// a software renderer of the device's size), the real clock, the event loop, the
// Runtime and the HTTP transport, and runs the main loop: SDL events become touches,
// keys, text and activation; the loop turns; frame callbacks run at 60 Hz; the stage
// is drawn when something changed; a script, when given, is replayed and ends the run.
// It knows nothing of the app: the app's stage and its idea of "idle" are handed in.
#include "platform/emulator/EmulatorOptions.hpp"
#include "platform/emulator/KeyboardTouches.hpp"
#include "platform/emulator/MouseFingers.hpp"
#include "platform/display/Point.hpp"
#include "platform/emulator/ScriptHost.hpp"
#include "platform/net/CurlTransport.hpp"
#include "platform/net/SharedDownloads.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/RealClock.hpp"
#include "platform/runtime/Runtime.hpp"

#include <functional>
#include <memory>
#include <stdexcept>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace lumo {
class Quad;
class Renderer;
class Stage;
}  // namespace lumo

namespace lumo::emulator {

// SDL could not give the emulator what it needs (no display, no renderer).
class EmulatorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Emulator : public ScriptHost {
 public:
  using StageSource = std::function<Stage*()>;
  using IdleCheck = std::function<bool()>;

  static constexpr double kFrameMs = 1000.0 / 60;

  // defaultInstallDir: used when the options name none. Throws EmulatorError.
  Emulator(const EmulatorOptions& options, const std::filesystem::path& defaultInstallDir);
  ~Emulator() override;
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  Runtime& runtime() { return *runtime_; }

  // Runs until the window is closed (or the script ends). stage gives the app's stage
  // (nullptr until the app has made it); appIdle tells whether the app has settled
  // (its launch done, no request waiting). Gives the process exit code.
  int run(StageSource stage, IdleCheck appIdle);
  // Asks the running loop to end at its next turn, as closing the window does; safe
  // from any thread.
  static void requestQuit();

  // ScriptHost
  void touch(const std::vector<Finger>& fingers) override;
  void typeText(const std::string& text) override;
  void pressKey(int keyCode) override;
  bool clearFocusedInput() override;
  bool idle() const override;
  std::string saveScreenshot(const std::filesystem::path& file) override;
  void setActive(bool active) override;
  bool showsText(const std::string& text) const override;

 private:
  void openOutput();
  void handleEvent(const SDL_Event& event);
  void handleMouse(const SDL_Event& event);
  void runFrameIfDue();
  void showFrameInWindow();
  void waitForWork() const;
  Point toStage(double pixelX, double pixelY) const;
  // Shows or hides the drawn on-screen keyboard as the app asks for it.
  void followSoftKeyboard();
  // The drawn keyboard's top edge in stage units; infinity while none shows.
  double keyboardTop(const Stage& stage) const;

  EmulatorOptions options_;
  RealClock clock_;
  EventLoop loop_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<net::CurlTransport> transport_;
  std::unique_ptr<net::SharedDownloads> downloads_;  // what the app's requests go through
  SDL_Window* window_ = nullptr;
  SDL_Renderer* windowRenderer_ = nullptr;
  // Draws the stage: in software at the device's pixel size headless, through the
  // window's renderer (logical size: the device's) in a window.
  std::unique_ptr<Renderer> renderer_;
  MouseFingers mouse_;
  StageSource stage_;
  IdleCheck appIdle_;
  std::shared_ptr<Quad> keyboard_;
  KeyboardTouches keyboardTouches_;
  double lastFrame_ = 0;
  bool quit_ = false;
};

}  // namespace lumo::emulator
