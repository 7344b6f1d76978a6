/*
 * Keeps the picture turning with a timer that each tick starts again: the constructor starts it,
 * turn() adds one step, and leaving the parent or disposal stops it.
 */
#include "src/screens/RotateProgressImage.hpp"

#include "platform/display/AssetManager.hpp"
#include "platform/display/Event.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"

namespace {
std::shared_ptr<lumo::Texture> indicatorPicture() {
  return Game::assets ? Game::assets->getTexture("progressindicator") : nullptr;
}
}  // namespace

RotateProgressImage::RotateProgressImage()
    : image_(std::make_shared<lumo::Image>(indicatorPicture())),
      timer_(lumo::Runtime::current().loop(), STEP_MS, [this] { turn(); }) {
  // The pivot sits at the picture's middle, so it turns about its own centre and the position
  // below places that centre.
  image_->setPivotX(image_->width() / 2);
  image_->setPivotY(image_->height() / 2);
  image_->setPosition(Game::stageWidth / 2.0, Game::stageHeight / 2.0);
  addChild(image_);
  addEventListener(lumo::Event::REMOVED, [this](lumo::Event&) { timer_.stop(); });
  timer_.start();
}

void RotateProgressImage::turn() {
  image_->setRotation(image_->rotation() + STEP_RADIANS);
  timer_.start();
}

void RotateProgressImage::dispose() {
  timer_.stop();
  lumo::Sprite::dispose();
}
