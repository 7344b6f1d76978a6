#include "platform/display/TextField.hpp"

#include "platform/display/Painter.hpp"

namespace lumo {

struct TextField::Layout {
  Rectangle bounds;
};

TextField::TextField(double width, double height, std::string text, std::string fontName,
                     double fontSize, std::uint32_t rgb, bool bold)
    : text_(std::move(text)), fontName_(std::move(fontName)), fontSize_(fontSize), textColor_(rgb),
      bold_(bold), boxWidth_(width), boxHeight_(height) {}

TextField::~TextField() = default;

void TextField::invalidate() {
  layout_.reset();
  texture_.reset();
  setRequiresRedraw();
}

void TextField::setText(std::string value) {
  if (text_ == value) return;
  text_ = std::move(value);
  invalidate();
}

void TextField::setFontName(std::string value) {
  fontName_ = std::move(value);
  invalidate();
}

void TextField::setFontSize(double value) {
  fontSize_ = value;
  invalidate();
}

void TextField::setTextColor(std::uint32_t rgb) {
  textColor_ = rgb;
  invalidate();
}

void TextField::setBold(bool value) {
  bold_ = value;
  invalidate();
}

void TextField::setHAlign(HAlign value) {
  hAlign_ = value;
  invalidate();
}

void TextField::setVAlign(VAlign value) {
  vAlign_ = value;
  invalidate();
}

void TextField::setWordWrap(bool value) {
  wordWrap_ = value;
  invalidate();
}

void TextField::setAutoSize(TextAutoSize value) {
  autoSize_ = value;
  invalidate();
}

void TextField::setBoxSize(double width, double height) {
  boxWidth_ = width;
  boxHeight_ = height;
  invalidate();
}

void TextField::setWidth(double value) { setBoxSize(value, boxHeight_); }

void TextField::setHeight(double value) { setBoxSize(boxWidth_, value); }

const TextField::Layout& TextField::layout() const {
  if (!layout_) layout_ = std::make_shared<Layout>();
  return *layout_;
}

Rectangle TextField::textBounds() const { return layout().bounds; }

Rectangle TextField::localBounds() const { return {0, 0, boxWidth_, boxHeight_}; }

bool TextField::hitsContent(Point local) const { return localBounds().contains(local); }

void TextField::dispose() {
  if (texture_) texture_->dispose();
  texture_.reset();
  DisplayObject::dispose();
}

std::shared_ptr<Texture> TextField::renderedTexture(double) { return texture_; }

void TextField::render(Painter&) {}

}  // namespace lumo
