#pragma once
// A texture button: shows upState, and downState while pressed (or, without a
// downState, scales itself to 0.9 around its centre). Sends the bubbling "triggered"
// event when a touch that began on it ends within its bounds plus a margin. A
// disabled button is drawn at alpha 0.5 and ignores touches. The optional text is
// drawn centred over the texture, in a box that follows the up state's size.
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace lumo {

class Touch;
class TouchEvent;

class Button : public Sprite {
 public:
  // How far (points) outside its bounds a touch may end and still trigger.
  static constexpr double TRIGGER_MARGIN = 20;
  static constexpr double DOWN_SCALE = 0.9;
  static constexpr double DISABLED_ALPHA = 0.5;

  explicit Button(std::shared_ptr<Texture> upState, std::string text = "",
                  std::shared_ptr<Texture> downState = nullptr);

  const std::shared_ptr<Texture>& upState() const { return upState_; }
  void setUpState(std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& downState() const { return downState_; }
  void setDownState(std::shared_ptr<Texture> texture);

  const std::string& text() const;
  void setText(std::string value);
  // The text field drawn over the texture (created on first use).
  TextField& textField();
  void setFontName(std::string name);
  void setFontSize(double size);
  void setFontColor(std::uint32_t rgb);
  void setFontBold(bool bold);

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  bool isDown() const { return down_; }

  DisplayObject* hitTest(Point local) override;

 private:
  void onTouch(TouchEvent& event);
  void setDown(bool down);
  void showState();
  void fitCaptionBox();
  // The up state's area (the hit area; the pressed scaling does not shrink it).
  Rectangle buttonArea() const;
  bool withinMargin(const Touch& touch) const;

  std::shared_ptr<Texture> upState_;
  std::shared_ptr<Texture> downState_;
  std::shared_ptr<Sprite> contents_;
  std::shared_ptr<Image> image_;
  std::shared_ptr<TextField> textField_;
  bool enabled_ = true;
  bool down_ = false;
  int trackedTouch_ = -1;  // id of the touch that pressed the button, -1 for none
};

}  // namespace lumo
