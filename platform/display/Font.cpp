/*
 * Opens the file once per pixel size and owns the resulting faces, so a pointer from at() is
 * invalid after close().
 */
#include "platform/display/Font.hpp"

#include "platform/display/FontLibrary.hpp"

#include <SDL_ttf.h>

namespace lumo {

Font::Font(std::string name, std::filesystem::path file) : name_(std::move(name)), file_(std::move(file)) {}

Font::~Font() { close(); }

TTF_Font* Font::at(int pixelSize) {
  if (pixelSize < 1) pixelSize = 1;
  auto found = sizes_.find(pixelSize);
  if (found != sizes_.end()) return found->second;
  if (!FontLibrary::ensureFontEngine()) return nullptr;
  TTF_Font* face = TTF_OpenFont(file_.string().c_str(), pixelSize);
  if (face) sizes_[pixelSize] = face;
  return face;
}

void Font::close() {
  // After SDL_ttf has shut down its faces can't be closed, so they are just forgotten.
  if (TTF_WasInit()) {
    for (auto& [size, face] : sizes_) TTF_CloseFont(face);
  }
  sizes_.clear();
}

}  // namespace lumo
