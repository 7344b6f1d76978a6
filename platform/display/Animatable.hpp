#pragma once

namespace lumo {

// Something the Animator moves forward in time once per frame.
class Animatable {
 public:
  virtual ~Animatable() = default;
  virtual void advanceTime(double seconds) = 0;
  // Finished: the Animator drops it.
  virtual bool isComplete() const = 0;
};

}  // namespace lumo
