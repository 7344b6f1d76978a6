#pragma once
// A bottom-bar button: a coloured background, an icon and an optional caption whose
// meeting line lies at 60 % of the height. It raises the activation event, carrying
// its name (the caption text), when a touch on it ends while the button itself has
// moved less than MOVE_LIMIT units on the stage since the touch began; where the
// finger is lifted does not matter, so a button carried away by scrolling stays quiet.
// The name is the caption's key in the words table; the caption shows its text.
#include "platform/display/Point.hpp"
#include "platform/display/Sprite.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace lumo {
class Image;
class Label;
class Texture;
class TouchEvent;
}  // namespace lumo

class ButtonTB : public lumo::Sprite {
 public:
  static constexpr double MOVE_LIMIT = 30;
  static constexpr double ICON_LINE = 0.6;
  inline static const std::string CAPTION_STYLE = "blackboldsmall";

  // iconTint < 0 leaves the icon's own colours.
  ButtonTB(std::shared_ptr<lumo::Texture> icon, double width, double height, std::uint32_t backgroundColor,
           std::int64_t iconTint, const std::string& text);

  const std::shared_ptr<lumo::Image>& icon() const { return icon_; }
  const std::shared_ptr<lumo::Label>& caption() const { return caption_; }
  // Looks the caption's key up again (the language changed) and centres it anew.
  void recaption();

 private:
  void onTouch(lumo::TouchEvent& event);
  lumo::Point stagePosition() const;

  std::shared_ptr<lumo::Image> icon_;
  std::shared_ptr<lumo::Label> caption_;
  double width_;
  double height_;
  lumo::Point pressedAt_;
  bool pressed_ = false;
};
