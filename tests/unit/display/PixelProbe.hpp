/*
 * pixelAt copies one four-byte pixel out as separate channels, and near compares three of them
 * with an expected colour.
 */
#pragma once
// Reads pixels of a rendered ARGB8888 surface for rendering tests.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>

namespace lumo::test {

struct Rgba {
  int r, g, b, a;
};

inline Rgba pixelAt(SDL_Surface* surface, int x, int y) {
  SDL_LockSurface(surface);
  // The pitch is in bytes and may exceed four times the width.
  auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
  std::uint32_t p = 0;
  SDL_memcpy(&p, row + x * 4, 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(p, surface->format, &r, &g, &b, &a);
  SDL_UnlockSurface(surface);
  return {r, g, b, a};
}

// Alpha is ignored, and a difference equal to the tolerance still passes.
inline bool near(Rgba actual, int r, int g, int b, int tolerance = 8) {
  return std::abs(actual.r - r) <= tolerance && std::abs(actual.g - g) <= tolerance &&
         std::abs(actual.b - b) <= tolerance;
}

}  // namespace lumo::test
