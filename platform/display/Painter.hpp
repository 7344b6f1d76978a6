#pragma once
// Draws display objects through an SDL_Renderer. Keeps the accumulated transformation
// (object space to output pixels), opacity, tint and clipping while the renderer walks
// the tree, and counts draw calls. Axis-aligned rectangles are drawn as rectangles;
// rotated, skewed or mirrored ones as geometry with the full 2D matrix. Objects with a
// filter are drawn into an offscreen target first (see FragmentFilter).
#include "platform/display/Matrix.hpp"
#include "platform/display/Rectangle.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace lumo {

class DisplayObject;
class Texture;

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);

  SDL_Renderer* renderer() const { return renderer_; }

  // Starts a frame: the base transformation (logical to output pixels) and the clip in
  // output pixels.
  void begin(const Matrix& base, const Rectangle& clipPixels);
  // Replaces the base transformation (e.g. for a layer with its own frame).
  void setBase(const Matrix& base);

  // Draws an object and its subtree (transformation, alpha, tint, filter, children).
  void drawObject(DisplayObject& object);

  // Primitives in the current object's local space.
  void fillRect(const Rectangle& rect, std::uint32_t rgb, double alpha = 1);
  // `snap` puts the edges on whole output pixels when the drawing is not turned.
  void drawTexture(Texture& texture, const Rectangle& destination, bool smoothing = true, bool snap = false);

  // Intersects the clip with a local rectangle (its bounding box in output space).
  void pushClip(const Rectangle& local);
  void popClip();

  const Matrix& matrix() const { return state_.matrix; }
  double alpha() const { return state_.alpha; }
  std::uint32_t tint() const { return state_.tint; }
  // Output pixels per point of the current space (the larger axis scale).
  double pixelScale() const;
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
  void drawGeometry(const Rectangle& rect, std::uint32_t argb, SDL_Texture* texture, const Rectangle& uv);
  void applyClip();
  bool clippedOut() const;
  std::uint32_t currentColor(std::uint32_t rgb, double alpha) const;

  SDL_Renderer* renderer_;
  State state_;
  std::vector<Rectangle> clips_;
  int drawCount_ = 0;
};

}  // namespace lumo
