/*
 * The constructor registers one styling function per control type or style name, and each of them
 * sets fonts, skins and sizes on the control it is handed. Fonts all come from fontStyle(), so
 * labels, inputs and stepper buttons draw on the same two font descriptions.
 */
#include "platform/controls/MobileTheme.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/controls/UnderlinedSkin.hpp"
#include "platform/display/Button.hpp"

namespace lumo {

namespace {
constexpr double INPUT_PADDING_VERTICAL = 6;
constexpr double INPUT_PADDING_HORIZONTAL = 8;
constexpr double INPUT_MIN_HEIGHT = 30;
}  // namespace

MobileTheme::MobileTheme() {
  // The functions capture this, so the theme must outlive every call to them and must not be
  // copied or moved along with them.
  setStockStyle<Label>([this](Label& label) { styleLabel(label); });
  setStockStyle<TextInput>([this](TextInput& input) { styleTextInput(input); });
  setStyle<TextInput>(NumericStepper::TEXT_INPUT_STYLE, [this](TextInput& input) { styleStepperValueField(input); });
  setStyle<Button>(NumericStepper::DECREMENT_BUTTON_STYLE, [this](Button& button) { styleStepperButton(button); });
  setStyle<Button>(NumericStepper::INCREMENT_BUTTON_STYLE, [this](Button& button) { styleStepperButton(button); });
}

MobileTheme::~MobileTheme() = default;

FontStyle MobileTheme::fontStyle(bool bold, double size, std::uint32_t color) const {
  // Only size and colour are replaced; the font name and bold flag stay as described, and
  // styleStepperButton() passes both on.
  FontStyle style = bold ? boldFontDescription() : regularFontDescription();
  style.size = size;
  style.color = color;
  return style;
}

void MobileTheme::styleLabel(Label& label) const { label.setFontStyle(fontStyle(false, REGULAR_FONT_SIZE, TEXT_COLOR)); }

void MobileTheme::styleTextInput(TextInput& input) const {
  // Each input gets a skin of its own, not a shared one.
  input.setBackgroundSkin(std::make_shared<UnderlinedSkin>(BACKGROUND_COLOR, LINE_COLOR));
  input.setPadding(Padding{INPUT_PADDING_VERTICAL, INPUT_PADDING_HORIZONTAL, INPUT_PADDING_VERTICAL,
                           INPUT_PADDING_HORIZONTAL});
  input.setMinHeight(INPUT_MIN_HEIGHT);
  input.setFontStyle(fontStyle(false, REGULAR_FONT_SIZE, TEXT_COLOR));
  input.setPromptFontStyle(fontStyle(false, REGULAR_FONT_SIZE, PROMPT_COLOR));
}

void MobileTheme::styleStepperValueField(TextInput& input) const {
  // Starts from the full text input look, so changes made there reach the stepper's field as well.
  styleTextInput(input);
  input.setIsEditable(false);
}

void MobileTheme::styleStepperButton(Button& button) const {
  button.setUpState(Texture::fromColor(STEPPER_BUTTON_SIZE, STEPPER_BUTTON_SIZE, BUTTON_COLOR));
  const FontStyle caption = fontStyle(true, REGULAR_FONT_SIZE, BUTTON_TEXT_COLOR);
  button.setFontName(caption.fontName);
  button.setFontSize(caption.size);
  button.setFontColor(caption.color);
  button.setFontBold(caption.bold);
}

}  // namespace lumo
