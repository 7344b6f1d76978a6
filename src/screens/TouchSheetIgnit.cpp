/*
 * Watches the touches on one picture and decides when to hand it to the zoom view. onTouch keeps
 * the start of a single touch and the multi-finger mark between events, and both ways of opening
 * end in open. The opener may move the picture to another parent; resetTouch brings it back.
 */
#include "src/screens/TouchSheetIgnit.hpp"

#include "platform/display/TouchEvent.hpp"

#include <cmath>

TouchSheetIgnit::TouchSheetIgnit(std::shared_ptr<lumo::DisplayObject> picture, Opener openZoomView)
    : openZoomView_(std::move(openZoomView)), pictureWidth_(picture->width()), pictureHeight_(picture->height()) {
  holdPicture(picture);
  setPosition(picture->width() / 2, picture->height() / 2);
  addEventListener(lumo::TouchEvent::TOUCH, [this](lumo::Event& event) { onTouch(static_cast<lumo::TouchEvent&>(event)); });
}

void TouchSheetIgnit::holdPicture(const std::shared_ptr<lumo::DisplayObject>& picture) {
  picture_ = picture;
  picture->setScale(1);
  // Cut to whole units: a picture 101 wide is placed at -50, not -50.5.
  picture->setPosition(-std::trunc(picture->width() / 2), -std::trunc(picture->height() / 2));
  addChild(picture);
}

lumo::Rectangle TouchSheetIgnit::localBounds() const {
  return {-std::trunc(pictureWidth_ / 2), -std::trunc(pictureHeight_ / 2), pictureWidth_, pictureHeight_};
}

void TouchSheetIgnit::resetTouch(const std::shared_ptr<lumo::DisplayObject>& picture) {
  holdPicture(picture);
  multiFinger_ = false;
}

void TouchSheetIgnit::onTouch(lumo::TouchEvent& event) {
  const auto touches = event.getTouches(this);
  if (touches.empty()) return;
  const auto began = event.getTouches(this, lumo::TouchPhase::Began);
  const auto moved = event.getTouches(this, lumo::TouchPhase::Moved);
  const auto ended = event.getTouches(this, lumo::TouchPhase::Ended);

  if (touches.size() == 1 && began.size() == 1) {
    singleTouchStart_ = lumo::Point{began.front()->globalX(), began.front()->globalY()};
  }
  if (touches.size() >= 2) {
    // The column must not take a two-finger gesture on a picture for a drag.
    event.stopPropagation();
    if (!multiFinger_ && (!began.empty() || !moved.empty())) {
      multiFinger_ = true;
      // Forgetting the start keeps the later lift of one of these fingers from counting as a still
      // tap.
      singleTouchStart_.reset();
      open(event);
      return;
    }
  }
  if (!ended.empty()) {
    multiFinger_ = false;
    const lumo::Touch& lifted = *ended.front();
    // A cancelled touch never opens. Travel of 0.6 both ways is about 0.85 and still counts as a
    // tap; 0.8 both ways is about 1.13 and does not.
    const bool still = singleTouchStart_ && !lifted.cancelled() &&
                       std::hypot(lifted.globalX() - singleTouchStart_->x, lifted.globalY() - singleTouchStart_->y) < TAP_SLOP;
    singleTouchStart_.reset();
    if (still) open(event);
  }
}

void TouchSheetIgnit::open(lumo::TouchEvent& event) {
  // Once the picture has another parent, further touches here must not open it again.
  if (picture_ == nullptr || picture_->parent() != this) return;
  openZoomView_(picture_, *this, event);
}
