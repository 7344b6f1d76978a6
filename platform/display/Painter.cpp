#include "platform/display/Painter.hpp"

#include "platform/display/DisplayObject.hpp"
#include "platform/display/FragmentFilter.hpp"
#include "platform/display/Texture.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

std::uint32_t multiplyRgb(std::uint32_t first, std::uint32_t second) {
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    std::uint32_t a = (first >> shift) & 0xFF, b = (second >> shift) & 0xFF;
    result |= ((a * b + 127) / 255) << shift;
  }
  return result;
}

Uint8 channel(std::uint32_t argb, int shift) { return static_cast<Uint8>((argb >> shift) & 0xFF); }

bool isAxisAligned(const Matrix& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

// The rectangle grown outward to whole pixels.
Rectangle wholePixels(const Rectangle& r) {
  double left = std::floor(r.left()), top = std::floor(r.top());
  return {left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top};
}

// The rectangle with its edges moved to the nearest whole pixels.
Rectangle roundedPixels(const Rectangle& r) {
  double left = std::round(r.left()), top = std::round(r.top());
  return {left, top, std::round(r.right()) - left, std::round(r.bottom()) - top};
}

// The clip in force as SDL takes it: whole pixels, at least one wide and high.
SDL_Rect sdlClip(const Rectangle& c) {
  auto x0 = static_cast<int>(std::lround(c.left())), y0 = static_cast<int>(std::lround(c.top()));
  auto x1 = static_cast<int>(std::lround(c.right())), y1 = static_cast<int>(std::lround(c.bottom()));
  return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

Rectangle rectangleOf(const SDL_Rect& r) {
  return {static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.w), static_cast<double>(r.h)};
}

Rectangle boundsOf(const SDL_Vertex (&vertices)[4]) {
  float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
  for (const SDL_Vertex& v : vertices) {
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  return {left, top, static_cast<double>(right) - left, static_cast<double>(bottom) - top};
}

void unpremultiply(SDL_Surface* picture) {
  for (int y = 0; y < picture->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < picture->w; ++x) {
      Uint32 p = row[x];
      Uint32 a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
  }
}

}  // namespace

void Painter::Trace::clear() {
  sdlTime = std::chrono::nanoseconds{0};
  quads.clear();
}

Painter::Painter(SDL_Renderer* renderer, Trace* trace) : renderer_(renderer), trace_(trace) {}

void Painter::record(DrawnQuad quad) {
  if (!trace_ || offscreen_) return;
  quad.clip = rectangleOf(sdlClip(clips_.back()));
  trace_->quads.push_back(quad);
}

void Painter::begin(const Matrix& base, const Rectangle& clipPixels) {
  state_ = {base, 1, 0xFFFFFF};
  clips_.assign(1, clipPixels);
  drawCount_ = 0;
  applyClip();
}

void Painter::setBase(const Matrix& base) { state_ = {base, 1, 0xFFFFFF}; }

bool Painter::clippedOut() const { return clips_.back().isEmpty(); }

std::uint32_t Painter::currentColor(std::uint32_t rgb, double alpha) const {
  auto a = static_cast<std::uint32_t>(std::lround(std::clamp(alpha * state_.alpha, 0.0, 1.0) * 255));
  return (a << 24) | multiplyRgb(rgb, state_.tint);
}

void Painter::drawObject(DisplayObject& object) {
  if (!object.visible() || object.alpha() <= 0 || clippedOut()) return;
  State saved = state_;
  state_.matrix = state_.matrix * object.transformationMatrix();
  state_.alpha *= object.alpha();
  state_.tint = multiplyRgb(state_.tint, object.color());
  // Objects wholly outside the clip are skipped (their textures stay unloaded).
  bool outside = !object.filter() &&
                 !state_.matrix.transformBounds(object.localBounds()).intersects(clips_.back());
  if (outside) {
    state_ = saved;
    return;
  }
  if (object.filter()) {
    drawFiltered(object);
  } else {
    object.render(*this);
  }
  state_ = saved;
}

void Painter::fillRect(const Rectangle& rect, std::uint32_t rgb, double alpha) {
  std::uint32_t argb = currentColor(rgb, alpha);
  if ((argb >> 24) == 0 || rect.isEmpty() || clippedOut()) return;
  if (isAxisAligned(state_.matrix)) {
    Rectangle out = state_.matrix.transformBounds(rect);
    SDL_FRect area{static_cast<float>(out.x), static_cast<float>(out.y), static_cast<float>(out.width),
                   static_cast<float>(out.height)};
    {
      Trace::Span inSdl(trace_);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, channel(argb, 16), channel(argb, 8), channel(argb, 0), channel(argb, 24));
      SDL_RenderFillRectF(renderer_, &area);
    }
    if (trace_) {
      DrawnQuad quad;
      quad.destination = {area.x, area.y, area.w, area.h};
      quad.argb = argb;
      record(quad);
    }
  } else {
    drawGeometry(rect, argb, nullptr, {}, false);
  }
  ++drawCount_;
}

void Painter::drawTexture(Texture& texture, const Rectangle& destination, bool smoothing, bool snap) {
  std::uint32_t argb = currentColor(0xFFFFFF, 1);
  if ((argb >> 24) == 0 || destination.isEmpty() || clippedOut()) return;
  SDL_Texture* gpu = nullptr;
  {
    Trace::Span inSdl(trace_);
    gpu = texture.textureFor(renderer_);
    if (gpu) SDL_SetTextureScaleMode(gpu, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  if (!gpu) return;
  Rectangle region = texture.pixelRegion();
  if (isAxisAligned(state_.matrix)) {
    SDL_Rect source{static_cast<int>(std::lround(region.x)), static_cast<int>(std::lround(region.y)),
                    static_cast<int>(std::lround(region.width)), static_cast<int>(std::lround(region.height))};
    Rectangle out = state_.matrix.transformBounds(destination);
    if (snap) out = roundedPixels(out);
    SDL_FRect target{static_cast<float>(out.x), static_cast<float>(out.y), static_cast<float>(out.width),
                     static_cast<float>(out.height)};
    {
      Trace::Span inSdl(trace_);
      SDL_SetTextureColorMod(gpu, channel(argb, 16), channel(argb, 8), channel(argb, 0));
      SDL_SetTextureAlphaMod(gpu, channel(argb, 24));
      SDL_RenderCopyF(renderer_, gpu, &source, &target);
    }
    if (trace_) {
      DrawnQuad quad;
      quad.kind = DrawnQuad::Kind::Copy;
      quad.texture = gpu;
      quad.source = rectangleOf(source);
      quad.destination = {target.x, target.y, target.w, target.h};
      quad.argb = argb;
      quad.smoothing = smoothing;
      record(quad);
    }
  } else {
    int w = 1, h = 1;
    {
      Trace::Span inSdl(trace_);
      SDL_QueryTexture(gpu, nullptr, nullptr, &w, &h);
      SDL_SetTextureColorMod(gpu, 255, 255, 255);
      SDL_SetTextureAlphaMod(gpu, 255);
    }
    drawGeometry(destination, argb, gpu, {region.x / w, region.y / h, region.width / w, region.height / h},
                 smoothing);
  }
  ++drawCount_;
}

void Painter::drawGeometry(const Rectangle& rect, std::uint32_t argb, SDL_Texture* texture,
                           const Rectangle& uv, bool smoothing) {
  SDL_Color color{channel(argb, 16), channel(argb, 8), channel(argb, 0), channel(argb, 24)};
  const Point corners[] = {{rect.left(), rect.top()}, {rect.right(), rect.top()},
                           {rect.right(), rect.bottom()}, {rect.left(), rect.bottom()}};
  const Point uvs[] = {{uv.left(), uv.top()}, {uv.right(), uv.top()},
                       {uv.right(), uv.bottom()}, {uv.left(), uv.bottom()}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    Point p = state_.matrix.transform(corners[i]);
    vertices[i] = {{static_cast<float>(p.x), static_cast<float>(p.y)},
                   color,
                   {static_cast<float>(uvs[i].x), static_cast<float>(uvs[i].y)}};
  }
  const int indices[] = {0, 1, 2, 0, 2, 3};
  {
    Trace::Span inSdl(trace_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
  }
  if (!trace_) return;
  DrawnQuad quad;
  quad.kind = DrawnQuad::Kind::Geometry;
  quad.texture = texture;
  quad.destination = boundsOf(vertices);
  quad.argb = argb;
  quad.smoothing = smoothing;
  for (int i = 0; i < 4; ++i) {
    quad.corners[i] = {vertices[i].position.x, vertices[i].position.y};
    quad.uvs[i] = {vertices[i].tex_coord.x, vertices[i].tex_coord.y};
  }
  record(quad);
}

void Painter::pushClip(const Rectangle& local) {
  Rectangle out = state_.matrix.transformBounds(local).intersection(clips_.back());
  clips_.push_back(out);
  applyClip();
}

void Painter::popClip() {
  if (clips_.size() > 1) clips_.pop_back();
  applyClip();
}

void Painter::applyClip() {
  const Rectangle& c = clips_.back();
  if (c.isEmpty()) return;  // nothing is drawn at all while the clip is empty
  SDL_Rect rect = sdlClip(c);
  Trace::Span inSdl(trace_);
  SDL_RenderSetClipRect(renderer_, &rect);
}

double Painter::pixelScale() const {
  const Matrix& m = state_.matrix;
  return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

void Painter::drawFiltered(DisplayObject& object) {
  const FragmentFilter& filter = *object.filter();
  double pad = filter.padding();
  Rectangle local = object.localBounds();
  Rectangle padded{local.x - pad, local.y - pad, local.width + 2 * pad, local.height + 2 * pad};
  // Only what can show matters: the visible clip plus the filter's reach into it.
  double reach = pad * pixelScale();
  const Rectangle& clip = clips_.back();
  Rectangle visible{clip.x - reach, clip.y - reach, clip.width + 2 * reach, clip.height + 2 * reach};
  Rectangle area = wholePixels(state_.matrix.transformBounds(padded).intersection(visible));
  if (area.isEmpty()) return;

  FragmentFilter::Cache& cache = filter.cache();
  bool reusable = cache.picture && !cache.picture->isDisposed() && cache.object == &object &&
                  cache.revision == object.revision() && cache.matrix == state_.matrix && cache.area == area &&
                  cache.tint == state_.tint && cache.parameters == filter.parameters();
  if (!reusable) {
    double resolution = std::clamp(filter.resolution(), 0.05, 1.0);
    SDL_Surface* picture = renderOffscreen(object, area, resolution);
    if (!picture) {
      object.render(*this);
      return;
    }
    filter.process(picture, pixelScale() * resolution);
    unpremultiply(picture);
    cache = {&object, object.revision(), state_.matrix, area, state_.tint, filter.parameters(),
             Texture::fromSurface(picture)};
    if (!cache.picture) return;
  }
  State saved = state_;
  state_.matrix = Matrix::identity();
  state_.tint = 0xFFFFFF;
  drawTexture(*cache.picture, area, true);
  state_ = saved;
}

SDL_Surface* Painter::renderOffscreen(DisplayObject& object, const Rectangle& area, double resolution) {
  int w = std::max(1, static_cast<int>(std::ceil(area.width * resolution)));
  int h = std::max(1, static_cast<int>(std::ceil(area.height * resolution)));
  SDL_Texture* target = nullptr;
  SDL_Texture* previous = nullptr;
  {
    Trace::Span inSdl(trace_);
    target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
  }

  State saved = state_;
  std::vector<Rectangle> savedClips = clips_;
  state_.matrix = Matrix::scaling(resolution, resolution) * Matrix::translation(-area.x, -area.y) * state_.matrix;
  state_.alpha = 1;
  clips_.assign(1, Rectangle{0, 0, static_cast<double>(w), static_cast<double>(h)});
  applyClip();
  offscreen_ = true;
  object.render(*this);
  offscreen_ = false;

  SDL_Surface* picture = nullptr;
  {
    Trace::Span inSdl(trace_);
    picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (picture) SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels, picture->pitch);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_DestroyTexture(target);
  }
  state_ = saved;
  clips_ = savedClips;
  applyClip();
  return picture;
}

}  // namespace lumo
