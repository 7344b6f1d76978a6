#include "bench/QuadReplay.hpp"

#include <SDL.h>

#include <cmath>

namespace lumo::bench {

namespace {

Uint8 channel(std::uint32_t argb, int shift) { return static_cast<Uint8>((argb >> shift) & 0xFF); }

SDL_FRect floatRect(const Rectangle& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width), static_cast<float>(r.height)};
}

SDL_Rect wholeRect(const Rectangle& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.width)),
          static_cast<int>(std::lround(r.height))};
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

SDL_BlendMode blendModeOf(const DrawnQuad& quad) { return quad.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE; }

}  // namespace

std::chrono::nanoseconds QuadReplay::draw(const std::vector<DrawnQuad>& quads) const {
  const auto start = std::chrono::steady_clock::now();
  SDL_Rect clip{0, 0, 0, 0};
  for (const DrawnQuad& quad : quads) {
    const SDL_Rect wanted = wholeRect(quad.clip);
    if (!sameRect(wanted, clip)) {
      SDL_RenderSetClipRect(renderer_, &wanted);
      clip = wanted;
    }
    drawQuad(quad);
  }
  SDL_RenderPresent(renderer_);
  return std::chrono::steady_clock::now() - start;
}

void QuadReplay::drawQuad(const DrawnQuad& quad) const {
  switch (quad.kind) {
    case DrawnQuad::Kind::Fill:
      fill(quad);
      break;
    case DrawnQuad::Kind::Copy:
      copy(quad);
      break;
    case DrawnQuad::Kind::Geometry:
      geometry(quad);
      break;
  }
}

void QuadReplay::fill(const DrawnQuad& quad) const {
  SDL_SetRenderDrawBlendMode(renderer_, blendModeOf(quad));
  SDL_SetRenderDrawColor(renderer_, channel(quad.argb, 16), channel(quad.argb, 8), channel(quad.argb, 0),
                         channel(quad.argb, 24));
  const SDL_FRect area = floatRect(quad.destination);
  SDL_RenderFillRectF(renderer_, &area);
}

void QuadReplay::copy(const DrawnQuad& quad) const {
  SDL_SetTextureScaleMode(quad.texture, quad.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(quad.texture, blendModeOf(quad));
  SDL_SetTextureColorMod(quad.texture, channel(quad.argb, 16), channel(quad.argb, 8), channel(quad.argb, 0));
  SDL_SetTextureAlphaMod(quad.texture, channel(quad.argb, 24));
  const SDL_Rect source = wholeRect(quad.source);
  const SDL_FRect target = floatRect(quad.destination);
  SDL_RenderCopyF(renderer_, quad.texture, &source, &target);
}

void QuadReplay::geometry(const DrawnQuad& quad) const {
  const SDL_Color color{channel(quad.argb, 16), channel(quad.argb, 8), channel(quad.argb, 0), channel(quad.argb, 24)};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i)
    vertices[i] = {{static_cast<float>(quad.corners[i].x), static_cast<float>(quad.corners[i].y)},
                   color,
                   {static_cast<float>(quad.uvs[i].x), static_cast<float>(quad.uvs[i].y)}};
  const int indices[] = {0, 1, 2, 0, 2, 3};
  if (quad.texture) {
    SDL_SetTextureScaleMode(quad.texture, quad.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(quad.texture, blendModeOf(quad));
    SDL_SetTextureColorMod(quad.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(quad.texture, 255);
  }
  SDL_SetRenderDrawBlendMode(renderer_, blendModeOf(quad));
  SDL_RenderGeometry(renderer_, quad.texture, vertices, 4, indices, 6);
}

}  // namespace lumo::bench
