/*
 * Turns a colour and a caption into JPEG bytes held in a string. An RGB surface is filled with the
 * colour, a lighter or darker band is laid across its middle, the caption is drawn centred on it,
 * and the encoder writes through an in-memory stream. Opened fonts are kept per point size in
 * fonts_ and shared by later calls without a lock, so calls on one object must not overlap.
 */
#include "server/PictureRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace lumo::shop {

namespace {

constexpr int kJpegQuality = 88;

struct Rgb {
  Uint8 r, g, b;
};

// Anything but seven characters starting with # gives mid-grey. The shifts put each channel in the
// low byte, which the cast keeps: #B5475E becomes 181, 71, 94.
Rgb parseColor(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') return {128, 128, 128};
  const long value = std::strtol(hex.c_str() + 1, nullptr, 16);
  return {static_cast<Uint8>(value >> 16), static_cast<Uint8>(value >> 8), static_cast<Uint8>(value)};
}

// Weighted brightness from 0 to 255. #F2F2F2 gives 242 and counts as light; #D32F2F gives about 96
// and counts as dark.
bool isLight(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b > 150; }

Rgb mix(Rgb a, Rgb b, double share) {
  auto channel = [share](Uint8 x, Uint8 y) {
    return static_cast<Uint8>(x + (y - x) * share);
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// An SDL write stream that appends to a string.
SDL_RWops* stringWriter(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) throw std::runtime_error("out of memory");
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  // Reports the end of the string whatever position is asked for, since write can only append.
  rw->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  // Frees the stream object alone; the string belongs to the caller and must outlive the stream.
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  rw->type = SDL_RWOPS_UNKNOWN;
  return rw;
}

void fill(SDL_Surface* surface, const SDL_Rect* area, Rgb c) {
  SDL_FillRect(surface, area, SDL_MapRGB(surface->format, c.r, c.g, c.b));
}

}  // namespace

PictureRenderer::PictureRenderer(std::string fontPath) : fontPath_(std::move(fontPath)) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("text rendering: ") + TTF_GetError());
  IMG_Init(IMG_INIT_JPG);
}

PictureRenderer::~PictureRenderer() {
  // Fonts have to be closed while the TTF library is still running.
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  IMG_Quit();
  TTF_Quit();
}

_TTF_Font* PictureRenderer::font(int pointSize) {
  // A failed open leaves a null slot behind, so the next call for this size tries again.
  auto& slot = fonts_[pointSize];
  if (!slot) {
    slot = TTF_OpenFont(fontPath_.c_str(), pointSize);
    if (!slot) throw std::runtime_error("cannot open font " + fontPath_ + ": " + TTF_GetError());
    TTF_SetFontWrappedAlign(slot, TTF_WRAPPED_ALIGN_CENTER);
  }
  return slot;
}

std::string PictureRenderer::jpeg(const Picture& picture) {
  Surface canvas(SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 24, SDL_PIXELFORMAT_RGB24),
                 SDL_FreeSurface);
  if (!canvas) throw std::runtime_error(std::string("picture surface: ") + SDL_GetError());
  const Rgb base = parseColor(picture.color);
  const bool light = isLight(base);
  const Rgb ink = light ? Rgb{30, 30, 30} : Rgb{250, 250, 250};
  fill(canvas.get(), nullptr, base);
  // A softer band behind the caption keeps it readable on every colour.
  const int bandHeight = picture.height / 3;
  const SDL_Rect band{0, (picture.height - bandHeight) / 2, picture.width, bandHeight};
  fill(canvas.get(), &band, mix(base, light ? Rgb{255, 255, 255} : Rgb{0, 0, 0}, 0.25));

  // A 320 by 320 picture gets min(26, 64) = 26 points; very small ones stop at 10.
  const int pointSize = std::max(10, std::min(picture.width / 12, picture.height / 5));
  const int wrapWidth = picture.width * 9 / 10;
  Surface text(TTF_RenderUTF8_Blended_Wrapped(font(pointSize), picture.caption.c_str(),
                                              SDL_Color{ink.r, ink.g, ink.b, 255},
                                              static_cast<Uint32>(wrapWidth)),
               SDL_FreeSurface);
  // Without a text surface the picture is still encoded, showing the band alone.
  if (text) {
    SDL_Rect where{(picture.width - text->w) / 2, (picture.height - text->h) / 2, text->w, text->h};
    SDL_BlitSurface(text.get(), nullptr, canvas.get(), &where);
  }
  std::string bytes;
  SDL_RWops* out = stringWriter(bytes);
  // The 0 leaves the stream open, so the close below is its one release, done before the result is
  // checked.
  const int result = IMG_SaveJPG_RW(canvas.get(), out, 0, kJpegQuality);
  SDL_RWclose(out);
  if (result != 0 || bytes.empty()) throw std::runtime_error(std::string("jpeg encoding: ") + IMG_GetError());
  return bytes;
}

}  // namespace lumo::shop
