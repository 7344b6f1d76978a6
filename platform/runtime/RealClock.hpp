#pragma once
#include "platform/runtime/Clock.hpp"

#include <chrono>

namespace lumo {

// Steady wall time since construction.
class RealClock : public Clock {
 public:
  RealClock();
  double nowMs() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace lumo
