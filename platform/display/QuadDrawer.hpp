#pragma once
// Hands a frame's quads to an SDL_Renderer in order, each as it was collected: its clip,
// colour, blending, scaling and texture. Nothing is cleared or presented.
#include "platform/display/DrawnQuad.hpp"

#include <vector>

struct SDL_Renderer;

namespace lumo {

class QuadDrawer {
 public:
  explicit QuadDrawer(SDL_Renderer* renderer) : renderer_(renderer) {}

  void draw(const std::vector<DrawnQuad>& quads) const;

 private:
  void fill(const DrawnQuad& quad) const;
  void copy(const DrawnQuad& quad) const;
  // The vertices carry the colour; a texture is not modulated besides.
  void triangles(const DrawnQuad& quad) const;

  SDL_Renderer* renderer_;
};

}  // namespace lumo
