#pragma once
// A one-shot timer object: start() arms it (again) for its delay, stop() disarms it.
// A repeating behaviour re-arms the timer from its own callback. Destroying the
// Timer cancels it.
#include "platform/runtime/EventLoop.hpp"

#include <functional>

namespace lumo {

class Timer {
 public:
  Timer(EventLoop& loop, double delayMs, std::function<void()> onFire);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void start();
  void stop();
  bool running() const;
  double delayMs() const { return delayMs_; }
  void setDelayMs(double ms) { delayMs_ = ms; }

 private:
  EventLoop& loop_;
  double delayMs_;
  std::function<void()> onFire_;
  EventLoop::Id pending_ = 0;
};

}  // namespace lumo
