/*
 * Records a frame as quads in output pixels and draws them together at the end. begin() must come
 * first, since the drawing calls read the top of the clip stack; drawObject() then combines each
 * object's matrix, alpha and tint with the current state, and fillRect() and drawTexture() add
 * quads under it. finish() drops hidden quads if culling is on and passes the rest to SDL. A
 * filtered object is rendered offscreen at once, and its picture joins the waiting frame as one
 * more quad.
 */
#include "platform/display/Painter.hpp"

#include "platform/display/DisplayObject.hpp"
#include "platform/display/FragmentFilter.hpp"
#include "platform/display/OcclusionCuller.hpp"
#include "platform/display/QuadDrawer.hpp"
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
    // Adding 127 rounds to nearest: 0x80 times 0x80 gives (16384 + 127) / 255 = 64. White leaves
    // the other colour unchanged.
    result |= ((a * b + 127) / 255) << shift;
  }
  return result;
}

// Mirrored and turned matrices fail this test and are drawn as geometry, because a plain
// destination rectangle can't express them.
bool isAxisAligned(const Matrix& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

// The rectangle grown outward to whole pixels.
Rectangle wholePixels(const Rectangle& r) {
  double left = std::floor(r.left()), top = std::floor(r.top());
  return {left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top};
}

// The rectangle with its edges moved to the nearest whole pixels.
Rectangle roundedPixels(const Rectangle& r) {
  // The size comes from the rounded edges, so neighbours that share an edge still meet: 0.4 to
  // 10.7 becomes 0 to 11, although the width 10.3 alone would round to 10.
  double left = std::round(r.left()), top = std::round(r.top());
  return {left, top, std::round(r.right()) - left, std::round(r.bottom()) - top};
}

// The clip in force as SDL takes it: whole pixels, at least one wide and high.
SDL_Rect sdlClip(const Rectangle& c) {
  auto x0 = static_cast<int>(std::lround(c.left())), y0 = static_cast<int>(std::lround(c.top()));
  auto x1 = static_cast<int>(std::lround(c.right())), y1 = static_cast<int>(std::lround(c.bottom()));
  // A clip from 3.2 to 3.4 rounds to no width and is widened to one pixel. Empty clips don't get
  // this far, as fillRect() and drawTexture() test clippedOut() first.
  return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

Rectangle rectangleOf(const SDL_Rect& r) {
  return {static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.w), static_cast<double>(r.h)};
}

bool isVisible(std::uint32_t argb) { return (argb >> 24) != 0; }
bool isOpaque(std::uint32_t argb) { return (argb >> 24) == 0xFF; }

// Coordinates as SDL takes them (floats), so that what the frame keeps is what is drawn.
double asSdlTakesIt(double value) { return static_cast<float>(value); }
Point asSdlTakesIt(Point p) { return {asSdlTakesIt(p.x), asSdlTakesIt(p.y)}; }
Rectangle asSdlTakesIt(const Rectangle& r) {
  return {asSdlTakesIt(r.x), asSdlTakesIt(r.y), asSdlTakesIt(r.width), asSdlTakesIt(r.height)};
}

// Divides the colours by alpha, since the filtered picture is premultiplied but is drawn again
// with ordinary alpha blending. With alpha 128, a channel of 64 becomes (64 * 255 + 64) / 128 =
// 128.
void unpremultiply(SDL_Surface* picture) {
  for (int y = 0; y < picture->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < picture->w; ++x) {
      Uint32 p = row[x];
      Uint32 a = p >> 24;
      // Alpha 0 would divide by zero, and alpha 255 would change nothing.
      if (a == 0 || a == 255) continue;
      // The limit keeps a channel larger than its alpha from spilling into the next byte.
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

void Painter::begin(const Matrix& base, const Rectangle& clipPixels) {
  state_ = {base, 1, 0xFFFFFF};
  // popClip() leaves this first entry in place, so the stack has a top for the whole frame.
  clips_.assign(1, clipPixels);
  frame_.clear();
  drawCount_ = 0;
}

// Alpha and tint start afresh too, while the clips and the quads recorded so far stay.
void Painter::setBase(const Matrix& base) { state_ = {base, 1, 0xFFFFFF}; }

bool Painter::clippedOut() const { return clips_.back().isEmpty(); }

std::uint32_t Painter::currentColor(std::uint32_t rgb, double alpha) const {
  // Clamping keeps alpha within its byte; 0.5 under a parent at 0.5 gives 0.25 * 255 = 63.75, so
  // 64.
  auto a = static_cast<std::uint32_t>(std::lround(std::clamp(alpha * state_.alpha, 0.0, 1.0) * 255));
  return (a << 24) | multiplyRgb(rgb, state_.tint);
}

void Painter::add(DrawnQuad quad) {
  // The clip is stored with the quad because the stack will have changed by the time finish()
  // draws it.
  quad.clip = rectangleOf(sdlClip(clips_.back()));
  frame_.push_back(quad);
}

void Painter::drawObject(DisplayObject& object) {
  if (!object.visible() || object.alpha() <= 0 || clippedOut()) return;
  State saved = state_;
  // The object's matrix stands on the right, so it applies before those of its ancestors.
  state_.matrix = state_.matrix * object.transformationMatrix();
  state_.alpha *= object.alpha();
  state_.tint = multiplyRgb(state_.tint, object.color());
  // Objects wholly outside the clip are skipped (their textures stay unloaded).
  bool outside = !object.filter() &&
                 !state_.matrix.transformBounds(object.localBounds()).intersects(clips_.back());
  // An object with a filter isn't skipped here, as its padding may show when its bounds do not;
  // drawFiltered() makes its own test.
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
  if (!isVisible(argb) || rect.isEmpty() || clippedOut()) return;
  if (!isAxisAligned(state_.matrix)) {
    addGeometry(rect, argb, nullptr, {}, false, !isOpaque(argb));
    return;
  }
  DrawnQuad quad;
  quad.destination = asSdlTakesIt(state_.matrix.transformBounds(rect));
  quad.argb = argb;
  // Opaque fills go unblended, which lets the culler use them to hide quads below.
  quad.blended = !isOpaque(argb);
  add(quad);
}

void Painter::drawTexture(Texture& texture, const Rectangle& destination, bool smoothing, bool snap) {
  std::uint32_t argb = currentColor(0xFFFFFF, 1);
  if (!isVisible(argb) || destination.isEmpty() || clippedOut()) return;
  SDL_Texture* gpu = nullptr;
  {
    Trace::Span inSdl(trace_);
    gpu = texture.textureFor(renderer_);
  }
  if (!gpu) return;
  const bool blended = !isOpaque(argb) || !texture.isOpaque();
  Rectangle region = texture.pixelRegion();
  if (!isAxisAligned(state_.matrix)) {
    // The defaults of 1 keep the divisions below defined if the query fails.
    int w = 1, h = 1;
    {
      Trace::Span inSdl(trace_);
      SDL_QueryTexture(gpu, nullptr, nullptr, &w, &h);
    }
    // Geometry takes texture coordinates as fractions: a region starting at pixel 32 of a texture
    // 128 wide starts at 0.25.
    addGeometry(destination, argb, gpu, {region.x / w, region.y / h, region.width / w, region.height / h},
                smoothing, blended);
    return;
  }
  SDL_Rect source{static_cast<int>(std::lround(region.x)), static_cast<int>(std::lround(region.y)),
                  static_cast<int>(std::lround(region.width)), static_cast<int>(std::lround(region.height))};
  Rectangle out = state_.matrix.transformBounds(destination);
  // Snapping happens only on this path; turned images have returned above.
  if (snap) out = roundedPixels(out);
  DrawnQuad quad;
  quad.kind = DrawnQuad::Kind::Copy;
  quad.texture = gpu;
  quad.source = rectangleOf(source);
  quad.destination = asSdlTakesIt(out);
  quad.argb = argb;
  quad.smoothing = smoothing;
  quad.blended = blended;
  add(quad);
}

void Painter::addGeometry(const Rectangle& rect, std::uint32_t argb, SDL_Texture* texture, const Rectangle& uv,
                          bool smoothing, bool blended) {
  const Point corners[] = {{rect.left(), rect.top()}, {rect.right(), rect.top()},
                           {rect.right(), rect.bottom()}, {rect.left(), rect.bottom()}};
  // Same order as the corners, clockwise from the top left, since the loop pairs them by index.
  const Point uvs[] = {{uv.left(), uv.top()}, {uv.right(), uv.top()},
                       {uv.right(), uv.bottom()}, {uv.left(), uv.bottom()}};
  DrawnQuad quad;
  quad.kind = DrawnQuad::Kind::Geometry;
  quad.texture = texture;
  quad.argb = argb;
  quad.smoothing = smoothing;
  quad.blended = blended;
  for (int i = 0; i < 4; ++i) {
    quad.corners[i] = asSdlTakesIt(state_.matrix.transform(corners[i]));
    quad.uvs[i] = asSdlTakesIt(uvs[i]);
  }
  // The bounding box tells the culler which pixels the turned quad may touch.
  quad.destination = Rectangle::around(quad.corners);
  add(quad);
}

void Painter::finish() {
  std::vector<DrawnQuad> quads;
  // Taking the quads out leaves frame_ empty, ready for further recording.
  quads.swap(frame_);
  if (cullsHidden_) quads = OcclusionCuller::visibleQuads(quads);
  draw(quads);
  // The trace gets the quads left after culling; offscreen ones stay out because they are not in
  // output coordinates.
  if (trace_ && !offscreen_) trace_->quads.insert(trace_->quads.end(), quads.begin(), quads.end());
}

void Painter::draw(const std::vector<DrawnQuad>& quads) {
  Trace::Span inSdl(trace_);
  QuadDrawer(renderer_).draw(quads);
  drawCount_ += static_cast<int>(quads.size());
}

void Painter::pushClip(const Rectangle& local) {
  // Intersecting with the clip below means a nested clip can only shrink the area. A turned clip
  // acts as its axis-aligned bounds.
  clips_.push_back(state_.matrix.transformBounds(local).intersection(clips_.back()));
}

void Painter::popClip() {
  if (clips_.size() > 1) clips_.pop_back();
}

double Painter::pixelScale() const {
  const Matrix& m = state_.matrix;
  // The longer transformed axis counts: scaling by 2 and 3 gives 3, and rotation changes nothing.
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
  // Pixels just outside the clip can still be spread into it by the filter, so the clip grows by
  // the padding in output pixels.
  Rectangle visible{clip.x - reach, clip.y - reach, clip.width + 2 * reach, clip.height + 2 * reach};
  Rectangle area = wholePixels(state_.matrix.transformBounds(padded).intersection(visible));
  if (area.isEmpty()) return;

  FragmentFilter::Cache& cache = filter.cache();
  // The tint is part of the key because it is drawn into the picture; alpha is not, since it is
  // applied when the picture is drawn, so a fade reuses the cache. A filter holds one entry, so
  // two objects sharing it replace each other's picture.
  bool reusable = cache.picture && !cache.picture->isDisposed() && cache.object == &object &&
                  cache.revision == object.revision() && cache.matrix == state_.matrix && cache.area == area &&
                  cache.tint == state_.tint && cache.parameters == filter.parameters();
  if (!reusable) {
    double resolution = std::clamp(filter.resolution(), 0.05, 1.0);
    SDL_Surface* picture = renderOffscreen(object, area, resolution);
    // Without an offscreen picture the object is drawn unfiltered.
    if (!picture) {
      object.render(*this);
      return;
    }
    // At 2 output pixels per point and resolution 0.5, the filter is told 2 * 0.5 = 1 pixel per
    // point.
    filter.process(picture, pixelScale() * resolution);
    unpremultiply(picture);
    cache = {&object, object.revision(), state_.matrix, area, state_.tint, filter.parameters(),
             Texture::fromSurface(picture)};
    // A cache without a picture isn't reusable, so the next draw tries again.
    if (!cache.picture) return;
  }
  State saved = state_;
  // The area is already in output pixels and the tint already in the picture; applying either
  // again would double it. Alpha stays in force.
  state_.matrix = Matrix::identity();
  state_.tint = 0xFFFFFF;
  drawTexture(*cache.picture, area, true);
  state_ = saved;
}

SDL_Surface* Painter::renderOffscreen(DisplayObject& object, const Rectangle& area, double resolution) {
  // Rounding up keeps the last partial pixel: 101 output pixels at resolution 0.5 need 51.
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

  // The quads of the frame around it wait until it is done.
  State saved = state_;
  std::vector<Rectangle> savedClips = clips_;
  std::vector<DrawnQuad> savedFrame;
  savedFrame.swap(frame_);
  const bool savedOffscreen = offscreen_;
  // Read from the right: to output pixels, then the area's corner to the origin, then down to the
  // picture's density. Output x 110 in an area starting at 100 lands on 5 at resolution 0.5.
  state_.matrix = Matrix::scaling(resolution, resolution) * Matrix::translation(-area.x, -area.y) * state_.matrix;
  // The object's alpha is applied to the finished picture; using it here as well would fade it
  // twice.
  state_.alpha = 1;
  clips_.assign(1, Rectangle{0, 0, static_cast<double>(w), static_cast<double>(h)});
  offscreen_ = true;
  object.render(*this);
  // Draws into the target now, which must happen before the pixels are read back.
  finish();
  offscreen_ = savedOffscreen;

  SDL_Surface* picture = nullptr;
  {
    Trace::Span inSdl(trace_);
    picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (picture) SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels, picture->pitch);
    // The target changes only after the read, which takes from the current one. For a nested
    // filter, previous is the outer filter's picture.
    SDL_SetRenderTarget(renderer_, previous);
    SDL_DestroyTexture(target);
  }
  // Restored even when no surface could be made, so the caller can still draw the object
  // unfiltered.
  state_ = saved;
  clips_ = savedClips;
  frame_ = std::move(savedFrame);
  return picture;
}

}  // namespace lumo
