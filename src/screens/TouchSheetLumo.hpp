#pragma once
// The zoom view's sheet: it takes a picture of the product page in, covers the whole
// stage with it at first and follows the fingers. One finger moves it (when moving is
// allowed); two fingers move, turn about their midpoint and scale it by the change of
// their distance. When a finger is lifted it comes to the front, a scale above the
// largest snaps to the largest, and a scale below the smallest (the cover-fit scale)
// snaps to it and closes the zoom view.
#include "platform/display/Sprite.hpp"

#include <functional>
#include <memory>

namespace lumo {
class TouchEvent;
}


class TouchSheetLumo : public lumo::Sprite {
 public:
  // smallestScale is replaced by the scale at which the picture covers the stage.
  TouchSheetLumo(std::shared_ptr<lumo::DisplayObject> picture, double largestScale, double smallestScale,
                 bool moveWithOneFinger, std::function<void()> closeZoomView);

  // Treats a touch event as if it had arrived on the sheet.
  void inject(lumo::TouchEvent& event);

  double largestScale() const { return largestScale_; }
  double smallestScale() const { return smallestScale_; }

 private:
  void onTouch(lumo::TouchEvent& event);
  void moveBy(const lumo::TouchEvent& event);
  void pinch(const lumo::TouchEvent& event);
  // Closing the zoom view disposes the sheet: nothing may follow it.
  void settleOnLift();

  // Disposes the sheet.
  std::function<void()> closeZoomView_;
  double largestScale_;
  double smallestScale_;
  bool moveWithOneFinger_;
};
