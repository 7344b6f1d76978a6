/*
 * Puts a tinted, blurred copy of the picture's shape beneath the picture itself. process builds
 * that shadow on a second surface from the picture's alpha, softens it with
 * BlurFilter::blurPixels, then lays the picture over it and writes the result back in place.
 */
#include "platform/display/DropShadowFilter.hpp"

#include "platform/display/BlurFilter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace lumo {

DropShadowFilter::DropShadowFilter(double distance, double angle, std::uint32_t rgb, double alpha,
                                   double blur, double resolution)
    : FragmentFilter(resolution), distance_(distance), angle_(angle), color_(rgb & 0xFFFFFFu),
      alpha_(alpha), blur_(blur) {}

// The blur reaches 2 points per unit of strength in each of its three passes, hence 6; distance 4
// and blur 1 need 10.
double DropShadowFilter::padding() const { return std::abs(distance_) + 6 * blur_; }

namespace {

Uint32* rowOf(SDL_Surface* s, int y) {
  // pitch counts bytes and may exceed the width of the pixels, so the step is taken on a byte
  // pointer.
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

}  // namespace

void DropShadowFilter::process(SDL_Surface* picture, double pixelsPerPoint) const {
  if (!picture || picture->format->BytesPerPixel != 4) return;
  SDL_Surface* shadow = SDL_CreateRGBSurfaceWithFormat(0, picture->w, picture->h, 32, SDL_PIXELFORMAT_ARGB8888);
  // Without a second surface the picture stays as it was, with no shadow.
  if (!shadow) return;
  const int dx = static_cast<int>(std::lround(std::cos(angle_) * distance_ * pixelsPerPoint));
  const int dy = static_cast<int>(std::lround(std::sin(angle_) * distance_ * pixelsPerPoint));
  const double strength = std::clamp(alpha_, 0.0, 1.0);
  const Uint32 r = (color_ >> 16) & 0xFF, g = (color_ >> 8) & 0xFF, b = color_ & 0xFF;

  // The object's shape in the shadow colour (premultiplied), moved by the offset.
  for (int y = 0; y < shadow->h; ++y) {
    Uint32* out = rowOf(shadow, y);
    int sy = y - dy;
    for (int x = 0; x < shadow->w; ++x) {
      int sx = x - dx;
      Uint32 a = 0;
      if (sx >= 0 && sy >= 0 && sx < picture->w && sy < picture->h)
        a = static_cast<Uint32>(std::lround((rowOf(picture, sy)[sx] >> 24) * strength));
      // Colours are scaled by alpha: red 255 at a = 128 is stored as 128.
      out[x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
    }
  }
  int radius = BlurFilter::radiusFor(blur_, pixelsPerPoint);
  BlurFilter::blurPixels(shadow, radius, radius);

  // The object over its shadow (premultiplied "over").
  for (int y = 0; y < picture->h; ++y) {
    Uint32* top = rowOf(picture, y);
    const Uint32* below = rowOf(shadow, y);
    for (int x = 0; x < picture->w; ++x) {
      // The share of the shadow that shows through: 0 under an opaque pixel, 255 under a clear
      // one.
      Uint32 keep = 255 - (top[x] >> 24);
      Uint32 result = 0;
      for (int shift = 0; shift <= 24; shift += 8) {
        Uint32 c = ((top[x] >> shift) & 0xFF) + (((below[x] >> shift) & 0xFF) * keep + 127) / 255;
        result |= std::min<Uint32>(c, 255) << shift;
      }
      top[x] = result;
    }
  }
  SDL_FreeSurface(shadow);
}

}  // namespace lumo
