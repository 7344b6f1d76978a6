#pragma once
// The command line of the two hosts, the phone emulator (lumo_mobile) and the device host
// (lumo_phone): the device played, where the app keeps its files, which shop it talks to,
// whether it runs in a window or headless, and the script that drives it. A device reports
// its own platform, languages and keyboard, so lumo_phone takes only the options that
// make sense on one.
#include "platform/runtime/DeviceFacts.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumo::host {

enum class HostProgram { Emulator, Phone };

struct HostOptions {
  int deviceWidth = 1080;   // physical pixels (lumo_phone: headless only)
  int deviceHeight = 1920;
  std::string platformName = "Android";  // "Android" or "IOS"
  std::vector<std::string> languages{"en"};
  std::filesystem::path storageDir;   // empty: the default folder in the user's data dir
  std::filesystem::path installDir;   // empty: the build's install folder
  std::optional<double> zoom;         // window size = device pixels x zoom; none: fit the desktop
  std::string shopUrl;                // empty: the build's shop address
  std::filesystem::path scriptFile;   // empty: interactive
  int keyboardHeight = 0;             // physical pixels the on-screen keyboard covers; 0: none
  int safeAreaTop = 0;                // physical pixels system bars cover at the top; 0: none
  int safeAreaBottom = 0;             // and at the bottom
  bool headless = false;
  bool helpRequested = false;
};

// A command line the emulator cannot run with; the message names the bad argument.
class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name; throws OptionError, also for an option
// the program does not take.
HostOptions parseHostOptions(const std::vector<std::string>& arguments, HostProgram program = HostProgram::Emulator);

// The device facts the emulated phone reports to the app.
DeviceFacts deviceFactsOf(const HostOptions& options);

// What --help prints.
std::string hostUsage(HostProgram program = HostProgram::Emulator);

}  // namespace lumo::host
