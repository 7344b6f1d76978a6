/*
 * Draws a textured body with a caption and runs the press as a small state machine. Body and
 * caption sit in the inner sprite contents_, so the look of a state (scale, alpha, offset) never
 * touches the button's own scale. onTouch turns touch phases into setState calls, and setState
 * picks the texture and look. Changes of text, style or text bounds go through setText, which fits
 * the caption before centring it.
 */
#include "src/screens/ButtonVantor.hpp"

#include "platform/controls/Label.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/TouchEvent.hpp"
#include "src/Game.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>
#include <stdexcept>

namespace {
// Inner margin of the caption on every side.
constexpr double kCaptionPadding = 0.2 * Game::GAP;
// Each step of shrinking a caption that does not fit.
constexpr double kCaptionShrinkStep = 0.9;
}  // namespace

ButtonVantor::ButtonVantor(std::shared_ptr<lumo::Texture> upState, const std::string& text, std::string textStyle)
    : upState_(std::move(upState)), textStyle_(std::move(textStyle)) {
  // The parameter has been moved from by now, so the member is checked.
  requireTexture(upState_);
  contents_ = std::make_shared<lumo::Sprite>();
  body_ = std::make_shared<lumo::Image>(upState_);
  body_->setPixelSnapping(true);
  // Must be set before setText below, which fits and centres the caption on these bounds.
  textBounds_ = {0, 0, body_->width(), body_->height()};
  contents_->addChild(body_);
  addChild(contents_);
  addEventListener(lumo::TouchEvent::TOUCH, [this](lumo::Event& e) { onTouch(static_cast<lumo::TouchEvent&>(e)); });
  setText(text);
}

ButtonVantor::~ButtonVantor() = default;

// The constructor and setUpState both pass through here, so upState_ is never null and the other
// states can fall back on it.
void ButtonVantor::requireTexture(const std::shared_ptr<lumo::Texture>& texture) {
  if (!texture) throw std::invalid_argument("Texture 'upState' cannot be null");
}

std::string ButtonVantor::text() const { return caption_ ? caption_->text() : ""; }

void ButtonVantor::setText(const std::string& value) {
  // A button without text gets no label; a label that already exists is kept and emptied instead.
  if (value.empty() && !caption_) return;
  if (!caption_) createCaption();
  caption_->setText(value);
  fitCaption();
  // The pivot is in the label's unscaled units and needs the final size, so it follows fitCaption.
  // With the pivot in the middle, the position is the centre of the bounds at any scale.
  caption_->setPivotX(caption_->actualWidth() / 2);
  caption_->setPivotY(caption_->actualHeight() / 2);
  caption_->setPosition(textBounds_.x + textBounds_.width / 2, textBounds_.y + textBounds_.height / 2);
}

void ButtonVantor::setTextBounds(const lumo::Rectangle& bounds) {
  textBounds_ = bounds;
  if (caption_) setText(caption_->text());
}

// The caption wraps at the bounds' width divided by its scale, so a smaller scale
// gives it more room on each line.
void ButtonVantor::fitCaption() {
  // Starts from full size each time, so a shorter text grows back. The scales tried are 1, 0.9,
  // 0.81, 0.729, 0.656, 0.590 and last 0.55, since 0.531 is raised to the minimum. The minimum is
  // accepted even if the text still does not fit, which ends the loop.
  double scale = 1;
  while (true) {
    caption_->setScale(scale);
    caption_->setWidth(textBounds_.width / scale);
    caption_->validate();
    if (scale <= MIN_CAPTION_SCALE || captionFits(scale)) return;
    scale = std::max(MIN_CAPTION_SCALE, scale * kCaptionShrinkStep);
  }
}

// Every word of the text stands whole on one line, and the lines stay inside the height.
bool ButtonVantor::captionFits(double scale) {
  // The label measures itself unscaled: 60 high at scale 0.81 takes 48.6, which fits bounds 50
  // high.
  if (caption_->actualHeight() * scale > textBounds_.height) return false;
  const std::vector<std::string> lines = caption_->textRenderer().lines();
  std::istringstream words(caption_->text());
  for (std::string word; words >> word;) {
    // A word broken by the wrap appears whole on no line: "Checkout" shown as "Check" and "out"
    // matches neither, so a smaller scale is tried.
    const bool whole = std::ranges::any_of(lines, [&](const std::string& line) {
      std::istringstream lineWords(line);
      for (std::string shown; lineWords >> shown;)
        if (shown == word) return true;
      return false;
    });
    if (!whole) return false;
  }
  return true;
}

void ButtonVantor::createCaption() {
  caption_ = std::make_shared<lumo::Label>();
  caption_->setTextAlign(lumo::HorizontalAlign::Center);
  caption_->setWordWrap(true);
  caption_->setPadding(kCaptionPadding);
  caption_->setTouchable(false);
  caption_->setStyleName(textStyle_);
  contents_->addChild(caption_);
}

void ButtonVantor::setTextStyle(const std::string& style) {
  textStyle_ = style;
  if (!caption_) return;
  caption_->setStyleName(style);
  setText(caption_->text());
}

void ButtonVantor::setWidth(double value) {
  // The value includes the button's own scale and the body's width does not: 100 at scale 0.5
  // makes the body 200 wide. A zero scale counts as 1 to avoid dividing by zero.
  double ownScale = scaleX() == 0 ? 1 : scaleX();
  double oldWidth = body_->width();
  double newWidth = value / ownScale;
  body_->setWidth(newWidth);
  // The text bounds keep their share of the body: from 100 to 200 wide, their x and width double.
  double ratio = newWidth / (oldWidth == 0 ? 1 : oldWidth);
  textBounds_.x *= ratio;
  textBounds_.width *= ratio;
  if (caption_) caption_->setWidth(newWidth);
}

void ButtonVantor::setHeight(double value) {
  double ownScale = scaleY() == 0 ? 1 : scaleY();
  double oldHeight = body_->height();
  double newHeight = value / ownScale;
  body_->setHeight(newHeight);
  double ratio = newHeight / (oldHeight == 0 ? 1 : oldHeight);
  textBounds_.y *= ratio;
  textBounds_.height *= ratio;
  if (caption_) caption_->setHeight(newHeight);
}

std::uint32_t ButtonVantor::color() const { return body_->color(); }

void ButtonVantor::setColor(std::uint32_t rgb) { body_->setColor(rgb); }

void ButtonVantor::setUpState(std::shared_ptr<lumo::Texture> texture) {
  requireTexture(texture);
  upState_ = std::move(texture);
  // The new texture is drawn at once only when the current state shows it, directly or for want of
  // its own texture.
  bool showsUp = state_ == "up" || state_ == "over" || (state_ == "down" && !downState_) ||
                 (state_ == "disabled" && !disabledState_);
  if (showsUp) showTexture(upState_);
}

void ButtonVantor::setDownState(std::shared_ptr<lumo::Texture> texture) {
  downState_ = std::move(texture);
  if (state_ == "down") showTexture(downState_ ? downState_ : upState_);
}

void ButtonVantor::setDisabledState(std::shared_ptr<lumo::Texture> texture) {
  disabledState_ = std::move(texture);
  if (state_ == "disabled") showTexture(disabledState_ ? disabledState_ : upState_);
}

void ButtonVantor::showTexture(const std::shared_ptr<lumo::Texture>& texture) {
  // The body keeps its size when its picture changes.
  double width = body_->width();
  double height = body_->height();
  body_->setTexture(texture);
  body_->setScale(1);
  body_->setWidth(width);
  body_->setHeight(height);
}

void ButtonVantor::setEnabled(bool value) {
  // Setting the same value again returns here, so it does not reset a press in progress.
  if (value == enabled_) return;
  enabled_ = value;
  setState(enabled_ ? "up" : "disabled");
}

void ButtonVantor::setState(const std::string& value) {
  // Checked before anything changes, so a wrong name leaves the button as it was.
  if (value != "up" && value != "down" && value != "over" && value != "disabled") {
    throw std::invalid_argument("Invalid button state: " + value);
  }
  state_ = value;
  // Clears the previous state's look first, so the branches below set only what differs; "over"
  // adds nothing.
  contents_->setPosition(0, 0);
  contents_->setScale(1);
  contents_->setAlpha(1);
  if (value == "up") {
    showTexture(upState_);
  } else if (value == "down") {
    showTexture(downState_ ? downState_ : upState_);
    contents_->setAlpha(alphaWhenDown_);
    contents_->setScale(scaleWhenDown_);
    // Keeps the shrunken contents centred: a body 200 wide at scale 0.99 moves 1 unit right,
    // leaving 1 unit free on each side.
    contents_->setPosition((1 - scaleWhenDown_) / 2 * body_->width(), (1 - scaleWhenDown_) / 2 * body_->height());
  } else if (value == "disabled") {
    showTexture(disabledState_ ? disabledState_ : upState_);
    contents_->setAlpha(alphaWhenDisabled_);
  }
}

void ButtonVantor::onTouch(lumo::TouchEvent& event) {
  if (!enabled_) return;
  const lumo::Touch* touch = event.getTouch(this);
  // No touch is on the button any more, which also drops a press in progress.
  if (!touch) {
    setState("up");
    return;
  }
  switch (touch->phase()) {
    case lumo::TouchPhase::Hover:
      setState("over");
      break;
    case lumo::TouchPhase::Began:
      // A further begin during a press keeps the first starting point.
      if (state_ != "down") {
        touchStart_ = {touch->globalX(), touch->globalY()};
        setState("down");
      }
      break;
    case lumo::TouchPhase::Moved:
      // Leaving "down" is what drops the press: later moves and the end of the touch act only in
      // that state.
      if (state_ == "down" && std::hypot(touch->globalX() - touchStart_.x, touch->globalY() - touchStart_.y) >=
                                  MOVE_LIMIT) {
        setState("up");
      }
      break;
    case lumo::TouchPhase::Ended:
      if (state_ == "down") {
        // The state is reset before the event goes out, so a listener finds the button released
        // and its own state changes are not overwritten. A cancelled touch releases the button
        // without an event.
        setState("up");
        if (!touch->cancelled()) dispatchEventWith(lumo::Event::TRIGGERED, true);
      }
      break;
    case lumo::TouchPhase::Stationary:
      break;
  }
}
