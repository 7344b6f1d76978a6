#pragma once
// What a change of the window means for the app's lifecycle (the emulator's window, and
// on Linux phones, whose shells hide an app's window rather than report a background):
// only hiding the window (minimising it) sends the app to the background, and showing
// it again brings it back. Losing or gaining the keyboard focus is no lifecycle change:
// a phone app stays in the foreground while the user types in another window.
#include <cstdint>
#include <optional>

namespace lumo::host {

// true: foreground, false: background, nothing: no change, for an SDL window event id.
std::optional<bool> foregroundAfter(std::uint8_t sdlWindowEvent);

}  // namespace lumo::host
