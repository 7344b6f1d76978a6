/*
 * Sorts SDL window event ids into background, foreground or no change; ids outside the four named
 * ones, focus events included, give nothing.
 */
#include "platform/host/WindowActivity.hpp"

#include <SDL_video.h>

namespace lumo::host {

std::optional<bool> foregroundAfter(std::uint8_t sdlWindowEvent) {
  switch (sdlWindowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      return false;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      return true;
    default:
      return std::nullopt;
  }
}

}  // namespace lumo::host
