/*
 * Translates SDL key codes and script key names into the app's key codes through two separate
 * tables. A control key that scripts should also press needs an entry in both, with the same code.
 */
#include "platform/host/KeyCodes.hpp"

#include <SDL_keycode.h>

#include <map>

namespace lumo::host {

namespace {

const std::map<int, int>& controlKeys() {
  static const std::map<int, int> codes{
      {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},   {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},
      {SDLK_AC_BACK, 27},  // a phone's back key
      {SDLK_LEFT, 37},     {SDLK_UP, 38},   {SDLK_RIGHT, 39},  {SDLK_DOWN, 40},     {SDLK_DELETE, 46},
  };
  return codes;
}

// The transparent std::less<> lets find take a string_view without building a string.
const std::map<std::string, int, std::less<>>& namedKeys() {
  static const std::map<std::string, int, std::less<>> codes{
      {"backspace", 8}, {"tab", 9},   {"enter", 13}, {"escape", 27}, {"space", 32},
      {"left", 37},     {"up", 38},   {"right", 39}, {"down", 40},   {"delete", 46},
  };
  return codes;
}

}  // namespace

int keyCodeNamed(std::string_view name) {
  const auto key = namedKeys().find(name);
  return key == namedKeys().end() ? -1 : key->second;
}

std::string keyNames() {
  std::string names;
  // The map is sorted, so the names come out alphabetically: "backspace, delete, down, ...".
  for (const auto& [name, code] : namedKeys()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

int appKeyCode(int sdlKeyCode) {
  // SDL's letter codes run in sequence, so SDLK_c is 2 past SDLK_a and gives 65 + 2 = 67.
  if (sdlKeyCode >= SDLK_a && sdlKeyCode <= SDLK_z) return 'A' + (sdlKeyCode - SDLK_a);
  if (sdlKeyCode >= SDLK_0 && sdlKeyCode <= SDLK_9) return '0' + (sdlKeyCode - SDLK_0);
  if (sdlKeyCode == SDLK_SPACE) return 32;
  const auto control = controlKeys().find(sdlKeyCode);
  return control == controlKeys().end() ? -1 : control->second;
}

}  // namespace lumo::host
