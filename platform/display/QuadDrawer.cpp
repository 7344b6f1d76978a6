/*
 * Replays a list of quads as SDL calls: a fill, a texture copy or two triangles, chosen by each
 * quad's kind. Colour, blending and texture modulation are set right before the call that uses
 * them, since SDL keeps them on the renderer or the texture and an earlier quad may have left
 * other values there. Only the clip is carried from one quad to the next, as long as it stays
 * equal.
 */
#include "platform/display/QuadDrawer.hpp"

#include <SDL.h>

#include <cmath>
#include <cstdint>

namespace lumo {

namespace {

// Takes one byte out of 0xAARRGGBB: shift 24 gives alpha, 16 red, 8 green and 0 blue.
Uint8 channel(std::uint32_t argb, int shift) { return static_cast<Uint8>((argb >> shift) & 0xFF); }

SDL_FRect floatRect(const Rectangle& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width), static_cast<float>(r.height)};
}

// Rounds to the nearest whole pixel, halves away from zero: 10.5 becomes 11, where a plain cast
// would give 10.
SDL_Rect wholeRect(const Rectangle& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.width)),
          static_cast<int>(std::lround(r.height))};
}

SDL_BlendMode blendModeOf(const DrawnQuad& quad) { return quad.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE; }

void useTexture(SDL_Texture* texture, const DrawnQuad& quad, std::uint32_t modulation) {
  SDL_SetTextureScaleMode(texture, quad.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, blendModeOf(quad));
  SDL_SetTextureColorMod(texture, channel(modulation, 16), channel(modulation, 8), channel(modulation, 0));
  SDL_SetTextureAlphaMod(texture, channel(modulation, 24));
}

}  // namespace

void QuadDrawer::draw(const std::vector<DrawnQuad>& quads) const {
  const Rectangle* clip = nullptr;
  for (const DrawnQuad& quad : quads) {
    // The first quad sets the clip in any case, because the renderer may still hold one from
    // earlier drawing.
    if (clip == nullptr || *clip != quad.clip) {
      clip = &quad.clip;
      const SDL_Rect whole = wholeRect(*clip);
      SDL_RenderSetClipRect(renderer_, &whole);
    }
    switch (quad.kind) {
      case DrawnQuad::Kind::Fill:
        fill(quad);
        break;
      case DrawnQuad::Kind::Copy:
        copy(quad);
        break;
      case DrawnQuad::Kind::Geometry:
        triangles(quad);
        break;
    }
  }
}

void QuadDrawer::fill(const DrawnQuad& quad) const {
  SDL_SetRenderDrawBlendMode(renderer_, blendModeOf(quad));
  SDL_SetRenderDrawColor(renderer_, channel(quad.argb, 16), channel(quad.argb, 8), channel(quad.argb, 0),
                         channel(quad.argb, 24));
  const SDL_FRect area = floatRect(quad.destination);
  SDL_RenderFillRectF(renderer_, &area);
}

void QuadDrawer::copy(const DrawnQuad& quad) const {
  useTexture(quad.texture, quad, quad.argb);
  // SDL takes the source in whole texels, so fractions are cut off; the target keeps its
  // fractions.
  const SDL_Rect source{static_cast<int>(quad.source.x), static_cast<int>(quad.source.y),
                        static_cast<int>(quad.source.width), static_cast<int>(quad.source.height)};
  const SDL_FRect target = floatRect(quad.destination);
  SDL_RenderCopyF(renderer_, quad.texture, &source, &target);
}

void QuadDrawer::triangles(const DrawnQuad& quad) const {
  const SDL_Color color{channel(quad.argb, 16), channel(quad.argb, 8), channel(quad.argb, 0), channel(quad.argb, 24)};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i)
    vertices[i] = {{static_cast<float>(quad.corners[i].x), static_cast<float>(quad.corners[i].y)},
                   color,
                   {static_cast<float>(quad.uvs[i].x), static_cast<float>(quad.uvs[i].y)}};
  // White at full alpha undoes the modulation a copy may have left on this texture; otherwise it
  // would multiply the vertex colours.
  if (quad.texture)
    useTexture(quad.texture, quad, 0xFFFFFFFF);
  else
    SDL_SetRenderDrawBlendMode(renderer_, blendModeOf(quad));
  // The corners must run in order round the outline, as both triangles share the diagonal from 0
  // to 2.
  const int indices[] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, quad.texture, vertices, 4, indices, 6);
}

}  // namespace lumo
