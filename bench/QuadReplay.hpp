#pragma once
// A plain SDL loop that draws given quads as one frame (the same textures, places,
// colours, blending, scaling and clips, with the SDL calls the painter makes for them)
// and presents, on the same renderer. The quads cover the output (the app's frame begins
// with the stage's background), so nothing is cleared first.
#include "platform/display/DrawnQuad.hpp"
#include "platform/display/QuadDrawer.hpp"

#include <chrono>
#include <vector>

struct SDL_Renderer;

namespace lumo::bench {

class QuadReplay {
 public:
  explicit QuadReplay(SDL_Renderer* renderer) : renderer_(renderer), quads_(renderer) {}

  // Draws the quads as one frame; gives the time it took.
  std::chrono::nanoseconds draw(const std::vector<DrawnQuad>& quads) const;

 private:
  SDL_Renderer* renderer_;
  QuadDrawer quads_;
};

}  // namespace lumo::bench
