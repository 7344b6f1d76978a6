/*
 * Maps a progress value to an eased one; progress is not clamped, so callers should pass 0 to 1.
 */
#include "platform/display/Transition.hpp"

namespace lumo {

namespace {

double easeIn(double p) { return p * p * p; }

double easeOut(double p) {
  double inv = p - 1;
  return inv * inv * inv + 1;
}

// Overshoots before settling: about 1.1 near p = 0.58, then back to 1.
double easeOutBack(double p) {
  constexpr double s = 1.70158;
  double inv = p - 1;
  return inv * inv * ((s + 1) * inv + s) + 1;
}

}  // namespace

double applyTransition(Transition transition, double p) {
  switch (transition) {
    case Transition::Linear:
      return p;
    case Transition::EaseIn:
      return easeIn(p);
    case Transition::EaseOut:
      return easeOut(p);
    case Transition::EaseInOut:
      // Two half-size curves meet at 0.5: p = 0.25 gives 0.0625, p = 0.75 gives 0.9375.
      return p < 0.5 ? 0.5 * easeIn(p * 2) : 0.5 * easeOut(p * 2 - 1) + 0.5;
    case Transition::EaseOutBack:
      return easeOutBack(p);
  }
  return p;
}

}  // namespace lumo
