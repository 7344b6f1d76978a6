#include "platform/display/Stage.hpp"

#include "platform/display/Painter.hpp"
#include "platform/display/TouchEvent.hpp"

#include <algorithm>

namespace lumo {

Stage::Stage(double stageWidth, double stageHeight)
    : stageWidth_(stageWidth), stageHeight_(stageHeight), viewPort_{0, 0, stageWidth, stageHeight},
      nativeOverlay_(std::make_shared<Sprite>()) {
  nativeOverlay_->hostStage_ = this;
}

Stage::~Stage() {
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

double Stage::contentScaleFactor() const { return stageWidth_ > 0 ? viewPort_.width / stageWidth_ : 1; }

void Stage::setRoot(std::shared_ptr<DisplayObject> root) {
  if (root_) removeChild(root_.get());
  root_ = std::move(root);
  if (!root_) return;
  addChildAt(root_, 0);
  dispatchEventWith(Event::ROOT_CREATED, false, root_);
}

void Stage::setNativeOverlayFrame(double width, double height) {
  overlayWidth_ = width;
  overlayHeight_ = height;
  markDirty();
}

double Stage::nativeOverlayWidth() const { return overlayWidth_ > 0 ? overlayWidth_ : stageWidth_; }

double Stage::nativeOverlayHeight() const { return overlayHeight_ > 0 ? overlayHeight_ : stageHeight_; }

void Stage::advanceTime(double seconds) {
  if (!started_) return;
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

Touch* Stage::findTouch(int id) {
  auto found = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id() == id; });
  return found == touches_.end() ? nullptr : &*found;
}

bool Stage::hasTouch(int id) const {
  return std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id() == id; });
}

int Stage::tapCountFor(const Touch&) { return 1; }

void Stage::processTouch(int, TouchPhase, double, double) {}

void Stage::captureTouch(int, DisplayObject*) {}

void Stage::dispatchTouches(const Touch&, DisplayObject*) {}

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
  DisplayObject* hit = Sprite::hitTest(local);
  return hit ? hit : this;
}

void Stage::render(Painter& painter) { Sprite::render(painter); }

}  // namespace lumo
