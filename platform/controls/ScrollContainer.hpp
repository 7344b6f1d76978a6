#pragma once
// A layout group that shows a window (its own size) onto content that may be larger,
// clipped to that window. A finger that moves more than minimumDragDistance along a
// scrollable axis starts a drag: the container takes the touch away from whatever it
// began on (so a button under the finger does not fire) and the content follows the
// finger, resisting past the edges. Released, the content is thrown on with
// deceleration and springs back inside the edges, or, with page snapping, settles on
// the nearest page in the direction of the throw. scrollToPosition animates there.
// Every change of a scroll position sends "scroll" (not bubbling). All motion runs
// on the runtime's clock; while it runs, the stage's animator is not empty.
//
// Children are placed in content coordinates: the container shows its content by
// moving its own pivot by the scroll position (on top of any pivot set from outside).
#include "platform/controls/LayoutGroup.hpp"
#include "platform/display/Animatable.hpp"
#include "platform/display/Transition.hpp"
#include "platform/runtime/EventLoop.hpp"

#include <deque>
#include <memory>

namespace lumo {

class TouchEvent;
class Touch;

enum class ScrollPolicy { Auto, On, Off };

class ScrollContainer : public LayoutGroup {
 public:
  static constexpr double DEFAULT_MINIMUM_DRAG_DISTANCE = 10;
  // Share of the finger's movement that moves content pulled past an edge.
  static constexpr double ELASTICITY = 0.33;
  // Velocity kept per millisecond of a throw, inside and outside the edges.
  static constexpr double DECELERATION_RATE = 0.998;
  static constexpr double OUTSIDE_DECELERATION_RATE = 0.98;
  // Units per millisecond below which a throw stops (and a release is no flick).
  static constexpr double MINIMUM_VELOCITY = 0.02;
  static constexpr double FLICK_VELOCITY = 0.1;
  static constexpr double ELASTIC_SNAP_SECONDS = 0.5;
  static constexpr double PAGE_THROW_SECONDS = 0.5;
  static constexpr double FRAME_MS = 1000.0 / 60;
  // How far back finger movements count toward the velocity of a release.
  static constexpr double VELOCITY_WINDOW_MS = 100;

  ScrollContainer();
  ~ScrollContainer() override;

  double horizontalScrollPosition() const { return position_[0]; }
  void setHorizontalScrollPosition(double value);
  double verticalScrollPosition() const { return position_[1]; }
  void setVerticalScrollPosition(double value);
  double maxHorizontalScrollPosition();
  double maxVerticalScrollPosition();

  ScrollPolicy horizontalScrollPolicy() const { return policy_[0]; }
  void setHorizontalScrollPolicy(ScrollPolicy value) { policy_[0] = value; }
  ScrollPolicy verticalScrollPolicy() const { return policy_[1]; }
  void setVerticalScrollPolicy(ScrollPolicy value) { policy_[1] = value; }

  bool snapToPages() const { return snapToPages_; }
  void setSnapToPages(bool value) { snapToPages_ = value; }
  // 0: the container's own width (height).
  double pageWidth() const { return pageSize_[0]; }
  void setPageWidth(double value) { pageSize_[0] = value; }
  double pageHeight() const { return pageSize_[1]; }
  void setPageHeight(double value) { pageSize_[1] = value; }
  int horizontalPageIndex();
  int verticalPageIndex();
  int horizontalPageCount();
  int verticalPageCount();

  double minimumDragDistance() const { return minimumDragDistance_; }
  void setMinimumDragDistance(double value) { minimumDragDistance_ = value; }

  // Animates to the positions (within the edges) over the duration; 0 jumps there.
  void scrollToPosition(double horizontal, double vertical, double durationSeconds = 0);
  // Stops a throw or animation where it is.
  void stopScrolling();
  bool isScrolling() const;
  bool isDragging() const { return dragging_[0] || dragging_[1]; }

  Rectangle localBounds() const override;
  DisplayObject* hitTest(Point local) override;
  void dispose() override;

 protected:
  void draw() override;

 private:
  enum class MotionKind { Idle, Throw, Tween };
  struct Motion {
    MotionKind kind = MotionKind::Idle;
    double velocity = 0;  // units per millisecond, for a throw
    double from = 0, to = 0;
    double startMs = 0, durationMs = 0;
    Transition transition = Transition::EaseOut;
  };
  struct Sample {
    double timeMs;
    double position[2];
  };

  double maxPosition(int axis);
  double viewSize(int axis);
  double pageSize(int axis);
  int pageIndex(int axis);
  int pageCount(int axis);
  bool canScroll(int axis);
  void setPositions(double horizontal, double vertical);
  void applyScrollOffset();
  void clampToEdges();

  void onTouch(TouchEvent& event);
  const Touch* trackedTouch(const TouchEvent& event) const;
  void beginTouch(const Touch& touch);
  void moveTouch(const Touch& touch);
  void endTouch();
  void forgetTouch();
  void startDragging(int axis, const Touch& touch);
  void dragTo(const Touch& touch);
  double elastic(int axis, double position);
  void recordSample();
  double releaseVelocity(int axis) const;

  void throwAxis(int axis, double velocity);
  void snapAxisToPage(int axis, double velocity);
  void tweenAxis(int axis, double target, double seconds);
  void settleAxis(int axis);
  void step();
  void stepAxis(int axis, double nowMs, double elapsedMs);
  void ensureTicking();
  void showMotionToTheStage();
  double nowMs() const;

  double position_[2] = {0, 0};
  ScrollPolicy policy_[2] = {ScrollPolicy::Auto, ScrollPolicy::Auto};
  double pageSize_[2] = {0, 0};
  bool snapToPages_ = false;
  double minimumDragDistance_ = DEFAULT_MINIMUM_DRAG_DISTANCE;
  double contentSize_[2] = {0, 0};
  double viewSize_[2] = {0, 0};
  double userPivot_[2] = {0, 0};
  double appliedPivot_[2] = {0, 0};

  int touchId_ = -1;
  Point touchStart_;
  double dragStart_[2] = {0, 0};
  bool dragging_[2] = {false, false};
  std::deque<Sample> samples_;

  Motion motion_[2];
  double lastStepMs_ = 0;
  EventLoop::Id ticker_ = 0;
  EventLoop* tickerLoop_ = nullptr;
  std::weak_ptr<Animatable> presence_;
};

}  // namespace lumo
