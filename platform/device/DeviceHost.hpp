#pragma once
// The app on a real device (Android, iOS, Linux phones), on the hosts' shared main loop:
// full screen at the display's own size in physical pixels, the platform's name and
// preferred languages from SDL, and the on-screen keyboard: a focused text input starts
// SDL's text input over the input's rectangle, and while it shows, a window that the
// system shrinks for the keyboard gives the height the keyboard covers; the safe area
// comes from the display's usable bounds, read at the start and whenever the display or
// the window changes. Headless it draws in software at --device's size, with no safe area. A script drives it through SDL's event queue:
// its touches are pushed as finger events and its background and foreground as the
// system's lifecycle reports, so they take the way a device's events take.
#include "platform/host/SdlHost.hpp"

#include <filesystem>
#include <optional>

namespace lumo::device {

class DeviceHost : public host::SdlHost {
 public:
  // The touch device id of the fingers a script pushes.
  static constexpr std::int64_t kScriptTouchId = 1;

  // Fills in the runtime's device facts from the display. Throws host::HostError.
  DeviceHost(const host::HostOptions& options, Runtime& runtime);
  ~DeviceHost() override;

  // The install folder of a package, when it holds the asset folders: the program's own
  // folder (an app bundle's resources) or share/lumo-mobile beside its bin folder (a
  // Debian package).
  static std::optional<std::filesystem::path> packagedInstallDir();

  // ScriptHost
  void touch(const std::vector<host::Finger>& fingers) override;
  void setActive(bool active) override;

 protected:
  void windowChanged(const SDL_WindowEvent& event) override;
  void displayChanged() override;

 private:
  void openOutput();
  DeviceFacts deviceFacts() const;
  // Starts or stops SDL's text input as the app shows or hides the keyboard.
  void followSoftKeyboard();
  // The focused text input's rectangle in window coordinates.
  void placeTextInput() const;
  // What the system bars and cut-outs of the window's display cover, to the runtime.
  void readSafeArea();
  // The keyboard's height from a window that the system shrank for it.
  void followShrunkWindow(const SDL_WindowEvent& event);

  int screenWidth_ = 0;   // physical pixels
  int screenHeight_ = 0;
  double pixelsPerWindowUnit_ = 1;
  Signal<>::Token keyboardToken_ = 0;
};

}  // namespace lumo::device
