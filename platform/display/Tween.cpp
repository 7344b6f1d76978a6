/*
 * Runs a tween from its setup to its end. Repeated calls of advanceTime use up the delay, read the
 * start values once in begin(), and write eased values through apply(). Named properties go
 * through a table of getter and setter pairs, while setter functions are called directly. At the
 * end of a run the tween either completes or goes back to time zero for another repetition.
 */
#include "platform/display/Tween.hpp"

#include "platform/display/DisplayObject.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace lumo {

namespace {

struct Accessor {
  double (DisplayObject::*get)() const;
  void (DisplayObject::*set)(double);
};

// "scale" takes its start from scaleX alone but writes through setScale.
const std::map<std::string, Accessor>& accessors() {
  static const std::map<std::string, Accessor> table{
      {"x", {&DisplayObject::x, &DisplayObject::setX}},
      {"y", {&DisplayObject::y, &DisplayObject::setY}},
      {"alpha", {&DisplayObject::alpha, &DisplayObject::setAlpha}},
      {"scaleX", {&DisplayObject::scaleX, &DisplayObject::setScaleX}},
      {"scaleY", {&DisplayObject::scaleY, &DisplayObject::setScaleY}},
      {"scale", {&DisplayObject::scaleX, &DisplayObject::setScale}},
      {"rotation", {&DisplayObject::rotation, &DisplayObject::setRotation}},
      {"pivotX", {&DisplayObject::pivotX, &DisplayObject::setPivotX}},
      {"pivotY", {&DisplayObject::pivotY, &DisplayObject::setPivotY}},
      {"width", {&DisplayObject::width, &DisplayObject::setWidth}},
      {"height", {&DisplayObject::height, &DisplayObject::setHeight}},
  };
  return table;
}

}  // namespace

// The floor of 0.0001 seconds keeps progress() from dividing by zero when a duration of 0 is
// given.
Tween::Tween(const std::shared_ptr<DisplayObject>& target, double seconds, Transition transition)
    : target_(target), hasTarget_(target != nullptr), totalTime_(std::max(0.0001, seconds)),
      transition_(transition) {}

Tween::Tween(double seconds, Transition transition)
    : hasTarget_(false), totalTime_(std::max(0.0001, seconds)), transition_(transition) {}

Tween& Tween::animate(const std::string& property, double endValue) {
  // A name without an accessor is dropped here, so the at() lookups in begin() and apply() find
  // every named property.
  if (accessors().count(property)) properties_.push_back({property, {}, 0, endValue, false});
  return *this;
}

Tween& Tween::animate(Setter setter, double startValue, double endValue) {
  properties_.push_back({"", std::move(setter), startValue, endValue, true});
  return *this;
}

Tween& Tween::setDelay(double seconds) {
  delay_ = std::max(0.0, seconds);
  return *this;
}

Tween& Tween::setRepeatCount(int count) {
  repeatCount_ = count;
  return *this;
}

Tween& Tween::setReverse(bool value) {
  reverse_ = value;
  return *this;
}

Tween& Tween::onStart(Callback callback) {
  onStart_ = std::move(callback);
  return *this;
}

Tween& Tween::onUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::onRepeat(Callback callback) {
  onRepeat_ = std::move(callback);
  return *this;
}

Tween& Tween::onComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}

DisplayObject* Tween::target() const { return target_.lock().get(); }

double Tween::progress() const { return std::clamp(currentTime_ / totalTime_, 0.0, 1.0); }

// An expired pointer alone would also match a tween built without a target, hence the separate
// flag.
bool Tween::targetGone() const { return hasTarget_ && target_.expired(); }

void Tween::begin() {
  started_ = true;
  auto target = target_.lock();
  for (Property& p : properties_) {
    // Setter properties arrive with a known start and have no name to look up.
    if (p.startKnown || !target) continue;
    p.start = (target.get()->*accessors().at(p.name).get)();
    p.startKnown = true;
  }
  if (onStart_) onStart_();
}

void Tween::apply(double ratio) {
  auto target = target_.lock();
  for (const Property& p : properties_) {
    double value = p.start + (p.end - p.start) * ratio;
    if (p.setter) {
      p.setter(value);
    } else if (target) {
      (target.get()->*accessors().at(p.name).set)(value);
    }
  }
}

void Tween::advanceTime(double seconds) {
  if (complete_) return;
  // A tween that loses its object completes without calling onComplete.
  if (targetGone()) {
    complete_ = true;
    return;
  }
  if (delay_ > 0) {
    // Only the rest of the step moves the tween: with a delay of 0.1, a step of 0.25 leaves 0.15.
    double used = std::min(delay_, seconds);
    delay_ -= used;
    seconds -= used;
    if (delay_ > 0) return;
  }
  if (!started_) begin();

  currentTime_ = std::min(totalTime_, currentTime_ + seconds);
  apply(applyTransition(transition_, progress()));
  if (onUpdate_) onUpdate_();
  if (currentTime_ < totalTime_) return;

  if (repeatCount_ == 1) {
    complete_ = true;
    if (onComplete_) onComplete_();
    return;
  }
  // A count of 3 goes 3, 2, 1, giving two onRepeat calls and then onComplete; 0 is never
  // decremented and repeats for ever.
  if (repeatCount_ > 1) --repeatCount_;
  currentTime_ = 0;
  // Swapping the ends makes a fade from 1 to 0 run from 0 to 1 next time.
  if (reverse_)
    for (Property& p : properties_) std::swap(p.start, p.end);
  if (onRepeat_) onRepeat_();
}

}  // namespace lumo
