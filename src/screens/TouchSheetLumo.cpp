#include "src/screens/TouchSheetLumo.hpp"

#include "platform/display/TouchEvent.hpp"
#include "src/Game.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Where a finger was before this event: a finger that did not move in it is still
// where it is now.
lumo::Point previousOf(const lumo::Touch& touch) {
  if (touch.phase() == lumo::TouchPhase::Moved) return {touch.previousGlobalX(), touch.previousGlobalY()};
  return {touch.globalX(), touch.globalY()};
}

lumo::Point midpoint(lumo::Point a, lumo::Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

double distance(lumo::Point a, lumo::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TouchSheetLumo::TouchSheetLumo(std::shared_ptr<lumo::DisplayObject> picture, double largestScale, double,
                               bool moveWithOneFinger, std::function<void()> closeZoomView)
    : closeZoomView_(std::move(closeZoomView)), largestScale_(largestScale), moveWithOneFinger_(moveWithOneFinger) {
  const double width = picture->width();
  const double height = picture->height();
  addChild(std::move(picture));
  smallestScale_ = width > 0 && height > 0 ? std::max(Game::stageWidth / width, Game::stageHeight / height) : 1;
  setPosition(Game::stageWidth / 2.0, Game::stageHeight / 2.0);
  setScale(smallestScale_);
  addEventListener(lumo::TouchEvent::TOUCH, [this](lumo::Event& event) { onTouch(static_cast<lumo::TouchEvent&>(event)); });
}

void TouchSheetLumo::inject(lumo::TouchEvent& event) { onTouch(event); }

void TouchSheetLumo::onTouch(lumo::TouchEvent& event) {
  const auto touches = event.getTouches(this);
  if (touches.empty()) return;
  const auto moved = event.getTouches(this, lumo::TouchPhase::Moved);
  if (touches.size() >= 2 && !moved.empty())
    pinch(event);
  else if (touches.size() == 1 && moved.size() == 1 && moveWithOneFinger_)
    moveBy(event);
  if (!event.getTouches(this, lumo::TouchPhase::Ended).empty()) settleOnLift();
}

void TouchSheetLumo::moveBy(const lumo::TouchEvent& event) {
  const lumo::Touch& finger = *event.getTouch(this, lumo::TouchPhase::Moved);
  const lumo::Point movement = finger.getMovement(parent());
  setPosition(x() + movement.x, y() + movement.y);
}

// The point under the fingers' old midpoint follows them to their new midpoint, and
// the sheet grows by as much as their distance did.
void TouchSheetLumo::pinch(const lumo::TouchEvent& event) {
  const auto touches = event.getTouches(this);
  const lumo::Touch& a = *touches[0];
  const lumo::Touch& b = *touches[1];
  const lumo::Point beforeA = previousOf(a), beforeB = previousOf(b);
  const lumo::Point nowA{a.globalX(), a.globalY()}, nowB{b.globalX(), b.globalY()};
  const double before = distance(beforeA, beforeB);
  // Two fingers that came from one point give no ratio; that report is skipped.
  if (before <= 0 || parent() == nullptr) return;
  const lumo::Point pivot = globalToLocal(midpoint(beforeA, beforeB));
  const lumo::Point centre = parent()->globalToLocal(midpoint(nowA, nowB));
  setPivotX(pivot.x);
  setPivotY(pivot.y);
  setPosition(centre.x, centre.y);
  setScale(scaleX() * distance(nowA, nowB) / before);
}

void TouchSheetLumo::settleOnLift() {
  if (lumo::Sprite* container = parent()) container->setChildIndex(this, container->numChildren() - 1);
  if (scaleX() > largestScale_) setScale(largestScale_);
  if (scaleX() < smallestScale_) {
    setScale(smallestScale_);
    closeZoomView_();  // disposes this sheet
  }
}
