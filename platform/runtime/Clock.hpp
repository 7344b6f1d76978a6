#pragma once
// Milliseconds on a monotonic time line; every delay of the app goes through a Clock.
namespace lumo {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double nowMs() const = 0;
};

}  // namespace lumo
