/*
 * Draws a texture over its own bounds and asks for a redraw only when a setter changes a value.
 * Without a texture the bounds are empty and nothing is drawn.
 */
#include "platform/display/Image.hpp"

#include "platform/display/Painter.hpp"

namespace lumo {

Image::Image(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) {
  if (texture_ == texture) return;
  texture_ = std::move(texture);
  setRequiresRedraw();
}

void Image::setSmoothing(bool value) {
  if (smoothing_ == value) return;
  smoothing_ = value;
  setRequiresRedraw();
}

void Image::setPixelSnapping(bool value) {
  if (pixelSnapping_ == value) return;
  pixelSnapping_ = value;
  setRequiresRedraw();
}

Rectangle Image::localBounds() const {
  if (!texture_) return {};
  return {0, 0, texture_->width(), texture_->height()};
}

void Image::dispose() {
  // Only an owned texture is disposed, since others may share it; the reference is dropped either
  // way.
  if (ownsTexture_ && texture_) texture_->dispose();
  texture_.reset();
  DisplayObject::dispose();
}

void Image::render(Painter& painter) {
  if (texture_) painter.drawTexture(*texture_, localBounds(), smoothing_, pixelSnapping_);
}

}  // namespace lumo
