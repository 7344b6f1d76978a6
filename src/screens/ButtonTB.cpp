/*
 * Stacks a background, an icon and, for a non-empty text, a caption, and turns a finished touch
 * into one bubbling event. The press is remembered in pressed_ and pressedAt_ between touch
 * events. The text serves as name, words-table key and event data alike.
 */
#include "src/screens/ButtonTB.hpp"

#include "platform/controls/Label.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TouchEvent.hpp"
#include "src/Game.hpp"

#include <cmath>

ButtonTB::ButtonTB(std::shared_ptr<lumo::Texture> icon, double width, double height, std::uint32_t backgroundColor,
                   std::int64_t iconTint, const std::string& text)
    : width_(width), height_(height) {
  setName(text);
  addChild(std::make_shared<lumo::Quad>(width, height, backgroundColor));
  icon_ = addChild(std::make_shared<lumo::Image>(std::move(icon)));
  if (iconTint >= 0) icon_->setColor(static_cast<std::uint32_t>(iconTint));
  const double line = height * ICON_LINE;
  // The icon's bottom edge rests on the line: at height 50 the line is 30, so an icon 20 high gets
  // y 10.
  icon_->setPosition((width - icon_->width()) / 2, line - icon_->height());
  if (!text.empty()) {
    caption_ = addChild(std::make_shared<lumo::Label>());
    caption_->setStyleName(CAPTION_STYLE);
    caption_->setTouchable(false);
    recaption();
  }
  addEventListener(lumo::TouchEvent::TOUCH, [this](lumo::Event& e) { onTouch(static_cast<lumo::TouchEvent&>(e)); });
}

void ButtonTB::recaption() {
  if (!caption_) return;
  caption_->setText(Game::l.getLang(name()));
  // Lays the new text out now, so that the centring below reads its width.
  caption_->validate();
  caption_->setPosition((width_ - caption_->width()) / 2, height_ * ICON_LINE);
}

lumo::Point ButtonTB::stagePosition() const { return localToGlobal({0, 0}); }

void ButtonTB::onTouch(lumo::TouchEvent& event) {
  if (event.getTouch(this, lumo::TouchPhase::Began)) {
    pressedAt_ = stagePosition();
    pressed_ = true;
    return;
  }
  if (!pressed_ || !event.getTouch(this, lumo::TouchPhase::Ended)) return;
  pressed_ = false;
  const lumo::Point now = stagePosition();
  // A button carried 18 across and 24 down has moved exactly 30, which is already too far.
  if (std::hypot(now.x - pressedAt_.x, now.y - pressedAt_.y) < MOVE_LIMIT)
    dispatchEventWith(lumo::Event::TRIGGERED, true, name());
}
