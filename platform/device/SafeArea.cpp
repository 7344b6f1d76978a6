/*
 * Turns the gaps above and below a display's usable bounds into pixel insets, or a default area
 * when SDL reports either rectangle as failed.
 */
#include "platform/device/SafeArea.hpp"

#include <SDL_video.h>

#include <algorithm>
#include <cmath>

namespace lumo::device {

SafeArea SafeArea::fromBounds(const SDL_Rect& display, const SDL_Rect& usable, double pixelsPerUnit) {
  const int top = std::max(0, usable.y - display.y);
  const int bottom = std::max(0, (display.y + display.h) - (usable.y + usable.h));
  if (usable.h <= 0 || top + bottom >= display.h) return {};
  // With a display spanning 0 to 800, usable 24 to 752 and scale 2, this gives 48 and 96.
  return {int(std::lround(top * pixelsPerUnit)), int(std::lround(bottom * pixelsPerUnit))};
}

SafeArea SafeArea::ofDisplay(int displayIndex, double pixelsPerUnit) {
  SDL_Rect display{}, usable{};
  if (SDL_GetDisplayBounds(displayIndex, &display) != 0 || SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0)
    return {};
  return fromBounds(display, usable, pixelsPerUnit);
}

}  // namespace lumo::device
