/*
 * Softens a picture in place with box blurs along its rows and then its columns, repeated PASSES
 * times. process turns the two strengths, given in points, into pixel radii and passes them to
 * blurPixels, which runs blurLine on one line at a time.
 */
#include "platform/display/BlurFilter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumo {

namespace {

constexpr int PASSES = 3;  // three box blurs come close to a gaussian

// One box blur of radius r over `count` pixels spaced `stride` apart, per channel.
void blurLine(Uint32* first, int count, int stride, int r, std::vector<Uint32>& scratch) {
  // The line is rewritten in place, so the window reads from this copy of the old pixels.
  scratch.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = first[i * stride];
  const int window = 2 * r + 1;
  for (int shift = 0; shift <= 24; shift += 8) {
    auto at = [&](int i) {
      if (i < 0 || i >= count) return 0u;  // outside the picture is transparent
      return (scratch[static_cast<std::size_t>(i)] >> shift) & 0xFFu;
    };
    Uint32 sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < count; ++i) {
      // Half the window is added to round to nearest: r = 1 and a sum of 5 give (5 + 1) / 3 = 2.
      Uint32 value = (sum + static_cast<Uint32>(window) / 2) / static_cast<Uint32>(window);
      Uint32& pixel = first[i * stride];
      pixel = (pixel & ~(0xFFu << shift)) | (std::min<Uint32>(value, 255) << shift);
      // Moves the window one pixel on, so the cost per pixel does not grow with r.
      sum += at(i + r + 1);
      sum -= at(i - r);
    }
  }
}

}  // namespace

BlurFilter::BlurFilter(double blurX, double blurY, double resolution)
    : FragmentFilter(resolution), blurX_(blurX), blurY_(blurY) {}

// Each pass reaches 2 points per unit of strength, so strengths 1 and 2 need 2 * 2 * 3 = 12
// points.
double BlurFilter::padding() const { return 2 * std::max(blurX_, blurY_) * PASSES; }

int BlurFilter::radiusFor(double strength, double pixelsPerPoint) {
  // Negative strengths become 0, which blurPixels skips.
  return std::max(0, static_cast<int>(std::lround(strength * 2 * pixelsPerPoint)));
}

void BlurFilter::process(SDL_Surface* picture, double pixelsPerPoint) const {
  blurPixels(picture, radiusFor(blurX_, pixelsPerPoint), radiusFor(blurY_, pixelsPerPoint));
}

void BlurFilter::blurPixels(SDL_Surface* picture, int radiusX, int radiusY) {
  if (!picture || picture->format->BytesPerPixel != 4) return;
  auto* pixels = static_cast<Uint32*>(picture->pixels);
  const int stride = picture->pitch / 4;
  std::vector<Uint32> scratch;
  for (int pass = 0; pass < PASSES; ++pass) {
    if (radiusX > 0)
      for (int y = 0; y < picture->h; ++y) blurLine(pixels + y * stride, picture->w, 1, radiusX, scratch);
    if (radiusY > 0)
      for (int x = 0; x < picture->w; ++x) blurLine(pixels + x, picture->h, stride, radiusY, scratch);
  }
}

}  // namespace lumo
