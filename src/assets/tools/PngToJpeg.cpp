// Build-time tool: converts one PNG into a JPEG (the splash pictures are shipped as JPEG).
// Usage: png_to_jpeg IN.png OUT.jpg [QUALITY]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

namespace {

int fail(const char* what, const char* file) {
  std::fprintf(stderr, "png_to_jpeg: %s %s: %s\n", what, file, IMG_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: png_to_jpeg IN.png OUT.jpg [QUALITY]\n");
    return 2;
  }
  const int quality = argc == 4 ? std::atoi(argv[3]) : 90;
  if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0) return fail("cannot start the image codecs for", argv[1]);
  SDL_Surface* picture = IMG_Load(argv[1]);
  if (picture == nullptr) return fail("cannot read", argv[1]);
  const int saved = IMG_SaveJPG(picture, argv[2], quality);
  SDL_FreeSurface(picture);
  IMG_Quit();
  return saved == 0 ? 0 : fail("cannot write", argv[2]);
}
