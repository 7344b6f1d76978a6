#pragma once
// The root of the display tree. It has a logical size (stageWidth x stageHeight) that
// is drawn into a viewport rectangle in physical pixels, holds the app's root object,
// a native overlay layer drawn above everything (with its own logical frame), the
// main Animator, the touch state, and the flag that tells the renderer a new frame
// is needed.
//
// Touch input: processTouch(id, phase, x, y) in stage coordinates. A touch's target is
// the object hit when it began, for the whole life of the touch (Hover touches are
// re-targeted at every report, and an object the pointer left hears that event too, so
// it can tell it is no longer under the pointer). Each call dispatches one bubbling TouchEvent to that
// target, carrying every current touch (the others as Stationary). processTouches
// reports several fingers that changed together (one frame of a pinch): they share
// one TouchEvent, each keeping its phase, sent along each changed touch's path so
// that every object receives it at most once. A second report of the same id in one
// batch starts a new event. Touches are kept until Ended.
//
// Taking a touch away: a container that starts dragging (a scroll container) calls
// captureTouch(id, itself). The old target then receives a TouchEvent in which that
// touch is Ended and cancelled() (a Button does not trigger on a cancelled touch);
// that event stops short of the new target and its ancestors, which see the touch go
// on. Every later Moved/Ended of the touch goes to the new target.
#include "platform/display/Animator.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Touch.hpp"
#include "platform/display/TouchInput.hpp"
#include "platform/display/TouchPhase.hpp"
#include "platform/runtime/EventLoop.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumo {

class Stage : public Sprite {
 public:
  Stage(double stageWidth, double stageHeight);
  ~Stage() override;

  double stageWidth() const { return stageWidth_; }
  double stageHeight() const { return stageHeight_; }
  // Changes the logical size and dispatches "resize".
  void setStageSize(double width, double height);
  // Where the stage is drawn, in physical pixels of the output.
  const Rectangle& viewPort() const { return viewPort_; }
  void setViewPort(const Rectangle& pixels);
  // Physical pixels per logical unit (viewport width / stage width).
  double contentScaleFactor() const;
  // Fills the viewport below everything (0xRRGGBB; white by default).
  std::uint32_t backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::uint32_t rgb);

  // The app's root object: added as the stage's first child; "rootCreated" follows.
  void setRoot(std::shared_ptr<DisplayObject> root);
  template <typename T>
  std::shared_ptr<T> createRoot() {
    auto root = std::make_shared<T>();
    setRoot(root);
    return root;
  }
  const std::shared_ptr<DisplayObject>& root() const { return root_; }

  // The native overlay layer, drawn above the stage in its own logical frame (by
  // default the stage's size) mapped onto the viewport's width. It takes no touches.
  const std::shared_ptr<Sprite>& nativeOverlay() const { return nativeOverlay_; }
  void setNativeOverlayFrame(double width, double height);
  double nativeOverlayWidth() const;
  double nativeOverlayHeight() const;

  Animator& animator() { return animator_; }
  // One frame of animation time: advances the animator and sends "enterFrame" to
  // every object of the stage and the overlay. Nothing happens while stopped.
  void advanceTime(double seconds);
  // Seconds of animation time so far.
  double currentTime() const { return time_; }
  // Seconds for touch timestamps: the attached loop's clock, else animation time.
  double touchClock() const;
  // Advances from the loop's frame callbacks until detach() or destruction.
  void attachTo(EventLoop& loop);
  void detach();
  // The loop attached to (nullptr when none).
  const EventLoop* loop() const { return loop_; }

  void processTouch(int id, TouchPhase phase, double x, double y);
  void processTouches(const std::vector<TouchInput>& inputs);
  void captureTouch(int id, DisplayObject* newTarget);
  const std::vector<Touch>& touches() const { return touches_; }
  bool hasTouch(int id) const;

  // Rendering and animation on or off (the app in the background).
  void start();
  void stop();
  bool isStarted() const { return started_; }

  // Set by every visible change; the renderer draws only when it is set.
  bool requiresRedraw() const { return dirty_; }
  void markDirty() { dirty_ = true; }
  void clearRedraw() { dirty_ = false; }

  // Frames per second, draw count, the longest loop turn of the last second and the
  // raster time of a frame in a corner.
  bool showStats() const { return showStats_; }
  void setShowStats(bool value);

  // The stage itself when nothing else is hit.
  DisplayObject* hitTest(Point local) override;

 private:
  Touch* findTouch(int id);
  // Applies one report; gives whether a touch changed.
  bool applyInput(const TouchInput& input);
  void dispatchChanged(const std::vector<int>& changedIds);
  void forgetEndedTouches();
  DisplayObject* touchTargetAt(double x, double y);
  int tapCountAt(double x, double y) const;

  double stageWidth_;
  double stageHeight_;
  Rectangle viewPort_;
  std::uint32_t backgroundColor_ = 0xFFFFFF;
  std::shared_ptr<DisplayObject> root_;
  std::shared_ptr<Sprite> nativeOverlay_;
  double overlayWidth_ = 0;
  double overlayHeight_ = 0;
  Animator animator_;
  double time_ = 0;
  EventLoop* loop_ = nullptr;
  EventLoop::Id frameCallback_ = 0;
  std::vector<Touch> touches_;
  std::vector<std::weak_ptr<DisplayObject>> hoverLeft_;  // objects a hover just left
  struct LastTap {
    Point position;
    double time = -1;
    int count = 0;
  } lastTap_;
  static constexpr double MULTITAP_TIME = 0.3;      // seconds
  static constexpr double MULTITAP_DISTANCE = 25;   // points
  bool started_ = true;
  bool dirty_ = true;
  bool showStats_ = false;
};

}  // namespace lumo
