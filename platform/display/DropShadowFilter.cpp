#include "platform/display/DropShadowFilter.hpp"

#include <cmath>

namespace lumo {

DropShadowFilter::DropShadowFilter(double distance, double angle, std::uint32_t rgb, double alpha,
                                   double blur, double resolution)
    : FragmentFilter(resolution), distance_(distance), angle_(angle), color_(rgb), alpha_(alpha),
      blur_(blur) {}

double DropShadowFilter::padding() const { return std::abs(distance_) + 6 * blur_; }

void DropShadowFilter::process(SDL_Surface*, double) const {}

}  // namespace lumo
