/*
 * Turns finger drags and timed motions into a scroll position per axis and shows the content at
 * that position. Drawing stores the content and window sizes, from which the furthest position is
 * derived. A touch is tracked from its start, becomes a drag once it has moved far enough, and on
 * release hands each dragged axis to a throw or a page tween. Those motions advance in step,
 * called by the event loop, and an axis whose motion ends is checked against the edges. Position
 * changes from drags, motions and setters alike go through setPositions, which moves the content
 * and sends the event.
 */
#include "platform/controls/ScrollContainer.hpp"

#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/runtime/Runtime.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace lumo {

namespace {
// Indexes into the per-axis arrays; they must stay 0 and 1, as startDragging finds the other axis
// with 1 - axis.
constexpr int H = 0;
constexpr int V = 1;

// Which container drags each touch, so that the containers around it leave it alone.
std::map<int, const ScrollContainer*>& draggingOwners() {
  static std::map<int, const ScrollContainer*> owners;
  return owners;
}

double along(int axis, Point p) { return axis == H ? p.x : p.y; }

// Stands on the stage's animator while a container's content moves, so that whoever
// waits for the stage's animations to end also waits for the scrolling to settle.
// The motion itself runs on the runtime's clock.
class MotionPresence : public Animatable {
 public:
  explicit MotionPresence(std::weak_ptr<ScrollContainer> container) : container_(std::move(container)) {}
  void advanceTime(double) override {}
  // The weak reference lets the container die while the animator still holds this object, which
  // then counts as complete.
  bool isComplete() const override {
    auto container = container_.lock();
    return !container || !container->isScrolling();
  }

 private:
  std::weak_ptr<ScrollContainer> container_;
};
}  // namespace

ScrollContainer::ScrollContainer() {
  addEventListener(TouchEvent::TOUCH, [this](Event& event) { onTouch(static_cast<TouchEvent&>(event)); });
  // A touch that goes on elsewhere no longer drags this container.
  addEventListener(Event::REMOVED_FROM_STAGE, [this](Event&) {
    // Read before forgetTouch clears the flags. A drag cut short gets no release, so content
    // pulled past an edge has to be sent back from here.
    const bool wasDragging = isDragging();
    forgetTouch();
    if (!wasDragging) return;
    settleAxis(H);
    settleAxis(V);
  });
}

ScrollContainer::~ScrollContainer() {
  if (tickerLoop_ && ticker_ != 0) tickerLoop_->cancel(ticker_);
  // The table is shared by all containers and holds raw pointers, so an entry left behind would
  // dangle.
  std::erase_if(draggingOwners(), [this](const auto& entry) { return entry.second == this; });
}

void ScrollContainer::setHorizontalScrollPosition(double value) { setPositions(value, position_[V]); }

void ScrollContainer::setVerticalScrollPosition(double value) { setPositions(position_[H], value); }

double ScrollContainer::maxHorizontalScrollPosition() { return maxPosition(H); }

double ScrollContainer::maxVerticalScrollPosition() { return maxPosition(V); }

double ScrollContainer::maxPosition(int axis) {
  // Brings the two sizes up to date first. Content of 1000 in a window of 300 gives 700; content
  // that fits gives 0.
  validate();
  return std::max(0.0, contentSize_[axis] - viewSize_[axis]);
}

double ScrollContainer::viewSize(int axis) {
  validate();
  return viewSize_[axis];
}

double ScrollContainer::pageSize(int axis) { return pageSize_[axis] > 0 ? pageSize_[axis] : viewSize(axis); }

int ScrollContainer::horizontalPageIndex() { return pageIndex(H); }

int ScrollContainer::verticalPageIndex() { return pageIndex(V); }

int ScrollContainer::horizontalPageCount() { return pageCount(H); }

int ScrollContainer::verticalPageCount() { return pageCount(V); }

int ScrollContainer::pageIndex(int axis) {
  const double page = pageSize(axis);
  if (page <= 0) return 0;
  // A position of 450 with pages of 300 is 1.5 and rounds to page 2. The clamp covers positions
  // pulled past an edge.
  return std::clamp(static_cast<int>(std::round(position_[axis] / page)), 0, pageCount(axis) - 1);
}

int ScrollContainer::pageCount(int axis) {
  const double page = pageSize(axis);
  if (page <= 0) return 1;
  // A furthest position of 700 with pages of 300 gives 2.33, rounded up to 3, so 4 pages, the last
  // stop being a short one. The small subtraction keeps rounding noise just above a whole number
  // from adding a page.
  return 1 + static_cast<int>(std::ceil(maxPosition(axis) / page - 1e-9));
}

bool ScrollContainer::canScroll(int axis) {
  if (policy_[axis] == ScrollPolicy::Off) return false;
  // On allows dragging even when the content fits; the furthest position is then 0 and the content
  // only stretches.
  if (policy_[axis] == ScrollPolicy::On) return true;
  return maxPosition(axis) > 0;
}

// Does not clamp, because drags and throws pass the edges on purpose. Callers that need a position
// inside must clamp it themselves.
void ScrollContainer::setPositions(double horizontal, double vertical) {
  if (horizontal == position_[H] && vertical == position_[V]) return;
  position_[H] = horizontal;
  position_[V] = vertical;
  applyScrollOffset();
  dispatchEventWith(Event::SCROLL);
}

// Shows the content from the scroll position: the pivot moves by it (keeping any pivot
// set from outside, noticed as a pivot this container did not set) and the clipping
// window moves with it.
void ScrollContainer::applyScrollOffset() {
  for (int axis : {H, V}) {
    const double current = axis == H ? pivotX() : pivotY();
    // With an outside pivot of 20 and a position of 100 the applied pivot is 120. If someone then
    // sets the pivot to 50, it differs from 120, so 50 becomes the outside pivot and 150 is
    // applied.
    if (current != appliedPivot_[axis]) userPivot_[axis] = current;
    appliedPivot_[axis] = userPivot_[axis] + position_[axis];
  }
  setPivotX(appliedPivot_[H]);
  setPivotY(appliedPivot_[V]);
  setClipRect(Rectangle{position_[H], position_[V], viewSize_[H], viewSize_[V]});
  // The skin is moved along with the window so that it seems to stand still while the content
  // scrolls.
  if (const auto& skin = backgroundSkin()) skin->setPosition(position_[H], position_[V]);
}

void ScrollContainer::draw() {
  const ContentSize content = arrangeItems({explicitWidth(), explicitHeight()});
  contentSize_[H] = content.width;
  contentSize_[V] = content.height;
  viewSize_[H] = resolveWidth(content.width);
  viewSize_[V] = resolveHeight(content.height);
  setMeasuredSize(viewSize_[H], viewSize_[V]);
  sizeBackgroundSkin(viewSize_[H], viewSize_[V]);
  clampToEdges();
  // Needed even after clampToEdges: an unchanged position returns early from setPositions, and the
  // clipping window would keep its old size.
  applyScrollOffset();
}

// Content that shrank leaves a resting container inside its new edges.
void ScrollContainer::clampToEdges() {
  // A drag or a running motion may rightly be past an edge, and clamping it here would make the
  // content jump.
  if (touchId_ >= 0 || isScrolling()) return;
  double clamped[2];
  for (int axis : {H, V})
    clamped[axis] = std::clamp(position_[axis], 0.0, std::max(0.0, contentSize_[axis] - viewSize_[axis]));
  setPositions(clamped[H], clamped[V]);
}

Rectangle ScrollContainer::localBounds() const {
  const Rectangle view = LayoutGroup::localBounds();
  // In content coordinates the visible window starts at the scroll position, not at 0.
  return {position_[H], position_[V], view.width, view.height};
}

DisplayObject* ScrollContainer::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  DisplayObject* hit = LayoutGroup::hitTest(local);
  if (hit) return hit;
  // Gaps between the children count as the container, so a drag can start there too.
  return localBounds().contains(local) ? this : nullptr;
}

void ScrollContainer::dispose() {
  stopScrolling();
  LayoutGroup::dispose();
}

void ScrollContainer::scrollToPosition(double horizontal, double vertical, double durationSeconds) {
  const double targets[2] = {std::clamp(horizontal, 0.0, maxPosition(H)), std::clamp(vertical, 0.0, maxPosition(V))};
  if (durationSeconds <= 0) {
    stopScrolling();
    setPositions(targets[H], targets[V]);
    return;
  }
  // An axis already at its target becomes idle in tweenAxis, so one axis can move alone.
  for (int axis : {H, V}) tweenAxis(axis, targets[axis], durationSeconds);
}

void ScrollContainer::stopScrolling() {
  // Leaves the position alone, even past an edge. Setting ticker_ back to 0 lets ensureTicking
  // schedule again.
  for (Motion& motion : motion_) motion = Motion{};
  if (tickerLoop_ && ticker_ != 0) tickerLoop_->cancel(ticker_);
  ticker_ = 0;
}

bool ScrollContainer::isScrolling() const {
  return motion_[H].kind != MotionKind::Idle || motion_[V].kind != MotionKind::Idle;
}

// Touches.

void ScrollContainer::onTouch(TouchEvent& event) {
  // Every touch event carries all current touches: one without the tracked touch
  // means it ended where this container did not hear it.
  if (touchId_ >= 0 && trackedTouch(event) == nullptr) forgetTouch();
  if (touchId_ < 0) {
    if (const Touch* began = event.getTouch(this, TouchPhase::Began)) beginTouch(*began);
    return;
  }
  // Not null here: a touch missing from the event was forgotten above, and the branch before this
  // one returned.
  const Touch* touch = trackedTouch(event);
  // Nested containers can track the same touch. The one that starts dragging enters itself as
  // owner, and the others let go here without erasing its entry.
  auto owner = draggingOwners().find(touchId_);
  if (owner != draggingOwners().end() && owner->second != this) {
    // Another container drags the touch.
    touchId_ = -1;
    return;
  }
  if (touch->phase() == TouchPhase::Moved) moveTouch(*touch);
  if (touch->phase() == TouchPhase::Ended) endTouch();
}

const Touch* ScrollContainer::trackedTouch(const TouchEvent& event) const {
  for (const Touch& touch : event.touches())
    if (touch.id() == touchId_) return &touch;
  return nullptr;
}

void ScrollContainer::beginTouch(const Touch& touch) {
  if (!canScroll(H) && !canScroll(V)) return;
  // A finger put down during a throw catches the content where it is.
  stopScrolling();
  touchId_ = touch.id();
  touchStart_ = {touch.globalX(), touch.globalY()};
  samples_.clear();
  recordSample();
}

void ScrollContainer::moveTouch(const Touch& touch) {
  if (!isDragging()) {
    const Point now{touch.globalX(), touch.globalY()};
    for (int axis : {H, V}) {
      // The distance is in stage units and must be exceeded: with the default of 10, a move of
      // exactly 10 starts nothing. One call is enough, since startDragging also takes the other
      // axis if it can scroll.
      if (canScroll(axis) && std::abs(along(axis, now) - along(axis, touchStart_)) > minimumDragDistance_) {
        startDragging(axis, touch);
        break;
      }
    }
  }
  if (isDragging()) dragTo(touch);
  recordSample();
}

// Takes the touch from the object it began on and follows the finger from here on
// (without a jump by the distance that started the drag).
void ScrollContainer::startDragging(int axis, const Touch& touch) {
  dragging_[axis] = true;
  const int other = 1 - axis;
  if (canScroll(other)) dragging_[other] = true;
  touchStart_ = {touch.globalX(), touch.globalY()};
  dragStart_[H] = position_[H];
  dragStart_[V] = position_[V];
  draggingOwners()[touchId_] = this;
  if (Stage* stage = this->stage()) stage->captureTouch(touchId_, this);
}

void ScrollContainer::dragTo(const Touch& touch) {
  const Point now{touch.globalX(), touch.globalY()};
  // The finger moves in stage units; the content moves in this container's units.
  const Point origin = globalToLocal(touchStart_);
  // Scrolling moves the pivot and with it the local coordinates. Converting both points now, under
  // the same pivot, cancels that shift out of their difference.
  const Point current = globalToLocal(now);
  double next[2] = {position_[H], position_[V]};
  for (int axis : {H, V}) {
    if (!dragging_[axis]) continue;
    // Subtracted because content follows the finger: from a position of 100, a finger moving 30 to
    // the left gives 130.
    next[axis] = elastic(axis, dragStart_[axis] - (along(axis, current) - along(axis, origin)));
  }
  setPositions(next[H], next[V]);
}

// Past an edge the content follows the finger only by the elasticity.
double ScrollContainer::elastic(int axis, double position) {
  // With a furthest position of 700, a raw 800 becomes 733 and a raw -100 becomes -33.
  const double max = maxPosition(axis);
  if (position < 0) return position * ELASTICITY;
  if (position > max) return max + (position - max) * ELASTICITY;
  return position;
}

void ScrollContainer::recordSample() {
  samples_.push_back({nowMs(), {position_[H], position_[V]}});
  // Two samples are kept however old they are, so a slow drag still has a velocity to compute.
  while (samples_.size() > 2 && samples_.back().timeMs - samples_.front().timeMs > VELOCITY_WINDOW_MS)
    samples_.pop_front();
}

double ScrollContainer::releaseVelocity(int axis) const {
  if (samples_.size() < 2) return 0;
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  const double elapsed = last.timeMs - first.timeMs;
  // Without a runtime the clock reads 0 throughout; this avoids the division by zero.
  if (elapsed <= 0) return 0;
  return (last.position[axis] - first.position[axis]) / elapsed;
}

void ScrollContainer::forgetTouch() {
  if (touchId_ >= 0) {
    auto owner = draggingOwners().find(touchId_);
    // The entry may belong to another container, which must keep its drag.
    if (owner != draggingOwners().end() && owner->second == this) draggingOwners().erase(owner);
  }
  touchId_ = -1;
  dragging_[H] = dragging_[V] = false;
}

void ScrollContainer::endTouch() {
  // Copied because forgetTouch clears the flags. After a mere tap both are false and no motion
  // starts.
  const bool dragged[2] = {dragging_[H], dragging_[V]};
  // Counts a pause before the release: 40 units in 50 ms followed by 30 ms of rest give 40 / 80,
  // or 0.5 units per millisecond.
  recordSample();
  forgetTouch();
  for (int axis : {H, V}) {
    if (!dragged[axis]) continue;
    const double velocity = releaseVelocity(axis);
    if (snapToPages_)
      snapAxisToPage(axis, velocity);
    else
      throwAxis(axis, velocity);
  }
  samples_.clear();
}

// Motion.

void ScrollContainer::throwAxis(int axis, double velocity) {
  Motion& motion = motion_[axis];
  motion = Motion{};
  // Even a velocity of 0 goes through a throw: its first step ends it and settles the axis, which
  // brings stretched content back.
  motion.kind = MotionKind::Throw;
  motion.velocity = velocity;
  ensureTicking();
}

// A flick goes one page on in its direction; a slow release settles on the nearest page.
void ScrollContainer::snapAxisToPage(int axis, double velocity) {
  const double page = pageSize(axis);
  if (page <= 0) {
    settleAxis(axis);
    return;
  }
  const double at = position_[axis] / page;
  double index = std::round(at);
  // With pages of 300 at position 330 (1.1 pages), a forward flick aims for page 2 at 600, a
  // backward one for page 1 at 300, and a slow release also for page 1. The clamp below then
  // limits the target to the furthest position.
  if (velocity > FLICK_VELOCITY) index = std::floor(at) + 1;
  if (velocity < -FLICK_VELOCITY) index = std::ceil(at) - 1;
  const double target = std::clamp(index * page, 0.0, maxPosition(axis));
  tweenAxis(axis, target, PAGE_THROW_SECONDS);
}

void ScrollContainer::tweenAxis(int axis, double target, double seconds) {
  Motion& motion = motion_[axis];
  motion = Motion{};
  // Already there: the axis stays idle and needs no tick.
  if (target == position_[axis]) return;
  motion.kind = MotionKind::Tween;
  motion.from = position_[axis];
  motion.to = target;
  motion.startMs = nowMs();
  motion.durationMs = seconds * 1000;
  ensureTicking();
}

// Springs back inside the edges when the content rests past one.
void ScrollContainer::settleAxis(int axis) {
  motion_[axis] = Motion{};
  const double inside = std::clamp(position_[axis], 0.0, maxPosition(axis));
  if (inside != position_[axis]) tweenAxis(axis, inside, ELASTIC_SNAP_SECONDS);
}

void ScrollContainer::ensureTicking() {
  showMotionToTheStage();
  // One pending call serves both axes, so a second axis set in motion does not schedule another.
  if (ticker_ != 0 || !Runtime::hasCurrent()) return;
  // Remembered so that a later cancel goes to the loop that issued the id.
  tickerLoop_ = &Runtime::current().loop();
  lastStepMs_ = tickerLoop_->nowMs();
  std::weak_ptr<ScrollContainer> self = weakAs<ScrollContainer>();
  ticker_ = tickerLoop_->callLater(FRAME_MS, [self] {
    if (auto container = self.lock()) container->step();
  });
}

void ScrollContainer::showMotionToTheStage() {
  Stage* stage = this->stage();
  // The weak pointer expires when nobody holds the last presence any more; until then that one
  // still stands for the new motion.
  if (stage == nullptr || !presence_.expired()) return;
  auto presence = std::make_shared<MotionPresence>(weakAs<ScrollContainer>());
  presence_ = presence;
  stage->animator().add(presence);
}

void ScrollContainer::step() {
  // This call has fired. Left non-zero, the id would make ensureTicking believe a call is still
  // pending, and the motion would stop.
  ticker_ = 0;
  if (isDisposed()) return;
  const double now = nowMs();
  const double elapsed = now - lastStepMs_;
  for (int axis : {H, V}) stepAxis(axis, now, elapsed);
  if (isScrolling()) ensureTicking();
}

void ScrollContainer::stepAxis(int axis, double now, double elapsed) {
  Motion& motion = motion_[axis];
  double position = position_[axis];
  if (motion.kind == MotionKind::Tween) {
    const double progress = motion.durationMs > 0 ? std::min(1.0, (now - motion.startMs) / motion.durationMs) : 1;
    position = motion.from + (motion.to - motion.from) * applyTransition(motion.transition, progress);
    if (progress >= 1) {
      // Lands on the exact target, whatever rounding the transition left.
      position = motion.to;
      motion = Motion{};
    }
  } else if (motion.kind == MotionKind::Throw) {
    const double max = maxPosition(axis);
    const bool outside = position < 0 || position > max;
    // Over a frame of about 16.7 ms a throw keeps some 97 percent of its velocity inside the edges
    // but only about 71 percent outside.
    const double rate = outside ? OUTSIDE_DECELERATION_RATE : DECELERATION_RATE;
    // The distance covered while the velocity decays by `rate` every millisecond.
    const double decay = std::pow(rate, elapsed);
    // Both the decay term and the logarithm are negative, so the distance has the sign of the
    // velocity: 1 unit per millisecond over 16.7 ms inside covers about 16.4 units. At one rate
    // the result does not depend on how the time is cut into frames.
    position += motion.velocity * (decay - 1) / std::log(rate);
    motion.velocity *= decay;
    if (std::abs(motion.velocity) < MINIMUM_VELOCITY) motion = Motion{};
  } else {
    return;
  }
  if (axis == H)
    setPositions(position, position_[V]);
  else
    setPositions(position_[H], position);
  // Checked after the scroll event, whose listeners may have started a new motion that must not be
  // reset. A throw ending at 720 with a limit of 700 starts a tween back to 700; when that ends,
  // the axis is inside and stays idle.
  if (motion.kind == MotionKind::Idle) settleAxis(axis);
}

double ScrollContainer::nowMs() const { return Runtime::hasCurrent() ? Runtime::current().loop().nowMs() : 0; }

}  // namespace lumo
