/*
 * Holds a list of animatables, moves them on by the time passed and drops the finished ones.
 * Tweens and delayed calls share that list, so tween queries tell them apart by dynamic type.
 */
#include "platform/display/Animator.hpp"

#include "platform/display/DisplayObject.hpp"

#include <algorithm>

namespace lumo {

void Animator::add(std::shared_ptr<Animatable> animatable) {
  // Null and duplicates are ignored, so the list never holds null and an object added twice does
  // not advance twice per frame.
  if (animatable && !contains(animatable.get())) objects_.push_back(std::move(animatable));
}

void Animator::remove(const Animatable* animatable) {
  std::erase_if(objects_, [animatable](const auto& o) { return o.get() == animatable; });
}

bool Animator::contains(const Animatable* animatable) const {
  return std::any_of(objects_.begin(), objects_.end(),
                     [animatable](const auto& o) { return o.get() == animatable; });
}

namespace {

bool isTweenOf(const std::shared_ptr<Animatable>& object, const DisplayObject* target) {
  // Delayed calls fail this cast, so removeTweens leaves them running.
  auto* tween = dynamic_cast<Tween*>(object.get());
  return tween && tween->target() == target;
}

}  // namespace

void Animator::removeTweens(const DisplayObject* target) {
  std::erase_if(objects_, [target](const auto& o) { return isTweenOf(o, target); });
}

bool Animator::containsTweens(const DisplayObject* target) const {
  return std::any_of(objects_.begin(), objects_.end(),
                     [target](const auto& o) { return isTweenOf(o, target); });
}

void Animator::purge() { objects_.clear(); }

std::shared_ptr<Tween> Animator::tween(const std::shared_ptr<DisplayObject>& target, double seconds,
                                       Transition transition) {
  auto tween = std::make_shared<Tween>(target, seconds, transition);
  add(tween);
  return tween;
}

std::shared_ptr<DelayedCall> Animator::delayedCall(double seconds, std::function<void()> call) {
  auto delayed = std::make_shared<DelayedCall>(seconds, std::move(call));
  add(delayed);
  return delayed;
}

void Animator::advanceTime(double seconds) {
  elapsed_ += seconds;
  // Advancing may run callbacks that add or remove entries, which would invalidate iterators into
  // objects_. The copy also keeps a removed object alive until the loop ends.
  std::vector<std::shared_ptr<Animatable>> snapshot = objects_;
  for (const auto& object : snapshot) {
    if (!contains(object.get())) continue;  // removed by an earlier one this frame
    object->advanceTime(seconds);
  }
  // Completion is checked after the whole pass, so an object finishing early in the frame still
  // counts as contained for later ones.
  std::erase_if(objects_, [](const auto& o) { return o->isComplete(); });
}

}  // namespace lumo
