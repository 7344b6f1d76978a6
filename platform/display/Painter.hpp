#pragma once
// Draws display objects through an SDL_Renderer. Keeps the accumulated transformation
// (object space to output pixels), opacity, tint and clipping while the renderer walks
// the tree. Axis-aligned rectangles are drawn as rectangles; rotated, skewed or mirrored
// ones as geometry with the full 2D matrix. Objects with a filter are drawn into an
// offscreen target first (see FragmentFilter).
//
// A frame is collected first and drawn by finish(): opaque fills and opaque textures at
// full alpha are drawn without blending, and, where the output pixels are the painter's
// own, what later opaque quads hide is left out (see OcclusionCuller).
//
// With a Trace attached (benchmarks), the painter also adds up the time it spends inside
// SDL and keeps every quad it draws to the output, so that a plain SDL loop can draw the
// same quads for comparison. Without one, drawing does no timing and keeps nothing.
#include "platform/display/DrawnQuad.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace lumo {

class DisplayObject;
class Texture;

class Painter {
 public:
  // What drawing cost inside SDL (draw calls, uploads, clipping, present) and what it
  // drew. The renderer clears it at the start of every frame.
  struct Trace {
    using Clock = std::chrono::steady_clock;
    std::chrono::nanoseconds sdlTime{0};
    std::vector<DrawnQuad> quads;
    void clear();

    // Counts the time from its making to its end as time inside SDL; nothing without a trace.
    class Span {
     public:
      explicit Span(Trace* trace) : trace_(trace) {
        if (trace_) start_ = Clock::now();
      }
      ~Span() {
        if (trace_) trace_->sdlTime += Clock::now() - start_;
      }
      Span(const Span&) = delete;
      Span& operator=(const Span&) = delete;

     private:
      Trace* trace_;
      Clock::time_point start_;
    };
  };

  explicit Painter(SDL_Renderer* renderer, Trace* trace = nullptr);

  SDL_Renderer* renderer() const { return renderer_; }

  // Starts a frame: the base transformation (logical to output pixels) and the clip in
  // output pixels.
  void begin(const Matrix& base, const Rectangle& clipPixels);
  // Replaces the base transformation (e.g. for a layer with its own frame).
  void setBase(const Matrix& base);
  // Leave out what later opaque quads hide (off by default). Only where SDL draws the
  // output pixels as given, without a logical scaling of its own.
  void setCullsHiddenQuads(bool value) { cullsHidden_ = value; }

  // Draws an object and its subtree (transformation, alpha, tint, filter, children).
  void drawObject(DisplayObject& object);

  // Primitives in the current object's local space.
  void fillRect(const Rectangle& rect, std::uint32_t rgb, double alpha = 1);
  // `snap` puts the edges on whole output pixels when the drawing is not turned.
  void drawTexture(Texture& texture, const Rectangle& destination, bool smoothing = true, bool snap = false);

  // Intersects the clip with a local rectangle (its bounding box in output space).
  void pushClip(const Rectangle& local);
  void popClip();

  // Draws the quads collected since begin() (the textures they use must still be alive)
  // and starts collecting anew.
  void finish();

  const Matrix& matrix() const { return state_.matrix; }
  double alpha() const { return state_.alpha; }
  std::uint32_t tint() const { return state_.tint; }
  // Output pixels per point of the current space (the larger axis scale).
  double pixelScale() const;
  // Quads handed to SDL since begin() (hidden ones not counted; a fill cut in pieces
  // counts each piece).
  int drawCount() const { return drawCount_; }

 private:
  struct State {
    Matrix matrix;
    double alpha = 1;
    std::uint32_t tint = 0xFFFFFF;
  };

  void drawFiltered(DisplayObject& object);
  // Draws the object's content into a new offscreen picture covering `area` (output
  // pixels) at `resolution`; premultiplied ARGB, caller frees it.
  SDL_Surface* renderOffscreen(DisplayObject& object, const Rectangle& area, double resolution);
  // Two triangles through the current matrix; uv in 0..1 of the texture (if any).
  void addGeometry(const Rectangle& rect, std::uint32_t argb, SDL_Texture* texture, const Rectangle& uv,
                   bool smoothing, bool blended);
  bool clippedOut() const;
  std::uint32_t currentColor(std::uint32_t rgb, double alpha) const;
  // Adds a quad to the frame, clipped by the clip in force.
  void add(DrawnQuad quad);
  // Hands the quads to SDL in order, each with its clip.
  void draw(const std::vector<DrawnQuad>& quads);

  SDL_Renderer* renderer_;
  State state_;
  std::vector<Rectangle> clips_;
  std::vector<DrawnQuad> frame_;
  int drawCount_ = 0;
  Trace* trace_;
  bool cullsHidden_ = false;
  bool offscreen_ = false;
};

}  // namespace lumo
