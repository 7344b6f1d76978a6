#pragma once
// The plain SDL loop a frame's raster is judged against: it clears the output, draws
// the quads the app's frame drew (the same textures, places, colours, blending, scaling
// and clips) with nothing but SDL calls, and presents, on the same renderer.
#include "platform/display/Painter.hpp"

#include <chrono>
#include <vector>

struct SDL_Renderer;

namespace lumo::bench {

class QuadReplay {
 public:
  explicit QuadReplay(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Draws the quads as one frame; gives the time it took.
  std::chrono::nanoseconds draw(const std::vector<Painter::DrawnQuad>& quads) const;

 private:
  void drawQuad(const Painter::DrawnQuad& quad) const;
  void fill(const Painter::DrawnQuad& quad) const;
  void copy(const Painter::DrawnQuad& quad) const;
  void geometry(const Painter::DrawnQuad& quad) const;

  SDL_Renderer* renderer_;
};

}  // namespace lumo::bench
