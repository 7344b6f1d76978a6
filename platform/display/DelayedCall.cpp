/*
 * Adds up elapsed time and makes a call for each full delay it contains, so one long frame can
 * make several calls.
 */
#include "platform/display/DelayedCall.hpp"

#include <utility>

namespace lumo {

DelayedCall::DelayedCall(double seconds, std::function<void()> call)
    : totalTime_(seconds), call_(std::move(call)) {}

DelayedCall& DelayedCall::setRepeatCount(int count) {
  repeatCount_ = count;
  return *this;
}

void DelayedCall::advanceTime(double seconds) {
  if (complete_) return;
  currentTime_ += seconds;
  while (!complete_ && currentTime_ >= totalTime_) {
    currentTime_ -= totalTime_;
    if (repeatCount_ == 1) complete_ = true;
    if (repeatCount_ > 1) --repeatCount_;
    auto call = call_;  // the call may replace this object's function
    if (call) call();
    // A delay of zero would keep the loop running, so it gets one call per advance.
    if (totalTime_ <= 0) break;
  }
}

}  // namespace lumo
