#pragma once
// What a phone runtime gives the app: the event loop and its clock, device facts,
// the storage and install folders, the app descriptor, lifecycle and key events,
// text entry and a garbage-collection request. One Runtime is current per process;
// the emulator installs the real one, tests install one with a ManualClock.
#include "platform/runtime/DeviceFacts.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Signal.hpp"

#include <filesystem>
#include <string>

namespace lumo {

namespace net {
class HttpTransport;
}

class Runtime {
 public:
  Runtime(EventLoop& loop, DeviceFacts device, std::filesystem::path storageDir,
          std::filesystem::path installDir);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The current runtime; std::logic_error when none is installed.
  static Runtime& current();
  static bool hasCurrent();
  // Makes this runtime current (the constructor does so; the destructor clears it).
  void makeCurrent();

  EventLoop& loop() const { return loop_; }
  const DeviceFacts& device() const { return device_; }
  DeviceFacts& device() { return device_; }
  const std::filesystem::path& storageDir() const { return storageDir_; }
  const std::filesystem::path& installDir() const { return installDir_; }

  // The app descriptor's version number (the build's project version, e.g. "1.0.0").
  static std::string versionNumber();

  // The HTTP transport in use (set by whoever creates it); std::logic_error when none.
  net::HttpTransport& http() const;
  void setHttp(net::HttpTransport* transport) { http_ = transport; }

  // Lifecycle and input, raised by the platform on the event thread.
  Signal<> activated;
  Signal<> deactivated;
  Signal<int> keyDown;                 // key code: 32 space, 65..90 letters (upper case), ...
  Signal<const std::string&> textInput;  // UTF-8 text typed into the focused field
  Signal<> garbageCollectionRequested;   // caches may drop what they can rebuild
  Signal<> lowMemory;                    // the system runs short: drop decoded pictures

  // The app asks to go to the background (the back key on its home screen); the
  // platform hides it as a phone does, and then reports it deactivated.
  void moveToBackground() { backgroundRequested.emit(); }
  Signal<> backgroundRequested;

  bool active() const { return active_; }
  void setActive(bool active);  // raises activated/deactivated on a change

  // The on-screen keyboard for a focused text input; softKeyboardChanged follows every
  // change of its visibility.
  void showSoftKeyboard(bool visible);
  bool softKeyboardVisible() const { return softKeyboard_; }
  Signal<> softKeyboardChanged;
  // How much of the screen the keyboard covers while it shows: physical pixels up from
  // the screen's bottom edge, set by the platform (0 for a phone typed on without one).
  // A change while the keyboard shows raises softKeyboardChanged.
  void setSoftKeyboardHeight(int pixels);
  // The pixels covered now: the keyboard's height while it shows, else 0.
  int coveredByKeyboard() const { return softKeyboard_ ? softKeyboardHeight_ : 0; }

  // The platform reports a new safe area (physical pixels, see DeviceFacts);
  // safeAreaChanged follows every change.
  void setSafeArea(int top, int bottom);
  Signal<> safeAreaChanged;

  // Asks for an immediate garbage collection: returns free heap to the system and
  // tells listeners. Counted, for tests.
  void requestGarbageCollection();
  int garbageCollectionRequests() const { return gcRequests_; }
  // The system reports low memory: tells the lowMemory listeners, then collects.
  void reportLowMemory();

 private:
  EventLoop& loop_;
  DeviceFacts device_;
  std::filesystem::path storageDir_;
  std::filesystem::path installDir_;
  net::HttpTransport* http_ = nullptr;
  bool active_ = true;
  bool softKeyboard_ = false;
  int softKeyboardHeight_ = 0;
  int gcRequests_ = 0;
};

}  // namespace lumo
