#pragma once
// The key codes the app receives for desktop keys: letters as upper-case ASCII
// (A = 65 ... Z = 90), digits as ASCII, space 32, and the usual control keys.
namespace lumo::emulator {

// The app's key code for an SDL key code, or -1 for a key the phone has no code for.
int appKeyCode(int sdlKeyCode);

}  // namespace lumo::emulator
