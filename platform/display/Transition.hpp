#pragma once

namespace lumo {

// Easing of a tween: maps progress 0..1 to an eased ratio.
enum class Transition { Linear, EaseIn, EaseOut, EaseInOut, EaseOutBack };

double applyTransition(Transition transition, double progress);

}  // namespace lumo
