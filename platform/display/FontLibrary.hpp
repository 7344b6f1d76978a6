#pragma once
// The fonts known by name (registered by the AssetManager), with the fallback faces
// used when a name is unknown, so a TextField always has something to draw with.
#include "platform/display/Font.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace lumo {

class FontLibrary {
 public:
  inline static const std::filesystem::path DEFAULT_REGULAR =
      "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
  inline static const std::filesystem::path DEFAULT_BOLD =
      "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf";

  // The process-wide library that TextFields use.
  static FontLibrary& shared();

  FontLibrary();
  ~FontLibrary();

  // Initialises the font engine once; false when it cannot.
  static bool ensureFontEngine();

  void add(const std::shared_ptr<Font>& font);
  void remove(const std::string& name);
  std::shared_ptr<Font> find(const std::string& name) const;
  // The face for a name and weight: for bold, "<name>-Bold", "<name>Bold" or
  // "<name>_Bold" when registered; then the name itself; then the fallback face.
  // `synthesizeBold` tells whether bold must be drawn by the engine.
  std::shared_ptr<Font> resolve(const std::string& name, bool bold, bool* synthesizeBold) const;

 private:
  std::map<std::string, std::shared_ptr<Font>> fonts_;
  std::shared_ptr<Font> fallbackRegular_;
  std::shared_ptr<Font> fallbackBold_;
};

}  // namespace lumo
