/*
 * Fills a rectangle at the local origin with white, leaving the colour to setColor; a new size
 * asks for a redraw because the drawn bounds change.
 */
#include "platform/display/Quad.hpp"

#include "platform/display/Painter.hpp"

namespace lumo {

Quad::Quad(double width, double height, std::uint32_t rgb) : quadWidth_(width), quadHeight_(height) {
  setColor(rgb);
}

void Quad::readjustSize(double width, double height) {
  quadWidth_ = width;
  quadHeight_ = height;
  setRequiresRedraw();
}

Rectangle Quad::localBounds() const { return {0, 0, quadWidth_, quadHeight_}; }

void Quad::render(Painter& painter) { painter.fillRect(localBounds(), 0xFFFFFF); }

}  // namespace lumo
