#pragma once
// Advances every added animatable once per frame and drops the ones that finish.
// Animatables added or removed while advancing take effect safely: one added during a
// frame first advances in the next frame.
#include "platform/display/Animatable.hpp"
#include "platform/display/DelayedCall.hpp"
#include "platform/display/Transition.hpp"
#include "platform/display/Tween.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace lumo {

class DisplayObject;

class Animator {
 public:
  void add(std::shared_ptr<Animatable> animatable);
  void remove(const Animatable* animatable);
  bool contains(const Animatable* animatable) const;
  // Removes every tween whose target is `target`.
  void removeTweens(const DisplayObject* target);
  bool containsTweens(const DisplayObject* target) const;
  void purge();

  // Creates and adds a tween.
  std::shared_ptr<Tween> tween(const std::shared_ptr<DisplayObject>& target, double seconds,
                               Transition transition = Transition::Linear);
  // Creates and adds a delayed call.
  std::shared_ptr<DelayedCall> delayedCall(double seconds, std::function<void()> call);

  void advanceTime(double seconds);
  // Seconds advanced in total.
  double elapsedTime() const { return elapsed_; }
  bool isEmpty() const { return objects_.empty(); }
  int numAnimations() const { return static_cast<int>(objects_.size()); }

 private:
  std::vector<std::shared_ptr<Animatable>> objects_;
  double elapsed_ = 0;
};

}  // namespace lumo
