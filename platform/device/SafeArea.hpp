#pragma once
// The safe area of a full-screen window: the bands at the display's top and bottom edges
// that the system's bars or cut-outs cover, from what SDL reports as the display's
// bounds and its usable bounds.
#include <SDL_rect.h>

namespace lumo::device {

struct SafeArea {
  int top = 0;  // physical pixels
  int bottom = 0;

  // Both bounds in SDL's screen coordinates, which pixelsPerUnit turns into physical
  // pixels. Usable bounds that leave the display no height give no safe area.
  static SafeArea fromBounds(const SDL_Rect& display, const SDL_Rect& usable, double pixelsPerUnit);
  // The safe area of SDL's display displayIndex; none when SDL cannot tell its bounds.
  static SafeArea ofDisplay(int displayIndex, double pixelsPerUnit);

  bool operator==(const SafeArea&) const = default;
};

}  // namespace lumo::device
