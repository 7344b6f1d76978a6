#pragma once
// A display object that shows a texture at its size in points, tinted by color().
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Texture.hpp"

#include <memory>

namespace lumo {

class Image : public DisplayObject {
 public:
  explicit Image(std::shared_ptr<Texture> texture);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Replaces the texture; the image's own size follows the new texture.
  void setTexture(std::shared_ptr<Texture> texture);
  // Linear filtering when scaled (on by default); off gives hard pixels.
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool value);
  // Edges on whole output pixels when the image is not turned (crisp icons).
  bool pixelSnapping() const { return pixelSnapping_; }
  void setPixelSnapping(bool value);
  // Whether dispose() also disposes the texture (off: textures are usually shared).
  bool ownsTexture() const { return ownsTexture_; }
  void setOwnsTexture(bool value) { ownsTexture_ = value; }

  Rectangle localBounds() const override;
  void dispose() override;
  void render(Painter& painter) override;

 private:
  std::shared_ptr<Texture> texture_;
  bool smoothing_ = true;
  bool pixelSnapping_ = false;
  bool ownsTexture_ = false;
};

}  // namespace lumo
