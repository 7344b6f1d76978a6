#pragma once
// Draws display objects through an SDL_Renderer. Keeps the accumulated transformation
// (object space to output pixels), opacity, tint and clipping while the renderer walks
// the tree, and counts draw calls. Rotated and scaled quads are drawn as geometry
// with the full 2D matrix.
#include "platform/display/Matrix.hpp"
#include "platform/display/Rectangle.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct SDL_Renderer;

namespace lumo {

class DisplayObject;
class Texture;

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);

  SDL_Renderer* renderer() const { return renderer_; }

  // Starts a frame: the base transformation (logical to output pixels) and the clip.
  void begin(const Matrix& base, std::optional<Rectangle> clipPixels);

  // Draws an object and its subtree (transformation, alpha, tint, filter, children).
  void drawObject(DisplayObject& object);

  // Primitives in the current object's local space.
  void fillRect(const Rectangle& rect, std::uint32_t rgb, double alpha = 1);
  void drawTexture(Texture& texture, const Rectangle& destination, bool smoothing = true);

  // Intersects the clip with a local rectangle (axis-aligned in output space when the
  // transformation has no rotation; rotated clips use their bounding box).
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

  void drawChildrenOf(DisplayObject& object);
  void drawFiltered(DisplayObject& object);
  void applyClip();

  SDL_Renderer* renderer_;
  State state_;
  std::vector<std::optional<Rectangle>> clips_;
  int drawCount_ = 0;
};

}  // namespace lumo
