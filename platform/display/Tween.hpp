#pragma once
// Moves properties of a display object (or any setter) from their values at the start
// to end values over a duration, eased by a transition. Properties by name: "x", "y",
// "alpha", "scaleX", "scaleY", "scale", "rotation", "pivotX", "pivotY", "width",
// "height". The target is held weakly: a tween whose object has gone stops.
#include "platform/display/Animatable.hpp"
#include "platform/display/Transition.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class DisplayObject;

class Tween : public Animatable {
 public:
  using Callback = std::function<void()>;
  using Setter = std::function<void(double)>;

  Tween(const std::shared_ptr<DisplayObject>& target, double seconds,
        Transition transition = Transition::Linear);
  // A tween without a target object, for setter functions only.
  explicit Tween(double seconds, Transition transition = Transition::Linear);

  // Animates a named property to endValue (from its value when the tween starts).
  Tween& animate(const std::string& property, double endValue);
  // Calls setter with values from startValue to endValue.
  Tween& animate(Setter setter, double startValue, double endValue);
  Tween& fadeTo(double alpha) { return animate("alpha", alpha); }
  Tween& moveTo(double x, double y) { return animate("x", x).animate("y", y); }
  Tween& scaleTo(double scale) { return animate("scaleX", scale).animate("scaleY", scale); }

  Tween& setDelay(double seconds);
  // Times to run (0: for ever); each repetition starts again from the start values.
  Tween& setRepeatCount(int count);
  Tween& setReverse(bool value);
  Tween& onStart(Callback callback);
  Tween& onUpdate(Callback callback);
  Tween& onRepeat(Callback callback);
  Tween& onComplete(Callback callback);

  DisplayObject* target() const;
  double totalTime() const { return totalTime_; }
  double currentTime() const { return currentTime_; }
  // 0..1 of the current repetition, before easing.
  double progress() const;
  Transition transition() const { return transition_; }

  void advanceTime(double seconds) override;
  bool isComplete() const override { return complete_; }

 private:
  struct Property {
    std::string name;
    Setter setter;
    double start = 0;
    double end = 0;
    bool startKnown = false;
  };

  void begin();
  void apply(double ratio);
  bool targetGone() const;

  std::weak_ptr<DisplayObject> target_;
  bool hasTarget_;
  double totalTime_;
  Transition transition_;
  std::vector<Property> properties_;
  double currentTime_ = 0;
  double delay_ = 0;
  int repeatCount_ = 1;
  bool reverse_ = false;
  bool started_ = false;
  bool complete_ = false;
  Callback onStart_, onUpdate_, onRepeat_, onComplete_;
};

}  // namespace lumo
