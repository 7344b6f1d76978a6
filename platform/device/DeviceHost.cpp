#include "platform/device/DeviceHost.hpp"

#include "platform/controls/TextInput.hpp"
#include "platform/device/SafeArea.hpp"
#include "platform/display/Stage.hpp"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <string>

namespace lumo::device {

namespace {

// Set before SDL starts: the back key reaches the app instead of ending the activity,
// and a phone stays upright.
const host::HostOptions& withDeviceHints(const host::HostOptions& options) {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
  return options;
}

// The app's platform names: "IOS" for SDL's "iOS", else SDL's own name.
std::string platformName() {
  const std::string sdl = SDL_GetPlatform();
  return sdl == "iOS" ? "IOS" : sdl;
}

// "hu-HU", "en", ... first first; "en" when the system names none.
std::vector<std::string> preferredLanguages() {
  std::vector<std::string> languages;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale)
      languages.push_back(std::string(locale->language) + (locale->country ? std::string("-") + locale->country : ""));
    SDL_free(locales);
  }
  if (languages.empty()) languages.push_back("en");
  return languages;
}

void pushEvent(SDL_Event event) {
  event.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&event);
}

std::uint32_t sdlFingerType(host::FingerPhase phase) {
  switch (phase) {
    case host::FingerPhase::Down:
      return SDL_FINGERDOWN;
    case host::FingerPhase::Move:
      return SDL_FINGERMOTION;
    case host::FingerPhase::Up:
      return SDL_FINGERUP;
  }
  return SDL_FINGERUP;
}

}  // namespace

DeviceHost::DeviceHost(const host::HostOptions& options, Runtime& runtime)
    : SdlHost(withDeviceHints(options), runtime, "lumo_phone") {
  openOutput();
  runtime_.device() = deviceFacts();
  readSafeArea();
  keyboardToken_ = runtime_.softKeyboardChanged.connect([this] { followSoftKeyboard(); });
  SDL_StopTextInput();
  std::cerr << programName() << ": assets from " << runtime_.installDir().string() << "\n";
}

DeviceHost::~DeviceHost() { runtime_.softKeyboardChanged.disconnect(keyboardToken_); }

std::optional<std::filesystem::path> DeviceHost::packagedInstallDir() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return std::nullopt;
  const std::filesystem::path program(base);
  SDL_free(base);
  // An app bundle holds the asset folders beside the program; a Debian package in
  // share/lumo-mobile beside its bin folder.
  for (const std::filesystem::path& folder :
       {program, program.parent_path().parent_path() / "share" / "lumo-mobile"}) {
    std::error_code missing;
    if (std::filesystem::is_directory(folder / "textures", missing)) return folder;
  }
  return std::nullopt;
}

// A window over the whole display, drawn at its pixels one to one; the viewport that
// the app computes from the screen size places the stage.
void DeviceHost::openOutput() {
  if (options_.headless) {
    screenWidth_ = options_.deviceWidth;
    screenHeight_ = options_.deviceHeight;
    drawHeadless(screenWidth_, screenHeight_);
    return;
  }
  drawInWindow(SDL_CreateWindow("Lumo Mobile", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 0, 0,
                                SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI));
  SDL_GetRendererOutputSize(windowRenderer(), &screenWidth_, &screenHeight_);
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window(), &windowWidth, &windowHeight);
  if (windowHeight > 0) pixelsPerWindowUnit_ = double(screenHeight_) / windowHeight;
}

DeviceFacts DeviceHost::deviceFacts() const {
  DeviceFacts facts;
  facts.platformName = platformName();
  facts.preferredLanguages = preferredLanguages();
  facts.screenWidth = std::max(screenWidth_, 1);
  facts.screenHeight = std::max(screenHeight_, 1);
  facts.desktop = false;
  return facts;
}

void DeviceHost::followSoftKeyboard() {
  if (!runtime_.softKeyboardVisible()) {
    SDL_StopTextInput();
    runtime_.setSoftKeyboardHeight(0);
    return;
  }
  placeTextInput();
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void DeviceHost::placeTextInput() const {
  const TextInput* input = TextInput::focusedInput();
  if (input == nullptr || stage() == nullptr) return;
  const Rectangle bounds = input->getBounds(nullptr);
  const Point topLeft = toPixels({bounds.x, bounds.y});
  const Point bottomRight = toPixels({bounds.x + bounds.width, bounds.y + bounds.height});
  SDL_Rect rect{int(topLeft.x / pixelsPerWindowUnit_), int(topLeft.y / pixelsPerWindowUnit_),
                int((bottomRight.x - topLeft.x) / pixelsPerWindowUnit_),
                int((bottomRight.y - topLeft.y) / pixelsPerWindowUnit_)};
  SDL_SetTextInputRect(&rect);
}

void DeviceHost::readSafeArea() {
  if (window() == nullptr) return;
  const int display = SDL_GetWindowDisplayIndex(window());
  const SafeArea area = display < 0 ? SafeArea{} : SafeArea::ofDisplay(display, pixelsPerWindowUnit_);
  runtime_.setSafeArea(area.top, area.bottom);
}

void DeviceHost::displayChanged() { readSafeArea(); }

// A window that changes size or moves to another display may have other bars around it.
void DeviceHost::windowChanged(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) readSafeArea();
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) followShrunkWindow(event);
}

// A system that makes room for its keyboard shrinks the window from the bottom: what it
// took away is the height the keyboard covers.
void DeviceHost::followShrunkWindow(const SDL_WindowEvent& event) {
  if (!runtime_.softKeyboardVisible()) return;
  const int shown = int(event.data2 * pixelsPerWindowUnit_);
  runtime_.setSoftKeyboardHeight(std::clamp(screenHeight_ - shown, 0, screenHeight_));
}

void DeviceHost::touch(const std::vector<host::Finger>& fingers) {
  if (stage() == nullptr) return;
  for (const host::Finger& finger : fingers) {
    const Point at = toPixels({finger.x, finger.y});
    SDL_Event event{};
    event.type = sdlFingerType(finger.phase);
    event.tfinger.touchId = kScriptTouchId;
    event.tfinger.fingerId = finger.id;
    event.tfinger.x = float(at.x / screenWidth_);
    event.tfinger.y = float(at.y / screenHeight_);
    event.tfinger.pressure = 1;
    pushEvent(event);
  }
}

void DeviceHost::setActive(bool active) {
  const std::uint32_t reports[2][2] = {{SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND},
                                       {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}};
  for (const std::uint32_t type : reports[active ? 1 : 0]) {
    SDL_Event event{};
    event.type = type;
    pushEvent(event);
  }
}

}  // namespace lumo::device
