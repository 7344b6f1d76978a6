/*
 * Turns touches into button presses and keeps the picture in step with them. The image and the
 * optional caption sit in contents_, so the pressed scaling shrinks both while the button's own
 * hit area stays put. onTouch follows one touch at a time through trackedTouch_; setDown records
 * whether it counts as pressed, and showState picks the texture and scale from that.
 */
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
  if (textField_) fitCaptionBox();
  showState();
}

void Button::setDownState(std::shared_ptr<Texture> texture) {
  downState_ = std::move(texture);
  showState();
}

const std::string& Button::text() const {
  // A lasting empty string lets the getter return a reference without creating the text field.
  static const std::string none;
  return textField_ ? textField_->text() : none;
}

void Button::setText(std::string value) { textField().setText(std::move(value)); }

TextField& Button::textField() {
  if (!textField_) {
    textField_ = std::make_shared<TextField>(0, 0);
    textField_->setTouchable(false);
    // fitCaptionBox uses textField_ directly, so the field must exist by now.
    fitCaptionBox();
    contents_->addChild(textField_);
  }
  return *textField_;
}

// The caption is centred in a box the size of the up state, so that the box never
// makes the button larger (or smaller) than its picture.
void Button::fitCaptionBox() {
  textField_->setBoxSize(upState_ ? upState_->width() : 0, upState_ ? upState_->height() : 0);
}

void Button::setFontName(std::string name) { textField().setFontName(std::move(name)); }
void Button::setFontSize(double size) { textField().setFontSize(size); }
void Button::setFontColor(std::uint32_t rgb) { textField().setTextColor(rgb); }
void Button::setFontBold(bool bold) { textField().setBold(bold); }

void Button::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!value) {
    // Forgetting the touch keeps a press in progress from triggering if the button is enabled
    // again before it ends.
    trackedTouch_ = -1;
    setDown(false);
  }
  setAlpha(value ? 1 : DISABLED_ALPHA);
}

Rectangle Button::buttonArea() const {
  if (upState_) return {0, 0, upState_->width(), upState_->height()};
  return localBounds();
}

DisplayObject* Button::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  // Returns the button itself, so its image and caption are never the hit object.
  return buttonArea().contains(local) ? this : nullptr;
}

bool Button::withinMargin(const Touch& touch) const {
  Rectangle area = buttonArea();
  // A 100 by 40 button accepts x from -20 to 120 and y from -20 to 60.
  Rectangle widened{area.x - TRIGGER_MARGIN, area.y - TRIGGER_MARGIN, area.width + 2 * TRIGGER_MARGIN,
                    area.height + 2 * TRIGGER_MARGIN};
  return widened.contains(touch.getLocation(this));
}

void Button::onTouch(TouchEvent& event) {
  if (!enabled_) return;
  const Touch* touch = nullptr;
  for (const Touch* t : event.getTouches(this)) {
    bool tracked = t->id() == trackedTouch_;
    // A new touch is taken only when none is tracked, so a second finger cannot take over a press.
    if (tracked || (trackedTouch_ < 0 && t->phase() == TouchPhase::Began)) touch = t;
  }
  if (!touch) return;

  switch (touch->phase()) {
    case TouchPhase::Began:
      trackedTouch_ = touch->id();
      setDown(true);
      break;
    case TouchPhase::Moved:
      setDown(withinMargin(*touch));
      break;
    case TouchPhase::Ended: {
      bool fire = down_ && !touch->cancelled() && withinMargin(*touch);
      // The state is cleared before the event goes out, so listeners find the button released.
      trackedTouch_ = -1;
      setDown(false);
      if (fire) dispatchEventWith(Event::TRIGGERED, true);
      break;
    }
    case TouchPhase::Stationary:
    case TouchPhase::Hover:
      break;
  }
}

void Button::setDown(bool down) {
  if (down_ == down) return;
  down_ = down;
  showState();
}

void Button::showState() {
  bool pressed = down_ && enabled_;
  image_->setTexture(pressed && downState_ ? downState_ : upState_);
  Rectangle area = buttonArea();
  double scale = pressed && !downState_ ? DOWN_SCALE : 1;
  contents_->setScale(scale);
  // Keeps the centre fixed: at scale 0.9 a 100 by 40 area shifts by 5 and 2.
  contents_->setPosition(area.width * (1 - scale) / 2, area.height * (1 - scale) / 2);
}

}  // namespace lumo
