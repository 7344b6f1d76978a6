/*
 * Turns touch reports and clock ticks into events on the display tree, and marks when a new frame
 * is needed. processTouches passes each report to applyInput, which updates touches_;
 * dispatchChanged then sends a copy of the touches to the targets, and forgetEndedTouches drops
 * finished ones only after that. Time enters through advanceTime, called directly or by the
 * attached loop. Targets are held as weak references, so an object may be destroyed in the middle
 * of a gesture.
 */
#include "platform/display/Stage.hpp"

#include "platform/display/TouchEvent.hpp"

#include <algorithm>
#include <cmath>

namespace lumo {

Stage::Stage(double stageWidth, double stageHeight)
    : stageWidth_(stageWidth), stageHeight_(stageHeight), viewPort_{0, 0, stageWidth, stageHeight},
      nativeOverlay_(std::make_shared<Sprite>()) {
  // The overlay is not a child of the stage; this link ties it here, and its events have to be
  // sent separately, as in advanceTime.
  nativeOverlay_->hostStage_ = this;
}

Stage::~Stage() {
  // The frame callback captures this, so it must be gone before the stage is. The attached loop
  // therefore has to live until detach.
  detach();
  nativeOverlay_->hostStage_ = nullptr;
}

void Stage::setStageSize(double width, double height) {
  stageWidth_ = width;
  stageHeight_ = height;
  markDirty();
  dispatchEventWith(Event::RESIZE);
}

void Stage::setViewPort(const Rectangle& pixels) {
  viewPort_ = pixels;
  markDirty();
}

void Stage::setBackgroundColor(std::uint32_t rgb) {
  backgroundColor_ = rgb & 0xFFFFFFu;
  markDirty();
}

// A viewport 750 pixels wide for a stage of 375 gives 2. Only the widths count, and a stage
// without width gives 1 instead of dividing by zero.
double Stage::contentScaleFactor() const { return stageWidth_ > 0 ? viewPort_.width / stageWidth_ : 1; }

void Stage::setRoot(std::shared_ptr<DisplayObject> root) {
  if (root_) removeChild(root_.get());
  root_ = std::move(root);
  if (!root_) return;
  // Index 0 keeps the root below children added straight to the stage.
  addChildAt(root_, 0);
  dispatchEventWith(Event::ROOT_CREATED, false, root_);
}

void Stage::setNativeOverlayFrame(double width, double height) {
  overlayWidth_ = width;
  overlayHeight_ = height;
  markDirty();
}

// A width of 0 means unset, so the overlay follows later changes of the stage's size.
double Stage::nativeOverlayWidth() const { return overlayWidth_ > 0 ? overlayWidth_ : stageWidth_; }

double Stage::nativeOverlayHeight() const { return overlayHeight_ > 0 ? overlayHeight_ : stageHeight_; }

void Stage::advanceTime(double seconds) {
  if (!started_) return;
  // Time and animations move first, so "enterFrame" listeners see the values of the new frame.
  time_ += seconds;
  animator_.advanceTime(seconds);
  Event enterFrame(Event::ENTER_FRAME, false, seconds);
  broadcastEvent(enterFrame);
  nativeOverlay_->broadcastEvent(enterFrame);
}

void Stage::attachTo(EventLoop& loop) {
  detach();
  loop_ = &loop;
  frameCallback_ = loop.addFrameCallback([this](double elapsedMs) { advanceTime(elapsedMs / 1000); });
}

void Stage::detach() {
  if (loop_) loop_->removeFrameCallback(frameCallback_);
  loop_ = nullptr;
}

// The pointer goes into touches_ and holds only until that vector grows or shrinks.
Touch* Stage::findTouch(int id) {
  auto found = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id() == id; });
  return found == touches_.end() ? nullptr : &*found;
}

bool Stage::hasTouch(int id) const {
  return std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id() == id; });
}

// Without a loop this clock moves only in advanceTime, so two nearby taps with no advance between
// them count as a double tap.
double Stage::touchClock() const { return loop_ ? loop_->nowMs() / 1000 : time_; }

DisplayObject* Stage::touchTargetAt(double x, double y) {
  return hitTest(transformationMatrix().inverted().transform({x, y}));
}

int Stage::tapCountAt(double x, double y) const {
  // The time runs from the last release to this press. After a single tap released at (100, 100),
  // a press at (115, 120) 0.2 seconds later is exactly 25 away and gives 2. A time of -1 means no
  // tap yet.
  bool recent = lastTap_.time >= 0 && touchClock() - lastTap_.time <= MULTITAP_TIME;
  bool near = std::hypot(x - lastTap_.position.x, y - lastTap_.position.y) <= MULTITAP_DISTANCE;
  return recent && near ? lastTap_.count + 1 : 1;
}

namespace {

std::weak_ptr<DisplayObject> refTo(DisplayObject* object) {
  return object ? object->lifeRef<DisplayObject>() : std::weak_ptr<DisplayObject>{};
}

bool isPressed(const Touch* touch) {
  return touch && touch->phase() != TouchPhase::Hover && touch->phase() != TouchPhase::Ended;
}

}  // namespace

bool Stage::applyInput(const TouchInput& input) {
  Touch* touch = findTouch(input.id);
  switch (input.phase) {
    case TouchPhase::Began: {
      // Replaces a hover or unfinished touch with the same id, so ids stay unique. The pointer
      // found above may dangle after this and is not used in this case.
      std::erase_if(touches_, [&input](const Touch& t) { return t.id() == input.id; });
      Touch began(input.id, TouchPhase::Began, input.x, input.y);
      began.setTarget(refTo(touchTargetAt(input.x, input.y)));
      began.setTimestamp(touchClock());
      began.setTapCount(tapCountAt(input.x, input.y));
      touches_.push_back(began);
      return true;
    }
    case TouchPhase::Moved:
    case TouchPhase::Ended:
      // Without a press there is nothing to move or end. The target is left as it is, so a drag
      // stays with the object that has the touch.
      if (!isPressed(touch)) return false;
      touch->setPosition(input.x, input.y);
      touch->setPhase(input.phase);
      touch->setTimestamp(touchClock());
      if (input.phase == TouchPhase::Ended)
        lastTap_ = {{input.x, input.y}, touchClock(), touch->tapCount()};
      return true;
    case TouchPhase::Hover:
      // A hover report must not overwrite the phase or target of a finger or button that is down.
      if (isPressed(touch)) return false;
      if (!touch) {
        touches_.emplace_back(input.id, TouchPhase::Hover, input.x, input.y);
        // Adding may move the vector's storage, so the pointer is taken from the new element.
        touch = &touches_.back();
      }
      touch->setPosition(input.x, input.y);
      touch->setPhase(TouchPhase::Hover);
      touch->setTimestamp(touchClock());
      {
        auto before = touch->targetRef().lock();
        touch->setTarget(refTo(touchTargetAt(input.x, input.y)));
        if (before && before.get() != touch->target()) hoverLeft_.push_back(before);
      }
      return true;
    case TouchPhase::Stationary:
      return false;
  }
  return false;
}

void Stage::dispatchChanged(const std::vector<int>& changedIds) {
  if (changedIds.empty()) return;
  auto isChanged = [&changedIds](int id) {
    return std::find(changedIds.begin(), changedIds.end(), id) != changedIds.end();
  };
  // The changes below are made to a copy: when finger 1 moves and finger 2 rests, listeners read 2
  // as Stationary while touches_ keeps its real phase.
  std::vector<Touch> current = touches_;
  for (Touch& t : current)
    if (!isChanged(t.id())) t.setPhase(TouchPhase::Stationary);
  TouchEvent event(current, touchClock());
  // Shared by all the dispatches below, so a common parent of two touched objects is not told
  // twice.
  std::vector<const EventDispatcher*> visited;
  for (const Touch& t : current) {
    if (!isChanged(t.id())) continue;
    auto target = t.targetRef().lock();
    if (target) target->dispatchEvent(event, visited);
  }
  std::vector<std::weak_ptr<DisplayObject>> left;
  // Emptied before sending, because a listener may report touches itself and add to hoverLeft_.
  left.swap(hoverLeft_);
  for (const auto& weak : left)
    if (auto object = weak.lock()) object->dispatchEvent(event, visited);
}

void Stage::forgetEndedTouches() {
  std::erase_if(touches_, [](const Touch& t) { return t.phase() == TouchPhase::Ended; });
}

void Stage::processTouch(int id, TouchPhase phase, double x, double y) {
  processTouches({TouchInput{id, phase, x, y}});
}

void Stage::processTouches(const std::vector<TouchInput>& inputs) {
  std::vector<int> changed;
  for (const TouchInput& input : inputs) {
    // For ids 1, 2, 1 the first two reports share an event and the third starts another. Otherwise
    // an Ended could overwrite a Began that nobody has heard of.
    if (std::find(changed.begin(), changed.end(), input.id) != changed.end()) {
      dispatchChanged(changed);
      forgetEndedTouches();
      changed.clear();
    }
    if (applyInput(input)) changed.push_back(input.id);
  }
  dispatchChanged(changed);
  forgetEndedTouches();
}

void Stage::captureTouch(int id, DisplayObject* newTarget) {
  Touch* touch = findTouch(id);
  if (!isPressed(touch)) return;
  auto oldTarget = touch->targetRef().lock();
  touch->setTarget(refTo(newTarget));
  if (!oldTarget || oldTarget.get() == newTarget) return;

  // Only this copy says Ended; the touch in touches_ stays pressed and goes on with its new
  // target.
  std::vector<Touch> current = touches_;
  for (Touch& t : current) {
    if (t.id() == id) {
      t.setPhase(TouchPhase::Ended);
      t.setCancelled(true);
      t.setTarget(oldTarget);
    } else {
      t.setPhase(TouchPhase::Stationary);
    }
  }
  // The capturer and its ancestors see the touch go on; only the old path hears it end.
  std::vector<const EventDispatcher*> visited;
  for (DisplayObject* at = newTarget; at; at = at->parent()) visited.push_back(at);
  TouchEvent event(current, touchClock());
  oldTarget->dispatchEvent(event, visited);
}

void Stage::start() {
  started_ = true;
  markDirty();
}

void Stage::stop() { started_ = false; }

void Stage::setShowStats(bool value) {
  showStats_ = value;
  markDirty();
}

DisplayObject* Stage::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  DisplayObject* hit = Sprite::hitTest(local);
  // Touches on empty ground, or outside a clip rectangle, still get a target this way. A hidden or
  // untouchable stage gives none.
  return hit ? hit : this;
}

}  // namespace lumo
