#pragma once
// The main loop both hosts share, and SDL's events as the app receives them. It owns
// SDL and the output the stage is drawn on (a window's renderer, or headless a software
// renderer of the device's size), and runs the loop: SDL events become touches, keys,
// text and lifecycle reports; the event loop turns; frame callbacks run at 60 Hz; the
// stage is drawn when something changed; a script, when given, is replayed and ends the
// run. What a host does differently (its output, its device facts, its window and
// keyboard) lies in the emulator and the device host. It knows nothing of the app: the
// app's stage and its idea of "idle" are handed in.
//
// Events: SDL's fingers (several, with their ids, normalised to the window; the fingers
// queued together as one touch event) and the mouse (not the mouse events SDL makes up
// from touches) become the stage's touches;
// will-enter-background and did-enter-background deactivate the app, did-enter-foreground
// activates it, and so do hiding and showing the window (see WindowActivity);
// terminating deactivates it (the store is flushed) and ends the loop;
// low memory is reported to the runtime; keys (the back key as Escape) and text go to
// the runtime's key-down and text signals.
#include "platform/display/Point.hpp"
#include "platform/host/FingerIds.hpp"
#include "platform/host/HostOptions.hpp"
#include "platform/host/MouseFingers.hpp"
#include "platform/host/ScriptHost.hpp"
#include "platform/runtime/Runtime.hpp"

#include <functional>
#include <memory>
#include <stdexcept>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_WindowEvent;
union SDL_Event;

namespace lumo {
class Renderer;
class Stage;
}  // namespace lumo

namespace lumo::host {

// SDL could not give the host what it needs (no display, no renderer).
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SdlHost : public ScriptHost {
 public:
  using StageSource = std::function<Stage*()>;
  using IdleCheck = std::function<bool()>;

  static constexpr double kFrameMs = 1000.0 / 60;

  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  Runtime& runtime() { return runtime_; }
  const HostOptions& options() const { return options_; }

  // stage gives the app's stage (nullptr until the app has made it); appIdle tells
  // whether the app has settled (its launch done, no request waiting).
  void attachApp(StageSource stage, IdleCheck appIdle);
  // Runs until SDL quits, the app is terminated or the script ends; gives the process
  // exit code.
  int run(StageSource stage, IdleCheck appIdle);
  // Handles every event waiting in SDL's queue.
  void pumpEvents();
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
  std::vector<ShownText> textsShowing(const std::string& text) const override;

  // The app asked to go to the background, as the back key on its home screen does: a
  // window is minimised (which reports the app deactivated); headless, the app is
  // deactivated at once (a script's "foreground" brings it back).
  void moveToBackground();

 protected:
  // Starts SDL (its offscreen driver when headless; without a display the host falls
  // back to headless and says so). Throws HostError.
  SdlHost(const HostOptions& options, Runtime& runtime, std::string programName);

  // The outputs a host draws on.
  void drawHeadless(int width, int height);
  // The window's renderer: SDL's accelerated one where there is one, else its software one.
  void drawInWindow(SDL_Window* window);

  // Fingers that reach the app, in stage units: given to the stage as touches.
  virtual void deliver(const std::vector<Finger>& fingers);
  // After the shared handling of a window event.
  virtual void windowChanged(const SDL_WindowEvent& event);
  // A display turned, was connected or went away.
  virtual void displayChanged();

  Stage* stage() const;
  // A point of the screen in physical pixels, in stage units; and back.
  Point toStage(double pixelX, double pixelY) const;
  Point toPixels(const Point& stagePoint) const;
  SDL_Window* window() const { return window_; }
  SDL_Renderer* windowRenderer() const { return windowRenderer_; }
  const std::string& programName() const { return programName_; }

  HostOptions options_;
  Runtime& runtime_;

 private:
  void handleEvent(const SDL_Event& event);
  void handleLifecycle(std::uint32_t type);
  void handleMouse(const SDL_Event& event);
  void handleFinger(const SDL_Event& event);
  void deliverWaitingFingers();
  void runFrameIfDue();
  void showFrameInWindow();
  void waitForWork() const;

  std::string programName_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* windowRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  MouseFingers mouse_;
  FingerIds fingers_;
  std::vector<Finger> waitingFingers_;  // finger events of the queue not yet delivered
  StageSource stage_;
  IdleCheck appIdle_;
  double lastFrame_ = 0;
  bool quit_ = false;
  Signal<>::Token backgroundToken_ = 0;
};

}  // namespace lumo::host
