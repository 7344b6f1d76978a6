/*
 * Keeps fonts by name and picks a face for a name and weight, ending with a fallback face of the
 * right weight.
 */
#include "platform/display/FontLibrary.hpp"

#include <SDL_ttf.h>

namespace lumo {

FontLibrary& FontLibrary::shared() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary()
    : fallbackRegular_(std::make_shared<Font>("default", DEFAULT_REGULAR)),
      fallbackBold_(std::make_shared<Font>("default-Bold", DEFAULT_BOLD)) {}

FontLibrary::~FontLibrary() = default;

// TTF_Init counts its calls, so it is skipped when the engine already runs.
bool FontLibrary::ensureFontEngine() { return TTF_WasInit() > 0 || TTF_Init() == 0; }

void FontLibrary::add(const std::shared_ptr<Font>& font) {
  // A font with a name already taken replaces the earlier one; null is ignored.
  if (font) fonts_[font->name()] = font;
}

void FontLibrary::remove(const std::string& name) { fonts_.erase(name); }

std::shared_ptr<Font> FontLibrary::find(const std::string& name) const {
  auto found = fonts_.find(name);
  return found == fonts_.end() ? nullptr : found->second;
}

std::shared_ptr<Font> FontLibrary::resolve(const std::string& name, bool bold,
                                           bool* synthesizeBold) const {
  if (synthesizeBold) *synthesizeBold = false;
  if (bold) {
    for (const char* suffix : {"-Bold", "Bold", "_Bold"})
      if (auto face = find(name + suffix)) return face;
  }
  if (auto face = find(name)) {
    // Only a plain face standing in for bold needs synthesis; registered bold faces and the bold
    // fallback leave the flag false.
    if (synthesizeBold) *synthesizeBold = bold;
    return face;
  }
  return bold ? fallbackBold_ : fallbackRegular_;
}

}  // namespace lumo
