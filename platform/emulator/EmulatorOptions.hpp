#pragma once
// The command line of the phone emulator: the device it plays, where the app keeps its
// files, which shop it talks to, and whether it runs in a window or headless.
#include "platform/runtime/DeviceFacts.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumo::emulator {

struct EmulatorOptions {
  int deviceWidth = 1080;   // physical pixels
  int deviceHeight = 1920;
  std::string platformName = "Android";  // "Android" or "IOS"
  std::vector<std::string> languages{"en"};
  std::filesystem::path storageDir;   // empty: the default folder in the user's data dir
  std::filesystem::path installDir;   // empty: the build's install folder
  std::optional<double> zoom;         // window size = device pixels x zoom; none: fit the desktop
  std::string shopUrl;                // empty: the build's shop address
  std::filesystem::path scriptFile;   // empty: interactive
  int keyboardHeight = 0;             // physical pixels the on-screen keyboard covers; 0: none
  bool headless = false;
  bool helpRequested = false;
};

// A command line the emulator cannot run with; the message names the bad argument.
class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name; throws OptionError.
EmulatorOptions parseEmulatorOptions(const std::vector<std::string>& arguments);

// The device facts the emulated phone reports to the app.
DeviceFacts deviceFactsOf(const EmulatorOptions& options);

// What --help prints.
std::string emulatorUsage();

}  // namespace lumo::emulator
