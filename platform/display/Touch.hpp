#pragma once
// One finger (or the mouse) as the stage sees it. Its target is the object that was
// hit when the touch began; it stays the target for the whole life of the touch
// unless a container captures the touch (Stage::captureTouch).
#include "platform/display/Point.hpp"
#include "platform/display/TouchPhase.hpp"

#include <memory>

namespace lumo {

class DisplayObject;

class Touch {
 public:
  Touch() = default;
  Touch(int id, TouchPhase phase, double globalX, double globalY);

  int id() const { return id_; }
  TouchPhase phase() const { return phase_; }
  double globalX() const { return globalX_; }
  double globalY() const { return globalY_; }
  double previousGlobalX() const { return previousGlobalX_; }
  double previousGlobalY() const { return previousGlobalY_; }
  int tapCount() const { return tapCount_; }
  // Ended because a container took the touch away (Stage::captureTouch), not lifted.
  bool cancelled() const { return cancelled_; }
  void setCancelled(bool value) { cancelled_ = value; }
  // Seconds on the stage's time line.
  double timestamp() const { return timestamp_; }
  // nullptr when the target has been destroyed.
  DisplayObject* target() const { return target_.lock().get(); }

  // Positions in the space of `space` (nullptr: the stage/global space).
  Point getLocation(const DisplayObject* space) const;
  Point getPreviousLocation(const DisplayObject* space) const;
  // Movement since the previous position, in the space of `space`.
  Point getMovement(const DisplayObject* space) const;

  void setPhase(TouchPhase phase) { phase_ = phase; }
  void setPosition(double globalX, double globalY);  // keeps the old one as previous
  void setTapCount(int count) { tapCount_ = count; }
  void setTimestamp(double seconds) { timestamp_ = seconds; }
  void setTarget(std::weak_ptr<DisplayObject> target) { target_ = std::move(target); }
  const std::weak_ptr<DisplayObject>& targetRef() const { return target_; }

 private:
  int id_ = 0;
  TouchPhase phase_ = TouchPhase::Hover;
  double globalX_ = 0, globalY_ = 0;
  double previousGlobalX_ = 0, previousGlobalY_ = 0;
  int tapCount_ = 0;
  bool cancelled_ = false;
  double timestamp_ = 0;
  std::weak_ptr<DisplayObject> target_;
};

}  // namespace lumo
