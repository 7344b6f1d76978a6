#include "platform/emulator/Emulator.hpp"

#include "platform/controls/TextInput.hpp"
#include "platform/display/Stage.hpp"

#include <SDL.h>

#include <algorithm>
#include <limits>

namespace lumo::emulator {

namespace {

// A window that fits 90 % of the desktop, never larger than the device's pixels.
double fittingZoom(int deviceWidth, int deviceHeight) {
  SDL_Rect usable{0, 0, deviceWidth, deviceHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::min({1.0, 0.9 * usable.w / deviceWidth, 0.9 * usable.h / deviceHeight});
}

// The drawn keyboard: a plain light-grey block, as wide as the screen.
constexpr std::uint32_t kKeyboardColour = 0xCFD3D8;

}  // namespace

Emulator::Emulator(const host::HostOptions& options, Runtime& runtime) : SdlHost(options, runtime, "lumo_mobile") {
  runtime_.device() = host::deviceFactsOf(options_);
  runtime_.setSoftKeyboardHeight(options_.keyboardHeight);
  keyboardToken_ = runtime_.softKeyboardChanged.connect([this] { followSoftKeyboard(); });
  openOutput();
  // The desktop keyboard types whether or not a text input has the focus.
  SDL_StartTextInput();
}

Emulator::~Emulator() { runtime_.softKeyboardChanged.disconnect(keyboardToken_); }

// Headless, the stage is drawn in software at the device's pixel size. A window draws
// it straight at the window's size: the renderer's logical size is the device's, which
// SDL scales to the window (letterboxed) and maps the mouse back from; screenshots are
// drawn at the logical size.
void Emulator::openOutput() {
  const int width = options_.deviceWidth, height = options_.deviceHeight;
  if (options_.headless) {
    drawHeadless(width, height);
    return;
  }
  const double zoom = options_.zoom.value_or(fittingZoom(width, height));
  drawInWindow(SDL_CreateWindow("Lumo Mobile", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, int(width * zoom)), std::max(1, int(height * zoom)),
                                SDL_WINDOW_ALLOW_HIGHDPI));
  SDL_RenderSetLogicalSize(windowRenderer(), width, height);
}

void Emulator::deliver(const std::vector<host::Finger>& fingers) {
  Stage* current = stage();
  if (current == nullptr) return;
  bool hideKeyPressed = false;
  const std::vector<host::Finger> reaching = keyboardTouches_.reachingApp(fingers, keyboardTop(*current), hideKeyPressed);
  if (TextInput* input = TextInput::focusedInput(); hideKeyPressed && input != nullptr) input->clearFocus();
  SdlHost::deliver(reaching);
}

double Emulator::keyboardTop(const Stage& stage) const {
  const int covered = runtime_.coveredByKeyboard();
  if (covered <= 0) return std::numeric_limits<double>::infinity();
  const Rectangle& view = stage.viewPort();
  return (options_.deviceHeight - covered - view.y) / (view.height / stage.stageHeight());
}

// The keyboard lies in the native overlay, above the app, over the screen's bottom
// edge; the app learns its height from the runtime and keeps the focused input above it.
void Emulator::followSoftKeyboard() {
  Stage* current = stage();
  if (keyboard_) keyboard_->removeFromParent(true);
  keyboard_.reset();
  const int covered = runtime_.coveredByKeyboard();
  if (current == nullptr || covered <= 0) return;
  const Rectangle& view = current->viewPort();
  const double pixelsPerUnit = view.width / current->nativeOverlayWidth();
  keyboard_ = std::make_shared<Quad>(options_.deviceWidth / pixelsPerUnit, covered / pixelsPerUnit, kKeyboardColour);
  keyboard_->setPosition(-view.x / pixelsPerUnit, (options_.deviceHeight - covered - view.y) / pixelsPerUnit);
  keyboard_->setTouchable(false);
  current->nativeOverlay()->addChild(keyboard_);
}

}  // namespace lumo::emulator
