#pragma once
#include "platform/display/TouchPhase.hpp"

namespace lumo {

// One raw finger report for Stage::processTouches: id, phase, stage coordinates.
struct TouchInput {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  double x = 0;
  double y = 0;
};

}  // namespace lumo
