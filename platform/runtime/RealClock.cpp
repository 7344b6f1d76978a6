/*
 * Counts steady time from a start point taken at construction, in fractional milliseconds.
 */
#include "platform/runtime/RealClock.hpp"

namespace lumo {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::nowMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace lumo
