#pragma once
// One quad of a frame as SDL is asked to draw it: a solid fill, a texture copy, or (when
// turned, skewed or mirrored) two triangles. The painter collects a frame's quads,
// leaves out those that later opaque quads hide, and then draws the rest in order.
#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

#include <cstdint>

struct SDL_Texture;

namespace lumo {

struct DrawnQuad {
  enum class Kind { Fill, Copy, Geometry };
  Kind kind = Kind::Fill;
  SDL_Texture* texture = nullptr;  // Copy, and Geometry with a texture
  Rectangle source;                // pixels of the texture (Copy)
  Rectangle destination;           // output pixels (Fill, Copy; Geometry: its bounds)
  Point corners[4];                // output pixels (Geometry)
  Point uvs[4];                    // 0..1 of the texture (Geometry)
  std::uint32_t argb = 0;          // colour and alpha the quad is modulated with
  bool smoothing = true;
  // Mixed with what lies below; off when the quad is opaque (an opaque colour, or an
  // opaque texture at full alpha), which then replaces every pixel it covers.
  bool blended = true;
  Rectangle clip;                  // output pixels, whole
};

}  // namespace lumo
