#pragma once
// The stock look of the kit: black text on white, thin grey lines, black buttons
// with white text, in the asset set's Open Sans faces at three sizes. Every control
// kind gets its look here; derived themes add named styles on top.
#include "platform/controls/FontStyle.hpp"
#include "platform/controls/Theme.hpp"

#include <cstdint>

namespace lumo {

class Label;
class TextInput;
class Button;

class MobileTheme : public Theme {
 public:
  // The faces as the asset set names them (by file name). The bold description asks
  // for the family's bold weight, which the font library finds as "OpenSans-Bold".
  inline static const std::string REGULAR_FONT_NAME = "OpenSans-Regular";
  inline static const std::string BOLD_FONT_FAMILY = "OpenSans";
  static constexpr double EXTRA_SMALL_FONT_SIZE = 10;
  static constexpr double SMALL_FONT_SIZE = 12;
  static constexpr double REGULAR_FONT_SIZE = 14;
  static constexpr std::uint32_t TEXT_COLOR = 0x000000;
  static constexpr std::uint32_t PROMPT_COLOR = 0xAAAAAA;
  static constexpr std::uint32_t BACKGROUND_COLOR = 0xFFFFFF;
  static constexpr std::uint32_t LINE_COLOR = 0xCCCCCC;
  static constexpr std::uint32_t BUTTON_COLOR = 0x000000;
  static constexpr std::uint32_t BUTTON_TEXT_COLOR = 0xFFFFFF;
  static constexpr double STEPPER_BUTTON_SIZE = 40;

  MobileTheme();
  ~MobileTheme() override;

  // The faces without size or colour.
  FontStyle regularFontDescription() const { return {REGULAR_FONT_NAME, 0, TEXT_COLOR, false}; }
  FontStyle boldFontDescription() const { return {BOLD_FONT_FAMILY, 0, TEXT_COLOR, true}; }
  double extraSmallFontSize() const { return EXTRA_SMALL_FONT_SIZE; }
  double smallFontSize() const { return SMALL_FONT_SIZE; }
  double regularFontSize() const { return REGULAR_FONT_SIZE; }
  // A face at a size and colour.
  FontStyle fontStyle(bool bold, double size, std::uint32_t color) const;

 private:
  void styleLabel(Label& label) const;
  void styleTextInput(TextInput& input) const;
  void styleStepperValueField(TextInput& input) const;
  void styleStepperButton(Button& button) const;
};

}  // namespace lumo
