#pragma once
// How long the event loop's recent turns took: the longest turn that ended within the
// last second, for the statistics display. Keeps only the turns that can still be the
// longest (each later turn at least as long replaces the earlier ones).
#include <deque>

namespace lumo {

class TurnTimes {
 public:
  static constexpr double kWindowMs = 1000;

  // A turn that ended at endMs after lasting lengthMs (times of one clock).
  void add(double endMs, double lengthMs);
  // The longest turn that ended in (nowMs - kWindowMs, nowMs]; 0 when none did.
  double longestMs(double nowMs) const;

 private:
  struct Turn {
    double endMs;
    double lengthMs;
  };
  // Ends rising, lengths falling.
  std::deque<Turn> candidates_;
};

}  // namespace lumo
