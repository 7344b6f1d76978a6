#include "platform/display/BlurFilter.hpp"

#include <cmath>

namespace lumo {

BlurFilter::BlurFilter(double blurX, double blurY, double resolution)
    : FragmentFilter(resolution), blurX_(blurX), blurY_(blurY) {}

double BlurFilter::padding() const { return 2 * std::max(blurX_, blurY_) * 3; }

int BlurFilter::radiusFor(double strength, double pixelsPerPoint) {
  return static_cast<int>(std::lround(strength * 2 * pixelsPerPoint));
}

void BlurFilter::process(SDL_Surface* picture, double pixelsPerPoint) const {
  blurPixels(picture, radiusFor(blurX_, pixelsPerPoint), radiusFor(blurY_, pixelsPerPoint));
}

void BlurFilter::blurPixels(SDL_Surface*, int, int) {}

}  // namespace lumo
