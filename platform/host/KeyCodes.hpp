#pragma once
// The key codes the app receives for desktop keys: letters as upper-case ASCII
// (A = 65 ... Z = 90), digits as ASCII, space 32, and the usual control keys; a phone's
// back key is Escape (27).
#include <string>
#include <string_view>

namespace lumo::host {

// The app's key code for an SDL key code, or -1 for a key the phone has no code for.
int appKeyCode(int sdlKeyCode);

// The app's key code for a key named in a script ("backspace", "tab", "enter", "escape",
// "space", "left", "up", "right", "down", "delete"), or -1 for another name.
int keyCodeNamed(std::string_view name);
// The names keyCodeNamed knows, comma-separated.
std::string keyNames();

}  // namespace lumo::host
