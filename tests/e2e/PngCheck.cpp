// Checks on screenshots for the end-to-end tests.
//   png_check colour FILE X Y RRGGBB TOLERANCE   the pixel is that colour within TOLERANCE per channel
//   png_check not-colour FILE X Y RRGGBB TOLERANCE  the pixel is not that colour
//   png_check differ FILE1 FILE2 X Y W H         some pixel of the rectangle differs by more than 16
//   png_check same FILE1 FILE2 X Y W H           no pixel of the rectangle differs by more than 16
//   png_check match SHOT REFERENCE TOLERANCE PERMILLE DIFF [X Y W H]
//                                                the shot has the reference's size, and at most
//                                                PERMILLE per thousand of its pixels differ by more
//                                                than TOLERANCE per channel; otherwise DIFF is written:
//                                                the shot dimmed, its differing pixels in magenta;
//                                                pixels of the rectangle X Y W H are not compared
// Exits 0 when the check holds, 1 when it does not, 2 on bad use or an unreadable file.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

struct Rgb {
  int r, g, b;
};

SurfacePtr load(const char* file) {
  SDL_Surface* loaded = IMG_Load(file);
  if (loaded == nullptr) return {nullptr, SDL_FreeSurface};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return {argb, SDL_FreeSurface};
}

Rgb pixelAt(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
  const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  return {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
}

int channelDistance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

bool inside(const SDL_Surface& surface, int x, int y) { return x >= 0 && y >= 0 && x < surface.w && y < surface.h; }

// Gives 0 when the pixel matches the colour as `wantMatch` says.
int checkColour(char** argv, bool wantMatch) {
  const SurfacePtr shot = load(argv[2]);
  if (!shot) return std::fprintf(stderr, "png_check: cannot read %s\n", argv[2]), 2;
  const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
  if (!inside(*shot, x, y)) return std::fprintf(stderr, "png_check: %d,%d lies outside %s\n", x, y, argv[2]), 2;
  const long rgb = std::strtol(argv[5], nullptr, 16);
  const Rgb want{int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF};
  const Rgb got = pixelAt(*shot, x, y);
  if ((channelDistance(got, want) <= std::atoi(argv[6])) == wantMatch) return 0;
  std::fprintf(stderr, "png_check: %s at %d,%d is %02X%02X%02X, expected %s%s\n", argv[2], x, y, got.r, got.g, got.b,
               wantMatch ? "" : "anything but ", argv[5]);
  return 1;
}

// Compares a rectangle of two shots; gives 0 when they differ as `wantDifferent` says.
int checkRegion(char** argv, bool wantDifferent) {
  const SurfacePtr first = load(argv[2]), second = load(argv[3]);
  if (!first || !second) return std::fprintf(stderr, "png_check: cannot read %s or %s\n", argv[2], argv[3]), 2;
  const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]), w = std::atoi(argv[6]), h = std::atoi(argv[7]);
  bool different = false;
  for (int y = y0; y < y0 + h && !different; ++y)
    for (int x = x0; x < x0 + w && !different; ++x)
      different = inside(*first, x, y) && inside(*second, x, y) &&
                  channelDistance(pixelAt(*first, x, y), pixelAt(*second, x, y)) > 16;
  if (different == wantDifferent) return 0;
  std::fprintf(stderr, "png_check: %s and %s are %s in %d,%d %dx%d\n", argv[2], argv[3],
               different ? "different" : "alike", x0, y0, w, h);
  return 1;
}

// A copy of the shot at a third of its brightness with the differing pixels magenta.
struct Ignored {
  int x = 0, y = 0, w = 0, h = 0;
  bool holds(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

int writeDifference(const SDL_Surface& shot, const SDL_Surface& reference, int tolerance, Ignored ignored,
                    const char* file) {
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, shot.w, shot.h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
  if (!picture) return std::fprintf(stderr, "png_check: cannot make the difference picture\n"), 2;
  for (int y = 0; y < shot.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < shot.w; ++x) {
      const Rgb got = pixelAt(shot, x, y);
      const bool differs = !ignored.holds(x, y) && channelDistance(got, pixelAt(reference, x, y)) > tolerance;
      row[x] = differs ? 0xFFFF00FFu
                       : 0xFF000000u | Uint32(got.r / 3) << 16 | Uint32(got.g / 3) << 8 | Uint32(got.b / 3);
    }
  }
  if (IMG_SavePNG(picture.get(), file) != 0) return std::fprintf(stderr, "png_check: cannot write %s\n", file), 2;
  return 1;
}

int checkMatch(int argc, char** argv) {
  const SurfacePtr shot = load(argv[2]), reference = load(argv[3]);
  if (!shot || !reference) return std::fprintf(stderr, "png_check: cannot read %s or %s\n", argv[2], argv[3]), 2;
  if (shot->w != reference->w || shot->h != reference->h) {
    std::fprintf(stderr, "png_check: %s is %dx%d, its reference %s %dx%d\n", argv[2], shot->w, shot->h, argv[3],
                 reference->w, reference->h);
    return 1;
  }
  const int tolerance = std::atoi(argv[4]);
  const double permille = std::atof(argv[5]);
  Ignored ignored;
  if (argc == 11) ignored = {std::atoi(argv[7]), std::atoi(argv[8]), std::atoi(argv[9]), std::atoi(argv[10])};
  long differing = 0;
  for (int y = 0; y < shot->h; ++y)
    for (int x = 0; x < shot->w; ++x)
      if (!ignored.holds(x, y) && channelDistance(pixelAt(*shot, x, y), pixelAt(*reference, x, y)) > tolerance)
        ++differing;
  const double share = 1000.0 * double(differing) / (double(shot->w) * shot->h);
  if (share <= permille) return 0;
  std::fprintf(stderr, "png_check: %s differs from %s in %ld pixels (%.2f per thousand); difference in %s\n",
               argv[2], argv[3], differing, share, argv[6]);
  return writeDifference(*shot, *reference, tolerance, ignored, argv[6]);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if ((mode == "colour" || mode == "not-colour") && argc == 7) return checkColour(argv, mode == "colour");
  if ((mode == "differ" || mode == "same") && argc == 8) return checkRegion(argv, mode == "differ");
  if (mode == "match" && (argc == 7 || argc == 11)) return checkMatch(argc, argv);
  std::fprintf(stderr,
               "usage: png_check colour|not-colour FILE X Y RRGGBB TOLERANCE\n"
               "       png_check differ|same FILE1 FILE2 X Y W H\n"
               "       png_check match SHOT REFERENCE TOLERANCE PERMILLE DIFF [X Y W H]\n");
  return 2;
}
