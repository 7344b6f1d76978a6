/*
 * Turns SDL's event queue into touches, keys, text and activity changes for the runtime and the
 * stage, and paces frames and drawing. Each turn of run() empties the queue, runs the event loop
 * once, draws a frame if one is due, lets the script advance and then sleeps. Real input and
 * script steps meet in deliver() and in the runtime's signals, so the app can't tell them apart
 * there. An output must be set up through drawHeadless() or drawInWindow() before a stage is
 * drawn. The window pointer stays null when headless, and several methods choose their path by it.
 */
#include "platform/host/SdlHost.hpp"

#include "platform/controls/TextInput.hpp"
#include "platform/display/PictureDecoder.hpp"
#include "platform/display/Renderer.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchInput.hpp"
#include "platform/display/TouchPhase.hpp"
#include "platform/host/KeyCodes.hpp"
#include "platform/host/ScriptParser.hpp"
#include "platform/host/ScriptRunner.hpp"
#include "platform/host/VisibleText.hpp"
#include "platform/host/WindowActivity.hpp"
#include "platform/net/AnswerParser.hpp"
#include "platform/net/HttpTransport.hpp"

#include <SDL.h>

#include <algorithm>
#include <iostream>

namespace lumo::host {

namespace {

TouchPhase touchPhaseOf(FingerPhase phase) {
  switch (phase) {
    case FingerPhase::Down:
      return TouchPhase::Began;
    case FingerPhase::Move:
      return TouchPhase::Moved;
    case FingerPhase::Up:
      return TouchPhase::Ended;
  }
  // Reached only by a value outside the enum; ending the touch leaves no finger held down.
  return TouchPhase::Ended;
}

// Whatever is neither down nor up counts as a move, so callers pass finger events only.
FingerPhase fingerPhaseOf(std::uint32_t sdlType) {
  if (sdlType == SDL_FINGERDOWN) return FingerPhase::Down;
  if (sdlType == SDL_FINGERUP) return FingerPhase::Up;
  return FingerPhase::Move;
}

// SDL falls back to its offscreen or dummy driver when there is no display to open.
bool hasRealDisplay() {
  // SDL names no driver until its video part has started, so this is asked after SDL_Init.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  return driver != "offscreen" && driver != "dummy";
}

bool isFingerEvent(std::uint32_t type) {
  return type == SDL_FINGERDOWN || type == SDL_FINGERMOTION || type == SDL_FINGERUP;
}

// Either the left or the right key of each modifier will do. The state is read at the moment of
// the call, which handleMouse makes on a press and not during the drag that follows.
bool pinchModifierHeld() { return (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT)) != 0; }

// Mouse events that SDL makes up from touches carry this id; the fingers themselves
// arrive as finger events.
bool madeUpFromTouch(const SDL_Event& event) {
  // Motion and button events keep their mouse id in different members of the SDL_Event union, so
  // the type decides which one may be read.
  if (event.type == SDL_MOUSEMOTION) return event.motion.which == SDL_TOUCH_MOUSEID;
  return event.button.which == SDL_TOUCH_MOUSEID;
}

}  // namespace

SdlHost::SdlHost(const HostOptions& options, Runtime& runtime, std::string programName)
    : options_(options), runtime_(runtime), programName_(std::move(programName)) {
  // SDL picks its video driver during SDL_Init, so this hint has to come first.
  if (options_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // SIGINT and SIGTERM belong to the shutdown watch, not turned into quit events by SDL.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw HostError(std::string("cannot start SDL video: ") + SDL_GetError() + "\nWithout a display, run headless: " +
                    programName_ + " --headless --script FILE");
  if (!options_.headless && !hasRealDisplay()) {
    std::cerr << programName_
              << ": no display found; running headless (pass --script FILE to drive it and take screenshots)\n";
    // This changes the host's own copy of the options, so options() and waitForWork() follow the
    // fallback while the caller's object keeps its value.
    options_.headless = true;
  }
  // The handler captures this, which is why the destructor disconnects it before anything else
  // goes.
  backgroundToken_ = runtime_.backgroundRequested.connect([this] { moveToBackground(); });
}

// Teardown runs from the user to the used: the Renderer built on the SDL renderer, then that
// renderer, then its window, and SDL itself last.
SdlHost::~SdlHost() {
  runtime_.backgroundRequested.disconnect(backgroundToken_);
  renderer_.reset();
  if (windowRenderer_ != nullptr) SDL_DestroyRenderer(windowRenderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlHost::drawHeadless(int width, int height) {
  renderer_ = Renderer::createSoftware(width, height);
  if (!renderer_) throw HostError(std::string("cannot make a software renderer: ") + SDL_GetError());
}

void SdlHost::drawInWindow(SDL_Window* window) {
  // The host owns the window from here on; it is stored before the renderer is made, so the
  // destructor can destroy it.
  window_ = window;
  if (window_ == nullptr)
    throw HostError(std::string("cannot open a window: ") + SDL_GetError() + "\nWithout a display, run headless: " +
                    programName_ + " --headless --script FILE");
  windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (windowRenderer_ == nullptr) windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (windowRenderer_ == nullptr) throw HostError(std::string("cannot make a renderer: ") + SDL_GetError());
  SDL_RendererInfo info;
  // The renderer's name is only logged, so a failed query does not stop the start.
  if (SDL_GetRendererInfo(windowRenderer_, &info) == 0)
    std::cerr << programName_ << ": drawing with SDL's " << info.name << " renderer\n";
  renderer_ = std::make_unique<Renderer>(windowRenderer_);
}

void SdlHost::attachApp(StageSource stage, IdleCheck appIdle) {
  stage_ = std::move(stage);
  appIdle_ = std::move(appIdle);
}

int SdlHost::run(StageSource stage, IdleCheck appIdle) {
  attachApp(std::move(stage), std::move(appIdle));
  std::unique_ptr<ScriptRunner> script;
  if (!options_.scriptFile.empty())
    script = std::make_unique<ScriptRunner>(ScriptParser::parseFile(options_.scriptFile), options_.scriptFile.string(),
                                            *this, runtime_.loop().clock());
  // Counting from now makes the first frame due one frame time after the start, not at once with a
  // huge elapsed time.
  lastFrame_ = runtime_.loop().nowMs();
  while (!quit_) {
    pumpEvents();
    runtime_.loop().runOnce();
    runFrameIfDue();
    // The script goes last in the turn, so its step sees the events, timers and frame already
    // handled. update() gives false both at the end and on a failure; failed() tells them apart
    // and sets the exit code to 1.
    if (script && !script->update()) {
      if (script->failed()) {
        std::cerr << programName_ << ": " << script->error() << "\n";
        return 1;
      }
      return 0;
    }
    // A quit noticed by pumpEvents() still lets the rest of its turn run, this wait included,
    // before the loop condition ends it.
    waitForWork();
  }
  return 0;
}

// SDL reports each finger's change as an event of its own. The fingers that changed
// together (queued one after the other) reach the stage as one touch event, as on a
// touch screen's frame, so two fingers that move at once make a pinch.
void SdlHost::pumpEvents() {
  for (SDL_Event event; SDL_PollEvent(&event);) {
    // Fingers collected so far go out before any other event, which keeps the queue's order: down,
    // down, key reaches the app as one touch event with two fingers and then the key.
    if (!isFingerEvent(event.type)) deliverWaitingFingers();
    handleEvent(event);
  }
  deliverWaitingFingers();
}

void SdlHost::deliverWaitingFingers() {
  if (waitingFingers_.empty()) return;
  // The list is moved out and emptied before delivery, so fingers noted while the stage handles
  // these would start a new batch.
  const std::vector<Finger> fingers = std::move(waitingFingers_);
  waitingFingers_.clear();
  deliver(fingers);
}

void SdlHost::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_APP_TERMINATING:
    case SDL_APP_LOWMEMORY:
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      handleLifecycle(event.type);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      if (!madeUpFromTouch(event)) handleMouse(event);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handleFinger(event);
      break;
    case SDL_KEYDOWN:
      // A negative code marks a key the app has no use for, and it is dropped.
      if (const int code = appKeyCode(event.key.keysym.sym); code >= 0) runtime_.keyDown.emit(code);
      break;
    case SDL_TEXTINPUT:
      runtime_.textInput.emit(std::string(event.text.text));
      break;
    case SDL_WINDOWEVENT:
      // Window events that say nothing about the foreground give no value and leave the activity
      // as it is.
      if (const std::optional<bool> foreground = foregroundAfter(event.window.event)) runtime_.setActive(*foreground);
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) showFrameInWindow();
      windowChanged(event.window);
      break;
    case SDL_DISPLAYEVENT:
      displayChanged();
      break;
    default:
      break;
  }
}

// The store is flushed by the app's deactivation handlers, before the system may end a
// process in the background without notice.
void SdlHost::handleLifecycle(std::uint32_t type) {
  switch (type) {
    case SDL_APP_TERMINATING:
      // Deactivation comes while the loop is still alive, and the flag then ends it at the next
      // check.
      runtime_.setActive(false);
      quit_ = true;
      break;
    case SDL_APP_LOWMEMORY:
      runtime_.reportLowMemory();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    // Both events can arrive for one move to the background, so the runtime may be told twice.
    case SDL_APP_DIDENTERBACKGROUND:
      runtime_.setActive(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      runtime_.setActive(true);
      break;
    default:
      break;
  }
}

void SdlHost::handleMouse(const SDL_Event& event) {
  // Without a stage there is no viewport to convert with, and toStage() would dereference null.
  if (stage() == nullptr) return;
  if (event.type == SDL_MOUSEMOTION) {
    const Point at = toStage(event.motion.x, event.motion.y);
    deliver(mouse_.move(at.x, at.y));
    return;
  }
  // The other mouse buttons never become fingers.
  if (event.button.button != SDL_BUTTON_LEFT) return;
  const Point at = toStage(event.button.x, event.button.y);
  deliver(event.type == SDL_MOUSEBUTTONDOWN ? mouse_.press(at.x, at.y, pinchModifierHeld())
                                            : mouse_.release(at.x, at.y));
}

// A finger's position comes normalised to the window, which covers the screen.
void SdlHost::handleFinger(const SDL_Event& event) {
  if (stage() == nullptr) return;
  const SDL_TouchFingerEvent& finger = event.tfinger;
  const FingerPhase phase = fingerPhaseOf(event.type);
  std::optional<int> id;
  if (phase == FingerPhase::Down)
    id = fingers_.down(finger.fingerId);
  else if (phase == FingerPhase::Up)
    id = fingers_.up(finger.fingerId);
  else
    id = fingers_.of(finger.fingerId);
  // No id means the finger is not one being tracked, so the event is dropped.
  if (!id) return;
  const DeviceFacts& device = runtime_.device();
  // The normalised position is first scaled to pixels: x 0.5 on a screen 1080 wide is pixel 540,
  // which toStage() then converts.
  const Point at = toStage(finger.x * device.screenWidth, finger.y * device.screenHeight);
  // The finger only waits here; pumpEvents() decides when the batch is complete.
  waitingFingers_.push_back({*id, phase, at.x, at.y});
}

void SdlHost::deliver(const std::vector<Finger>& fingers) {
  Stage* current = stage();
  // Script touches come here without passing the mouse and finger handlers, so the stage is
  // checked again.
  if (current == nullptr) return;
  std::vector<TouchInput> inputs;
  for (const Finger& finger : fingers) inputs.push_back({finger.id, touchPhaseOf(finger.phase), finger.x, finger.y});
  // Fingers that change together (a pinch) share one touch event.
  if (!inputs.empty()) current->processTouches(inputs);
}

void SdlHost::windowChanged(const SDL_WindowEvent&) {}

void SdlHost::displayChanged() {}

// Gives null before attachApp() as well as while the app has not made its stage. It asks the
// source on each call, so a caller keeps the result in a local.
Stage* SdlHost::stage() const { return stage_ ? stage_() : nullptr; }

// The caller makes sure a stage exists. One scale, taken from the width, serves both axes: with a
// viewport 1080 wide at y 60 and a stage 360 units wide, a unit is 3 pixels, and pixel (540, 360)
// becomes (180, 100).
Point SdlHost::toStage(double pixelX, double pixelY) const {
  const Stage* current = stage();
  const Rectangle& view = current->viewPort();
  const double perUnit = view.width / current->stageWidth();
  return {(pixelX - view.x) / perUnit, (pixelY - view.y) / perUnit};
}

// The inverse of toStage(), with the same need for a stage: (180, 100) there gives (540, 360)
// again.
Point SdlHost::toPixels(const Point& stagePoint) const {
  const Stage* current = stage();
  const Rectangle& view = current->viewPort();
  const double perUnit = view.width / current->stageWidth();
  return {view.x + stagePoint.x * perUnit, view.y + stagePoint.y * perUnit};
}

void SdlHost::runFrameIfDue() {
  const double now = runtime_.loop().nowMs();
  if (now - lastFrame_ < kFrameMs) return;
  // The frame gets the time that really passed. After a 50 ms stall one frame of 50 ms runs, not
  // three of 16.7 ms, and the next is counted from this one's start.
  runtime_.loop().runFrame(now - lastFrame_);
  lastFrame_ = now;
  if (Stage* current = stage()) renderer_->renderFrame(*current);
}

// The window lost what it showed: the stage is drawn into it again.
void SdlHost::showFrameInWindow() {
  Stage* current = stage();
  if (window_ != nullptr && current != nullptr) renderer_->renderFrame(*current, true);
}

// Sleeps until the next frame or timer is due, waking early for input.
void SdlHost::waitForWork() const {
  // With the last frame 10 ms ago, 6.7 ms remain; a timer due in 3 ms shortens that to 3. A
  // negative timer value means none is pending.
  double wait = kFrameMs - (runtime_.loop().nowMs() - lastFrame_);
  const double timer = runtime_.loop().msToNextTimer();
  if (timer >= 0) wait = std::min(wait, timer);
  // Both sleeps take whole milliseconds, so less than one would round down to zero; the loop turns
  // again at once instead.
  if (wait < 1) return;
  if (options_.headless)
    SDL_Delay(Uint32(wait));
  else
    SDL_WaitEventTimeout(nullptr, int(wait));
}

void SdlHost::touch(const std::vector<Finger>& fingers) { deliver(fingers); }

void SdlHost::typeText(const std::string& text) { runtime_.textInput.emit(text); }

void SdlHost::pressKey(int keyCode) { runtime_.keyDown.emit(keyCode); }

bool SdlHost::clearFocusedInput() {
  TextInput* input = TextInput::focusedInput();
  if (input == nullptr) return false;
  input->setText("");
  return true;
}

bool SdlHost::idle() const {
  // Any pending work makes the host busy: a request, a picture or answer not yet handed back, or a
  // running animation. Without an idle check from the app, its part counts as settled.
  if (runtime_.http().inFlight() != 0 || (appIdle_ && !appIdle_())) return false;
  if (PictureDecoder::shared().unanswered() != 0) return false;
  if (net::AnswerParser::shared().unanswered() != 0) return false;
  Stage* current = stage();
  return current == nullptr || current->animator().isEmpty();
}

std::string SdlHost::saveScreenshot(const std::filesystem::path& file) {
  Stage* current = stage();
  if (current == nullptr) return "the app has no display yet";
  if (file.has_parent_path()) {
    // A failure to make the directory is not reported here, since writing the file then fails and
    // gives the reason.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
  }
  if (!renderer_->saveScreenshot(*current, file)) return std::string("cannot write the screenshot: ") + SDL_GetError();
  return "";
}

void SdlHost::setActive(bool active) { runtime_.setActive(active); }

void SdlHost::requestQuit() {
  // Going through SDL's queue means quit_ is written only by the loop's own thread, and the event
  // also ends a windowed wait early.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void SdlHost::moveToBackground() {
  if (window_ != nullptr) {
    SDL_MinimizeWindow(window_);
  } else {
    setActive(false);
  }
}

// The native overlay (the keyboard) is drawn over the stage, both from the viewport's
// top-left corner across its width.
std::vector<ShownText> SdlHost::textsShowing(const std::string& text) const {
  const Stage* current = stage();
  if (current == nullptr) return {};
  const VisibleText::Layer stageLayer{current, {0, 0, current->stageWidth(), current->stageHeight()}, 1};
  // The overlay has units of its own, so its scale brings them to stage units: 720 units across a
  // stage 360 wide gives 0.5.
  const VisibleText::Layer overlayLayer{current->nativeOverlay().get(),
                                        {0, 0, current->nativeOverlayWidth(), current->nativeOverlayHeight()},
                                        current->stageWidth() / current->nativeOverlayWidth()};
  // The order matters: the overlay comes second, so its opaque parts hide stage texts beneath
  // them.
  return VisibleText::find({stageLayer, overlayLayer}, text);
}

}  // namespace lumo::host
