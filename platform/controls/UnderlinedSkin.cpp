/*
 * Draws a filled box with a line along its bottom from two quads, sized anew at each draw.
 */
#include "platform/controls/UnderlinedSkin.hpp"

#include <algorithm>

namespace lumo {

UnderlinedSkin::UnderlinedSkin(std::uint32_t fillColor, std::uint32_t lineColor)
    : fill_(std::make_shared<Quad>(1, 1, fillColor)), line_(std::make_shared<Quad>(1, LINE_THICKNESS, lineColor)) {
  addChild(fill_);
  addChild(line_);
}

void UnderlinedSkin::draw() {
  const double width = resolveWidth(0);
  const double height = resolveHeight(LINE_THICKNESS);
  setMeasuredSize(width, height);
  fill_->readjustSize(width, height);
  line_->readjustSize(width, std::min(LINE_THICKNESS, height));
  // At height 40 the line sits at y 39; at height 0.5 it is 0.5 thick at y 0.
  line_->setPosition(0, std::max(0.0, height - LINE_THICKNESS));
}

}  // namespace lumo
