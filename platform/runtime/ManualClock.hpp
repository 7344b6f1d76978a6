#pragma once
#include "platform/runtime/Clock.hpp"

namespace lumo {

// A clock that moves only when told to; tests advance it through EventLoop::advance.
class ManualClock : public Clock {
 public:
  double nowMs() const override { return now_; }
  void set(double ms) { now_ = ms; }
  void add(double ms) { now_ += ms; }

 private:
  double now_ = 0;
};

}  // namespace lumo
