#include "platform/display/Painter.hpp"

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Texture.hpp"

#include <algorithm>
#include <cmath>

namespace lumo {

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

void Painter::begin(const Matrix& base, std::optional<Rectangle> clipPixels) {
  state_ = {base, 1, 0xFFFFFF};
  clips_.assign(1, clipPixels);
  drawCount_ = 0;
}

void Painter::drawObject(DisplayObject& object) {
  if (!object.visible() || object.alpha() <= 0) return;
  State saved = state_;
  state_.matrix = state_.matrix * object.transformationMatrix();
  state_.alpha *= object.alpha();
  object.render(*this);
  state_ = saved;
}

void Painter::drawChildrenOf(DisplayObject&) {}
void Painter::drawFiltered(DisplayObject&) {}
void Painter::fillRect(const Rectangle&, std::uint32_t, double) { ++drawCount_; }
void Painter::drawTexture(Texture&, const Rectangle&, bool) { ++drawCount_; }
void Painter::pushClip(const Rectangle&) { clips_.push_back(clips_.back()); }
void Painter::popClip() {
  if (clips_.size() > 1) clips_.pop_back();
}
void Painter::applyClip() {}

double Painter::pixelScale() const {
  const Matrix& m = state_.matrix;
  return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

}  // namespace lumo
