#pragma once

namespace lumo {

// Began: finger down; Moved: it moved; Stationary: another finger acted; Ended:
// finger up (or the touch was taken away); Hover: a pointer over the screen without
// a press (desktop mouse).
enum class TouchPhase { Began, Moved, Stationary, Ended, Hover };

}  // namespace lumo
