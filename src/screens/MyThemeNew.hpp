#pragma once
// The app's theme: the stock mobile look plus the named label styles that the layout
// documents and widgets select (colour word + weight word + size word, such as
// "blacknormsmall") and the skins of the quantity stepper's three parts.
#include "platform/controls/MobileTheme.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class Button;
class Label;
class TextInput;
}  // namespace lumo

class MyThemeNew : public lumo::MobileTheme {
 public:
  enum class SizeStep { ExtraSmall, Small, Regular };
  struct LabelStyle {
    std::string name;
    bool bold;
    SizeStep size;
    std::uint32_t color;
  };

  static constexpr std::uint32_t BLACK = 0x1A1816;
  static constexpr std::uint32_t GRAY = 0xAAAAAA;
  static constexpr std::uint32_t WHITE = 0xFFFFFF;
  static constexpr double STEPPER_BUTTON_WIDTH = 40;
  // The quantity reads as large and dark as the strips' captions: the padding is
  // beside the number, not above and below it.
  static constexpr double STEPPER_FIELD_PADDING = 20;
  static constexpr double STEPPER_FIELD_VERTICAL_PADDING = 6;
  inline static const std::string STEPPER_FIELD_FONT = "Helvetica";
  static constexpr double STEPPER_FIELD_FONT_SIZE = 20;
  static constexpr std::uint32_t STEPPER_FIELD_COLOR = 0x000000;

  // The registered label styles.
  static const std::vector<LabelStyle>& labelStyles();

  MyThemeNew();

  double sizeOf(SizeStep step) const;

 private:
  void styleLabel(lumo::Label& label, const LabelStyle& style) const;
  void styleStepperButton(lumo::Button& button, const std::string& textureName) const;
  void styleStepperValueField(lumo::TextInput& input) const;
};
