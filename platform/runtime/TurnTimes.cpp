/*
 * Keeps a queue of turns whose lengths fall from front to back, so the first entry still inside
 * the window is the longest recent turn.
 */
#include "platform/runtime/TurnTimes.hpp"

namespace lumo {

void TurnTimes::add(double endMs, double lengthMs) {
  while (!candidates_.empty() && candidates_.back().lengthMs <= lengthMs) candidates_.pop_back();
  // Pushed before the expiry loop, which therefore has an entry to stop at. With lengths 9, 5, 3
  // queued, a turn of 5 leaves 9, 5.
  candidates_.push_back({endMs, lengthMs});
  while (candidates_.front().endMs <= endMs - kWindowMs) candidates_.pop_front();
}

double TurnTimes::longestMs(double nowMs) const {
  for (const Turn& turn : candidates_)
    if (turn.endMs > nowMs - kWindowMs) return turn.lengthMs;
  return 0;
}

}  // namespace lumo
