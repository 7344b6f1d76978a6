#pragma once
// The wrapper of one picture in the product page's column. It holds the picture centred
// on its own origin and stands at half the picture's size, so the picture fills its
// holder from the top left. It opens the page's zoom view on a still tap (a single touch
// that ends less than 1 unit from where it began) and at once on two or more fingers,
// handing over the touch event so that the pinch carries on without lifting. A
// multi-finger mark keeps one gesture from opening it twice; a lifted finger or
// the zoom view's closing clears it. While two or more fingers
// are on the picture, their touches go no further up, so the column does not scroll.
#include "platform/display/Point.hpp"
#include "platform/display/Sprite.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace lumo {
class TouchEvent;
}


class TouchSheetIgnit : public lumo::Sprite {
 public:
  // How far (stage units) a single touch may travel and still open the zoom view.
  static constexpr double TAP_SLOP = 1;

  // Opens the zoom view with the picture, this wrapper and the touch that opened it.
  using Opener = std::function<void(const std::shared_ptr<lumo::DisplayObject>& picture, TouchSheetIgnit& wrapper,
                                    lumo::TouchEvent& event)>;

  TouchSheetIgnit(std::shared_ptr<lumo::DisplayObject> picture, Opener openZoomView);

  // Takes the picture back at scale 1, centred as before, and listens again.
  void resetTouch(const std::shared_ptr<lumo::DisplayObject>& picture);

  bool multiFingerMark() const { return multiFinger_; }
  // The picture's place, also while the zoom view has the picture, so that the column
  // keeps its layout meanwhile.
  lumo::Rectangle localBounds() const override;

 private:
  void holdPicture(const std::shared_ptr<lumo::DisplayObject>& picture);
  void onTouch(lumo::TouchEvent& event);
  void open(lumo::TouchEvent& event);

  Opener openZoomView_;
  double pictureWidth_;
  double pictureHeight_;
  std::shared_ptr<lumo::DisplayObject> picture_;
  std::optional<lumo::Point> singleTouchStart_;
  bool multiFinger_ = false;
};
