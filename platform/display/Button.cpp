#include "platform/display/Button.hpp"

#include "platform/display/TouchEvent.hpp"

namespace lumo {

Button::Button(std::shared_ptr<Texture> upState, std::string text, std::shared_ptr<Texture> downState)
    : upState_(std::move(upState)), downState_(std::move(downState)),
      contents_(std::make_shared<Sprite>()), image_(std::make_shared<Image>(upState_)) {
  contents_->addChild(image_);
  addChild(contents_);
  if (!text.empty()) setText(std::move(text));
  addEventListener(TouchEvent::TOUCH, [this](Event& e) { onTouch(static_cast<TouchEvent&>(e)); });
}

void Button::setUpState(std::shared_ptr<Texture> texture) {
  upState_ = std::move(texture);
  showState();
}

void Button::setDownState(std::shared_ptr<Texture> texture) {
  downState_ = std::move(texture);
  showState();
}

const std::string& Button::text() const {
  static const std::string none;
  return textField_ ? textField_->text() : none;
}

void Button::setText(std::string value) { textField().setText(std::move(value)); }

TextField& Button::textField() {
  if (!textField_) {
    double w = upState_ ? upState_->width() : 0, h = upState_ ? upState_->height() : 0;
    textField_ = std::make_shared<TextField>(w, h);
    textField_->setTouchable(false);
    contents_->addChild(textField_);
  }
  return *textField_;
}

void Button::setFontName(std::string name) { textField().setFontName(std::move(name)); }
void Button::setFontSize(double size) { textField().setFontSize(size); }
void Button::setFontColor(std::uint32_t rgb) { textField().setTextColor(rgb); }
void Button::setFontBold(bool bold) { textField().setBold(bold); }

void Button::setEnabled(bool value) {
  enabled_ = value;
  setAlpha(value ? 1 : DISABLED_ALPHA);
}

DisplayObject* Button::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  return localBounds().contains(local) ? this : nullptr;
}

void Button::onTouch(TouchEvent&) {}

void Button::setDown(bool down) {
  down_ = down;
  showState();
}

void Button::showState() { image_->setTexture(down_ && downState_ ? downState_ : upState_); }

}  // namespace lumo
