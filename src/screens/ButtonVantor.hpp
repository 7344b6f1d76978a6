#pragma once
// The app's image button: a body drawn from a texture with an optional centred
// caption. It shrinks a little while pressed, drops the press when the finger slides
// 30 units away from where it began, and sends the bubbling "triggered" event from
// itself when the press ends on it. The whole button is one touch target.
#include "platform/display/Image.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Texture.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace lumo {
class Label;
class TouchEvent;
}  // namespace lumo

class ButtonVantor : public lumo::Sprite {
 public:
  // How far (units) a press may move from its start before it is dropped.
  static constexpr double MOVE_LIMIT = 30;
  static constexpr double MIN_CAPTION_SCALE = 0.55;

  // Fails with "Texture 'upState' cannot be null" when upState is empty.
  explicit ButtonVantor(std::shared_ptr<lumo::Texture> upState, const std::string& text = "",
                        std::string textStyle = "whiteboldnorm");
  ~ButtonVantor() override;

  // The caption ("" without one). Setting it measures the caption and centres it on
  // the text bounds; a caption that would break a word or run past the bounds' height
  // is shrunk in steps until it fits (to MIN_CAPTION_SCALE at most).
  std::string text() const;
  void setText(const std::string& value);
  const std::string& textStyle() const { return textStyle_; }
  void setTextStyle(const std::string& style);

  // Resize the body (the button's own scale stays) and the text bounds with it.
  void setWidth(double value) override;
  void setHeight(double value) override;

  // The tint of the body.
  std::uint32_t color() const;
  void setColor(std::uint32_t rgb);

  double scaleWhenDown() const { return scaleWhenDown_; }
  void setScaleWhenDown(double value) { scaleWhenDown_ = value; }
  double alphaWhenDown() const { return alphaWhenDown_; }
  void setAlphaWhenDown(double value) { alphaWhenDown_ = value; }
  double alphaWhenDisabled() const { return alphaWhenDisabled_; }
  void setAlphaWhenDisabled(double value) { alphaWhenDisabled_ = value; }

  const std::shared_ptr<lumo::Texture>& upState() const { return upState_; }
  void setUpState(std::shared_ptr<lumo::Texture> texture);
  const std::shared_ptr<lumo::Texture>& downState() const { return downState_; }
  void setDownState(std::shared_ptr<lumo::Texture> texture);
  const std::shared_ptr<lumo::Texture>& disabledState() const { return disabledState_; }
  void setDisabledState(std::shared_ptr<lumo::Texture> texture);

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);

  // "up", "down", "over" or "disabled"; any other name fails with
  // "Invalid button state: " + name.
  const std::string& state() const { return state_; }
  virtual void setState(const std::string& value);

  // The parts, for subclasses and tests.
  const std::shared_ptr<lumo::Sprite>& contents() const { return contents_; }
  const std::shared_ptr<lumo::Image>& body() const { return body_; }
  const std::shared_ptr<lumo::Label>& caption() const { return caption_; }
  const lumo::Rectangle& textBounds() const { return textBounds_; }

 protected:
  // The caption's area within the body (the whole body at first).
  void setTextBounds(const lumo::Rectangle& bounds);

 private:
  void fitCaption();
  bool captionFits(double scale);
  void onTouch(lumo::TouchEvent& event);
  void createCaption();
  void showTexture(const std::shared_ptr<lumo::Texture>& texture);
  static void requireTexture(const std::shared_ptr<lumo::Texture>& texture);

  std::shared_ptr<lumo::Texture> upState_;
  std::shared_ptr<lumo::Texture> downState_;
  std::shared_ptr<lumo::Texture> disabledState_;
  std::shared_ptr<lumo::Sprite> contents_;
  std::shared_ptr<lumo::Image> body_;
  std::shared_ptr<lumo::Label> caption_;
  lumo::Rectangle textBounds_;
  double scaleWhenDown_ = 0.99;
  double alphaWhenDown_ = 1;
  double alphaWhenDisabled_ = 0.5;
  bool enabled_ = true;
  std::string state_ = "up";
  lumo::Point touchStart_;
  std::string textStyle_;
};
