#pragma once
#include <string>
#include <vector>

namespace lumo {

// What the device tells an app about itself.
struct DeviceFacts {
  std::string platformName = "Android";  // "Android", "IOS", "Linux", ...
  std::vector<std::string> preferredLanguages{"en"};  // e.g. "hu-HU", "en"
  int screenWidth = 1080;   // physical pixels
  int screenHeight = 1920;
  bool desktop = false;     // a desktop runtime rather than a phone or tablet
  // The safe area: physical pixels at the screen's top and bottom edges that system bars
  // or cut-outs cover (0 when nothing does).
  int safeAreaTop = 0;
  int safeAreaBottom = 0;
};

}  // namespace lumo
