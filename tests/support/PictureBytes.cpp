/*
 * Paints a surface in one colour, encodes it through SDL into a buffer in memory and cuts the
 * buffer to the length written.
 */
#include "tests/support/PictureBytes.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace lumo::testsupport {

namespace {

// The 0 after the stream keeps it open, since its position is still needed.
int save(SDL_Surface* surface, SDL_RWops* out, PictureFormat format, int jpegQuality) {
  switch (format) {
    case PictureFormat::Jpeg:
      return IMG_SaveJPG_RW(surface, out, 0, jpegQuality);
    case PictureFormat::Png:
      return IMG_SavePNG_RW(surface, out, 0);
    case PictureFormat::Bmp:
      return SDL_SaveBMP_RW(surface, out, 0);
  }
  return -1;
}

}  // namespace

std::string pictureBytes(PictureFormat format, int width, int height, std::uint32_t argb, int jpegQuality) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surface, nullptr, argb);
  // Raw pixel size plus 4096 spare bytes: 10 x 10 gives 4496. The memory stream cannot grow beyond
  // this.
  std::string bytes(static_cast<std::size_t>(width) * height * 4 + 4096, '\0');
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  const int failed = save(surface, out, format, jpegQuality);
  bytes.resize(failed == 0 ? static_cast<std::size_t>(SDL_RWtell(out)) : 0);
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return bytes;
}

}  // namespace lumo::testsupport
