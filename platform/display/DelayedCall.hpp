#pragma once
// Calls a function once after a delay of animation time (or repeatedly).
#include "platform/display/Animatable.hpp"

#include <functional>

namespace lumo {

class DelayedCall : public Animatable {
 public:
  DelayedCall(double seconds, std::function<void()> call);

  // Times to call (0: for ever).
  DelayedCall& setRepeatCount(int count);
  double totalTime() const { return totalTime_; }
  double currentTime() const { return currentTime_; }

  void advanceTime(double seconds) override;
  bool isComplete() const override { return complete_; }

 private:
  double totalTime_;
  double currentTime_ = 0;
  int repeatCount_ = 1;
  bool complete_ = false;
  std::function<void()> call_;
};

}  // namespace lumo
