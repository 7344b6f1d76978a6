#include "platform/runtime/Timer.hpp"

namespace lumo {

Timer::Timer(EventLoop& loop, double delayMs, std::function<void()> onFire)
    : loop_(loop), delayMs_(delayMs), onFire_(std::move(onFire)) {}

Timer::~Timer() { stop(); }

void Timer::start() {
  stop();
  pending_ = loop_.callLater(delayMs_, [this] {
    pending_ = 0;
    // A copy: the callback may destroy this Timer (its owner closing) while it runs.
    std::function<void()> fire = onFire_;
    fire();
  });
}

void Timer::stop() {
  if (pending_ == 0) return;
  loop_.cancel(pending_);
  pending_ = 0;
}

bool Timer::running() const { return pending_ != 0 && loop_.isPending(pending_); }

}  // namespace lumo
