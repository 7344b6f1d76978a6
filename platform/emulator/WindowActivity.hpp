#pragma once
// What a change of the emulator window means for the app's lifecycle: only hiding the
// window (minimising it) sends the app to the background, and showing it again brings
// it back. Losing or gaining the keyboard focus is no lifecycle change: a phone app
// stays in the foreground while the developer types in another window.
#include <cstdint>
#include <optional>

namespace lumo::emulator {

// true: foreground, false: background, nothing: no change, for an SDL window event id.
std::optional<bool> foregroundAfter(std::uint8_t sdlWindowEvent);

}  // namespace lumo::emulator
