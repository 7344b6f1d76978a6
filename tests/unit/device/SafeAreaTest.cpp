// The safe area from SDL's display bounds and usable bounds: the bands the system's bars
// take at the top and bottom, in physical pixels.
#include "platform/device/SafeArea.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using lumo::device::SafeArea;

// Checks the arithmetic that turns two rectangles into a top and a bottom band, and then the
// answer for a display asked for by its index. The table hands its rectangles straight to
// fromBounds, so it needs no video device, while the second test starts SDL's video subsystem and
// ends it again.
struct BoundsCase {
  const char* what;
  SDL_Rect display;
  SDL_Rect usable;
  double pixelsPerUnit;
  SafeArea expected;
};

TEST(SafeArea, UsableBoundsSmallerThanTheDisplayGiveTheBandsInPixels) {
  // Each band is the gap between the two rectangles times pixelsPerUnit: at three pixels a point,
  // 47 * 3 = 141 above and (844 - (47 + 763)) * 3 = 102 below. A negative gap counts as 0, and
  // usable bounds that are empty or miss the display give no bands.
  const BoundsCase cases[] = {
      {"nothing covered", {0, 0, 1080, 1920}, {0, 0, 1080, 1920}, 1, {0, 0}},
      {"a status bar", {0, 0, 1080, 1920}, {0, 63, 1080, 1857}, 1, {63, 0}},
      {"a navigation bar", {0, 0, 1080, 1920}, {0, 0, 1080, 1794}, 1, {0, 126}},
      {"both bars", {0, 0, 1080, 1920}, {0, 120, 1080, 1704}, 1, {120, 96}},
      {"points on a display of three pixels a point", {0, 0, 390, 844}, {0, 47, 390, 763}, 3, {141, 102}},
      {"a second display below the first", {0, 1080, 1920, 1200}, {0, 1112, 1920, 1140}, 1, {32, 28}},
      {"side bars only", {0, 0, 1920, 1080}, {64, 0, 1856, 1080}, 1, {0, 0}},
      {"usable bounds reaching past the display", {0, 0, 1080, 1920}, {0, -10, 1080, 1950}, 1, {0, 0}},
      {"usable bounds with no height", {0, 0, 1080, 1920}, {0, 100, 1080, 0}, 1, {0, 0}},
      {"one usable row", {0, 0, 1080, 1920}, {0, 1000, 1080, 1}, 1, {1000, 919}},
      {"usable bounds below the display", {0, 0, 1080, 1920}, {0, 2000, 1080, 100}, 1, {0, 0}},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SafeArea area = SafeArea::fromBounds(c.display, c.usable, c.pixelsPerUnit);
    EXPECT_EQ(area.top, c.expected.top);
    EXPECT_EQ(area.bottom, c.expected.bottom);
  }
}

TEST(SafeArea, ADisplaySdlCannotNameHasNone) {
  // SDL picks its video driver during initialisation, so the hint has to come first.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_EQ(SafeArea::ofDisplay(0, 1), SafeArea{});  // the offscreen display is all usable
  EXPECT_EQ(SafeArea::ofDisplay(99, 1), SafeArea{});
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
