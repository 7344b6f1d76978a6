/*
 * Builds the button's texture from a colour text and keeps the marking frame as a child sprite,
 * whose mere presence records that the swatch is marked.
 */
#include "src/screens/ColourSwatch.hpp"

#include "platform/display/Point.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Texture.hpp"

#include <charconv>

ColourSwatch::ColourSwatch(const std::string& colourText, double size)
    : lumo::Button(lumo::Texture::fromColor(size, size, rgbOf(colourText))), size_(size) {}

namespace {

// Four bars of one colour along the inside of a square, `inset` from its edge.
void addRing(lumo::Sprite& frame, double size, double inset, double width, std::uint32_t rgb) {
  // With size 40, inset 4 and width 2, the bars are 32 long and the far ones start at 34.
  const double side = size - 2 * inset;
  const std::pair<lumo::Point, lumo::Point> bars[] = {
      {{inset, inset}, {side, width}},
      {{inset, size - inset - width}, {side, width}},
      {{inset, inset}, {width, side}},
      {{size - inset - width, inset}, {width, side}},
  };
  for (const auto& [at, extent] : bars) {
    auto bar = frame.addChild(std::make_shared<lumo::Quad>(extent.x, extent.y, rgb));
    bar->setPosition(at.x, at.y);
  }
}

}  // namespace

void ColourSwatch::setMarked(bool marked) {
  // Marking twice would otherwise add a second frame and lose the handle to the first.
  if (marked == this->marked()) return;
  if (!marked) {
    removeChild(frame_.get());
    frame_.reset();
    return;
  }
  frame_ = std::make_shared<lumo::Sprite>();
  frame_->setTouchable(false);
  addRing(*frame_, size_, 0, FRAME_WIDTH, 0x000000);
  addRing(*frame_, size_, FRAME_WIDTH, FRAME_WIDTH / 2, 0xFFFFFF);
  addChild(frame_);
}

std::uint32_t ColourSwatch::rgbOf(const std::string& colourText) {
  const std::size_t start = !colourText.empty() && colourText.front() == '#' ? 1 : 0;
  std::uint32_t rgb = 0;
  const char* end = colourText.data() + colourText.size();
  // A number too large for 32 bits also gives black.
  if (std::from_chars(colourText.data() + start, end, rgb, 16).ec != std::errc{}) return 0;
  // Keeps the last six digits, so "#FF112233" gives 0x112233.
  return rgb & 0xFFFFFF;
}
