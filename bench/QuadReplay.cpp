/*
 * Times a replayed frame through the present, since SDL may queue draw calls and rasterise them
 * then.
 */
#include "bench/QuadReplay.hpp"

#include <SDL.h>

namespace lumo::bench {

std::chrono::nanoseconds QuadReplay::draw(const std::vector<DrawnQuad>& quads) const {
  const auto start = std::chrono::steady_clock::now();
  quads_.draw(quads);
  SDL_RenderPresent(renderer_);
  return std::chrono::steady_clock::now() - start;
}

}  // namespace lumo::bench
