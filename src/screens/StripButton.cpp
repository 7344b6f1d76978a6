/*
 * Makes a button out of two plain textures, one for rest and one for the pressed state, and marks
 * selection by tint and text style without making new ones. The constructor creates both textures
 * and dispose frees them.
 */
#include "src/screens/StripButton.hpp"

#include "platform/display/AssetManager.hpp"
#include "platform/display/Image.hpp"
#include "src/Game.hpp"

namespace {

constexpr std::uint32_t kRestColor = 0xEEEEEE;
constexpr std::uint32_t kPressedColor = 0xAAAAAA;
constexpr std::uint32_t kSelectedTint = 0x333333;
constexpr std::uint32_t kDeselectedTint = 0xDDDDDD;

std::shared_ptr<lumo::Texture> solid(double width, double height, std::uint32_t rgb) {
  return lumo::Texture::fromColor(static_cast<int>(width), static_cast<int>(height), rgb);
}

std::shared_ptr<lumo::Texture> addPicture() {
  return Game::assets ? Game::assets->getTexture("add") : nullptr;
}

}  // namespace

StripButton::StripButton(double width, double height, bool plus, const std::string& textStyle)
    : ButtonVantor(solid(width, height, kRestColor), "", textStyle) {
  setDownState(solid(width, height, kPressedColor));
  setScaleWhenDown(1);
  if (!plus) return;
  auto add = std::make_shared<lumo::Image>(addPicture());
  // Uses the width cut to whole units, as the texture does, so the picture is placed against the
  // body's real right edge.
  add->setPosition(static_cast<int>(width) - add->width() - 0.5 * Game::GAP, 0.4 * Game::GAP);
  addChild(add);
  // The caption keeps below the picture.
  const double captionTop = add->y() + add->height();
  setTextBounds({0, captionTop, static_cast<double>(static_cast<int>(width)), static_cast<int>(height) - captionTop});
}

// Only a repeated true returns early. A new strip already has selected_ false, yet a call with
// false must still restyle it, because the deselected look differs from the resting one.
void StripButton::setSelected(bool value) {
  if (value && selected_) return;
  selected_ = value;
  if (value) {
    setColor(kSelectedTint);
    setTextStyle("whitenormsmall");
  } else {
    setTextStyle("graynormsmall");
    setColor(kDeselectedTint);
  }
}

void StripButton::setState(const std::string& value) {
  ButtonVantor::setState(value == "over" || value == "disabled" ? "up" : value);
}

void StripButton::dispose() {
  // The two solid textures belong to this strip alone.
  if (upState()) upState()->dispose();
  if (downState()) downState()->dispose();
  ButtonVantor::dispose();
}
