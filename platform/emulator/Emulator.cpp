/*
 * Runs the emulated phone: each turn of run() drains SDL events, turns the event loop, draws a
 * frame when one is due, lets the script act and then sleeps. Mouse input and scripted fingers
 * both pass through touch(), where the drawn keyboard takes its share before the stage sees the
 * rest. The stage is asked for again at each use, because it is null until the app has made it.
 * Objects that borrow from one another are built in the constructor and released in the reverse
 * direction in the destructor.
 */
#include "platform/emulator/Emulator.hpp"

#include "platform/controls/TextInput.hpp"
#include "platform/display/PictureDecoder.hpp"
#include "platform/display/Quad.hpp"
#include "platform/net/AnswerParser.hpp"
#include "platform/display/Renderer.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchInput.hpp"
#include "platform/display/TouchPhase.hpp"
#include "platform/emulator/KeyCodes.hpp"
#include "platform/emulator/ScriptParser.hpp"
#include "platform/emulator/ScriptRunner.hpp"
#include "platform/emulator/VisibleText.hpp"
#include "platform/emulator/WindowActivity.hpp"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <limits>

namespace lumo::emulator {

namespace {

// The app's private storage when --storage names none: a folder in the user's data dir.
std::filesystem::path defaultStorageDir() {
  // SDL allocates this string and gives null on failure, so it is copied into a path before
  // SDL_free releases it.
  char* path = SDL_GetPrefPath("lumo", "lumo-mobile");
  if (path == nullptr) return std::filesystem::temp_directory_path() / "lumo-mobile";
  std::filesystem::path folder(path);
  SDL_free(path);
  return folder;
}

// A window that fits 90 % of the desktop, never larger than the device's pixels.
double fittingZoom(int deviceWidth, int deviceHeight) {
  // Worked example: a 1080 x 1920 device on a usable area of 1920 x 1080 gives min(1, 1.6,
  // 0.50625), so the height decides and the window becomes 546 x 972. When SDL cannot tell the
  // bounds, the zoom is 1.
  SDL_Rect usable{0, 0, deviceWidth, deviceHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::min({1.0, 0.9 * usable.w / deviceWidth, 0.9 * usable.h / deviceHeight});
}

// Fingers only go down, move or lift, so Stationary and Hover never come out of here.
TouchPhase touchPhaseOf(FingerPhase phase) {
  switch (phase) {
    case FingerPhase::Down:
      return TouchPhase::Began;
    case FingerPhase::Move:
      return TouchPhase::Moved;
    case FingerPhase::Up:
      return TouchPhase::Ended;
  }
  return TouchPhase::Ended;
}

// SDL falls back to its offscreen or dummy driver when there is no display to open.
bool hasRealDisplay() {
  // SDL has a current driver only once video is initialised, so this is asked after SDL_Init. It
  // gives null otherwise, which must not reach the std::string constructor.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  return driver != "offscreen" && driver != "dummy";
}

// The drawn keyboard: a plain light-grey block, as wide as the screen.
constexpr std::uint32_t kKeyboardColour = 0xCFD3D8;

bool pinchModifierHeld() { return (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT)) != 0; }

net::CurlOptions curlOptions() {
  net::CurlOptions options;
#ifdef LUMO_ALLOW_CLEARTEXT_HTTP
  options.allowCleartext = true;
#endif
  return options;
}

}  // namespace

Emulator::Emulator(const EmulatorOptions& options, const std::filesystem::path& defaultInstallDir)
    : options_(options), loop_(clock_) {
  // Hints are set before SDL_Init because the video driver is picked there.
  if (options_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // SIGINT and SIGTERM are the shutdown watch's (main), not turned into quit events by SDL.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw EmulatorError(std::string("cannot start SDL video: ") + SDL_GetError() +
                        "\nWithout a display, run headless: lumo_mobile --headless --script FILE");
  if (!options_.headless && !hasRealDisplay()) {
    std::cerr << "lumo_mobile: no display found; running headless "
                 "(pass --script FILE to drive it and take screenshots)\n";
    // options_ is the emulator's own copy; openOutput() and waitForWork() read the changed flag
    // later.
    options_.headless = true;
  }
  const auto storage = options_.storageDir.empty() ? defaultStorageDir() : options_.storageDir;
  const auto install = options_.installDir.empty() ? defaultInstallDir : options_.installDir;
  std::error_code ignored;
  std::filesystem::create_directories(storage, ignored);
  // Order matters: the transport needs the loop, the shared downloads need the transport, and the
  // runtime is then handed a plain pointer to the downloads, which this class goes on owning.
  runtime_ = std::make_unique<Runtime>(loop_, deviceFactsOf(options_), storage, install);
  transport_ = std::make_unique<net::CurlTransport>(loop_, curlOptions());
  downloads_ = std::make_unique<net::SharedDownloads>(*transport_, loop_);
  runtime_->setHttp(downloads_.get());
  runtime_->setSoftKeyboardHeight(options_.keyboardHeight);
  // The signal may fire before run() has set stage_; followSoftKeyboard() checks for that.
  runtime_->softKeyboardChanged.connect([this] { followSoftKeyboard(); });
  openOutput();
  // SDL sends SDL_TEXTINPUT events only while text input is on.
  SDL_StartTextInput();
}

Emulator::~Emulator() {
  // The Renderer draws through windowRenderer_, so it goes first, then the SDL renderer, then its
  // window.
  renderer_.reset();
  if (windowRenderer_ != nullptr) SDL_DestroyRenderer(windowRenderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  // The runtime drops its pointer before the downloads die, and the downloads go before the
  // transport they use. SDL_Quit comes last.
  runtime_->setHttp(nullptr);
  downloads_.reset();
  transport_.reset();
  runtime_.reset();
  SDL_Quit();
}

// Headless, the stage is drawn in software at the device's pixel size. A window draws
// it with SDL's accelerated renderer where there is one (else its software one) straight
// at the window's size: the renderer's logical size is the device's, which SDL scales
// to the window (letterboxed) and maps the mouse back from; screenshots are drawn at the
// logical size.
void Emulator::openOutput() {
  const int width = options_.deviceWidth, height = options_.deviceHeight;
  if (options_.headless) {
    renderer_ = Renderer::createSoftware(width, height);
    if (!renderer_) throw EmulatorError(std::string("cannot make a software renderer: ") + SDL_GetError());
    return;
  }
  // A zoom given in the options is taken as it is, even above 1; only the fitted one is capped.
  // The size is kept at 1 pixel or more for tiny zooms.
  const double zoom = options_.zoom.value_or(fittingZoom(width, height));
  window_ = SDL_CreateWindow("Lumo Mobile", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, int(width * zoom)), std::max(1, int(height * zoom)), SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr)
    throw EmulatorError(std::string("cannot open a window: ") + SDL_GetError() +
                        "\nWithout a display, run headless: lumo_mobile --headless --script FILE");
  windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (windowRenderer_ == nullptr) windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (windowRenderer_ == nullptr) throw EmulatorError(std::string("cannot make a renderer: ") + SDL_GetError());
  SDL_RenderSetLogicalSize(windowRenderer_, width, height);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(windowRenderer_, &info) == 0)
    std::cerr << "lumo_mobile: drawing with SDL's " << info.name << " renderer\n";
  renderer_ = std::make_unique<Renderer>(windowRenderer_);
}

// Gives 0 when the window is closed or the script finishes, and 1 when the script fails.
int Emulator::run(StageSource stage, IdleCheck appIdle) {
  stage_ = std::move(stage);
  appIdle_ = std::move(appIdle);
  std::unique_ptr<ScriptRunner> script;
  if (!options_.scriptFile.empty())
    script = std::make_unique<ScriptRunner>(ScriptParser::parseFile(options_.scriptFile),
                                            options_.scriptFile.string(), *this, clock_);
  // Starting from now keeps the first frame from reporting the whole time since the clock began.
  lastFrame_ = clock_.nowMs();
  while (!quit_) {
    for (SDL_Event event; SDL_PollEvent(&event);) handleEvent(event);
    loop_.runOnce();
    runFrameIfDue();
    // The script acts after events, loop and frame, so its steps see what this turn produced.
    // False means it is over, and failed() tells which way.
    if (script && !script->update()) {
      if (script->failed()) {
        std::cerr << "lumo_mobile: " << script->error() << "\n";
        return 1;
      }
      return 0;
    }
    waitForWork();
  }
  return 0;
}

// SDL_PushEvent may be called from other threads and also wakes SDL_WaitEventTimeout. A headless
// run sleeps in SDL_Delay instead and notices the event after at most about one frame.
void Emulator::requestQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void Emulator::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      handleMouse(event);
      break;
    case SDL_KEYDOWN:
      // Keys without an app code give -1 and are dropped here.
      if (const int code = appKeyCode(event.key.keysym.sym); code >= 0) runtime_->keyDown.emit(code);
      break;
    case SDL_TEXTINPUT:
      runtime_->textInput.emit(std::string(event.text.text));
      break;
    case SDL_WINDOWEVENT:
      if (const std::optional<bool> foreground = foregroundAfter(event.window.event)) runtime_->setActive(*foreground);
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) showFrameInWindow();
      break;
    default:
      break;
  }
}

// The null check must come before toStage(), which uses the stage unchecked.
void Emulator::handleMouse(const SDL_Event& event) {
  Stage* current = stage_();
  if (current == nullptr) return;
  if (event.type == SDL_MOUSEMOTION) {
    const Point at = toStage(event.motion.x, event.motion.y);
    // With no button down move() gives no fingers, so plain hovering sends the stage nothing.
    touch(mouse_.move(at.x, at.y));
    return;
  }
  if (event.button.button != SDL_BUTTON_LEFT) return;
  const Point at = toStage(event.button.x, event.button.y);
  touch(event.type == SDL_MOUSEBUTTONDOWN ? mouse_.press(at.x, at.y, pinchModifierHeld())
                                          : mouse_.release(at.x, at.y));
}

// The width alone sets the scale for both axes. With a view 1080 pixels wide at x = 0 and a stage
// 360 units wide, perUnit is 3 and pixel 540 becomes 180.
Point Emulator::toStage(double pixelX, double pixelY) const {
  const Stage* current = stage_();
  const Rectangle& view = current->viewPort();
  const double perUnit = view.width / current->stageWidth();
  return {(pixelX - view.x) / perUnit, (pixelY - view.y) / perUnit};
}

// Missed frames are not made up: after a 50 ms stall one frame runs and is told 50 ms. Callbacks
// run before drawing, so the picture shows their result.
void Emulator::runFrameIfDue() {
  const double now = clock_.nowMs();
  if (now - lastFrame_ < kFrameMs) return;
  loop_.runFrame(now - lastFrame_);
  lastFrame_ = now;
  Stage* current = stage_();
  if (current != nullptr) renderer_->renderFrame(*current);
}

// The window lost what it showed: the stage is drawn into it again.
void Emulator::showFrameInWindow() {
  Stage* current = stage_ ? stage_() : nullptr;
  if (window_ != nullptr && current != nullptr) renderer_->renderFrame(*current, true);
}

// Sleeps until the next frame or timer is due, waking early for input.
void Emulator::waitForWork() const {
  // Example: 10 ms after the last frame about 6.7 ms remain, and a timer due in 3 ms shortens that
  // to 3. A negative timer value means none is set.
  double wait = kFrameMs - (clock_.nowMs() - lastFrame_);
  const double timer = loop_.msToNextTimer();
  if (timer >= 0) wait = std::min(wait, timer);
  if (wait < 1) return;
  // Passing nullptr leaves the waking event in the queue for run() to poll.
  if (options_.headless)
    SDL_Delay(Uint32(wait));
  else
    SDL_WaitEventTimeout(nullptr, int(wait));
}

void Emulator::touch(const std::vector<Finger>& fingers) {
  Stage* current = stage_ ? stage_() : nullptr;
  if (current == nullptr) return;
  bool hideKeyPressed = false;
  std::vector<TouchInput> inputs;
  // The keyboard filter sees every report, lifts included, since it has to remember which fingers
  // came down on the keyboard.
  for (const Finger& finger : keyboardTouches_.reachingApp(fingers, keyboardTop(*current), hideKeyPressed))
    inputs.push_back({finger.id, touchPhaseOf(finger.phase), finger.x, finger.y});
  if (TextInput* input = TextInput::focusedInput(); hideKeyPressed && input != nullptr) input->clearFocus();
  // Fingers that change together (a pinch) share one touch event.
  if (!inputs.empty()) current->processTouches(inputs);
}

void Emulator::typeText(const std::string& text) { runtime_->textInput.emit(text); }

// The code is already the app's own, so it skips appKeyCode().
void Emulator::pressKey(int keyCode) { runtime_->keyDown.emit(keyCode); }

bool Emulator::clearFocusedInput() {
  TextInput* input = TextInput::focusedInput();
  if (input == nullptr) return false;
  input->setText("");
  return true;
}

// Example: a 1920 pixel high device with 600 covered, a view at y = 0 of height 1920 and a stage
// 640 units high give (1920 - 600) / 3 = 440.
double Emulator::keyboardTop(const Stage& stage) const {
  const int covered = runtime_->coveredByKeyboard();
  if (covered <= 0) return std::numeric_limits<double>::infinity();
  const Rectangle& view = stage.viewPort();
  return (options_.deviceHeight - covered - view.y) / (view.height / stage.stageHeight());
}

// The keyboard lies in the native overlay, above the app, over the screen's bottom
// edge; the app learns its height from the runtime and keeps the focused input above it.
void Emulator::followSoftKeyboard() {
  Stage* current = stage_ ? stage_() : nullptr;
  // The old block always goes first, so a new height never leaves two and a height of 0 leaves
  // none.
  if (keyboard_) keyboard_->removeFromParent(true);
  keyboard_.reset();
  const int covered = runtime_->coveredByKeyboard();
  if (current == nullptr || covered <= 0) return;
  const Rectangle& view = current->viewPort();
  // Example: a view at x = 30, 1020 pixels wide, over 340 overlay units gives 3 pixels per unit.
  // On a 1080 pixel device the block is 360 units wide and starts at -10, the screen's left edge.
  const double pixelsPerUnit = view.width / current->nativeOverlayWidth();
  keyboard_ = std::make_shared<Quad>(options_.deviceWidth / pixelsPerUnit, covered / pixelsPerUnit, kKeyboardColour);
  keyboard_->setPosition(-view.x / pixelsPerUnit, (options_.deviceHeight - covered - view.y) / pixelsPerUnit);
  // Fingers on the keyboard are sorted out in touch() by position, not by hitting this quad.
  keyboard_->setTouchable(false);
  current->nativeOverlay()->addChild(keyboard_);
}

// True only when requests, the app's own check, picture decodes, answer parsing and the animator
// are all quiet. An unset app check or an absent stage does not hold it back.
bool Emulator::idle() const {
  if (runtime_->http().inFlight() != 0 || (appIdle_ && !appIdle_())) return false;
  if (PictureDecoder::shared().unanswered() != 0) return false;
  if (net::AnswerParser::shared().unanswered() != 0) return false;
  Stage* current = stage_ ? stage_() : nullptr;
  return current == nullptr || current->animator().isEmpty();
}

// An empty string means success; otherwise it is the message to show.
std::string Emulator::saveScreenshot(const std::filesystem::path& file) {
  Stage* current = stage_ ? stage_() : nullptr;
  if (current == nullptr) return "the app has no display yet";
  if (file.has_parent_path()) {
    // A folder that cannot be made is not reported here; the save that follows fails and gives the
    // message.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
  }
  if (!renderer_->saveScreenshot(*current, file))
    return std::string("cannot write the screenshot: ") + SDL_GetError();
  return "";
}

void Emulator::setActive(bool active) { runtime_->setActive(active); }

bool Emulator::showsText(const std::string& text) const {
  const Stage* current = stage_ ? stage_() : nullptr;
  if (current == nullptr) return false;
  // The overlay has its own unit size, so each tree gets a frame in its own units.
  const Rectangle screen{0, 0, current->stageWidth(), current->stageHeight()};
  const Rectangle overlayFrame{0, 0, current->nativeOverlayWidth(), current->nativeOverlayHeight()};
  return VisibleText::contains(*current, text, screen) ||
         VisibleText::contains(*current->nativeOverlay(), text, overlayFrame);
}

}  // namespace lumo::emulator
