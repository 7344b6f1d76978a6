/*
 * Registers styling functions under style names, one for each entry of the label table and three
 * for the parts of the numeric stepper. The constructor does all the registering; the functions do
 * their work on the control handed to them. Label sizes come from the base theme through sizeOf(),
 * while the stepper's value field uses fixed constants. Textures are looked up when a control is
 * styled.
 */
#include "src/screens/MyThemeNew.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "src/Game.hpp"

namespace {
// Gives nullptr while there is no asset manager; the callers then leave the skin as it is.
std::shared_ptr<lumo::Texture> assetTexture(const std::string& name) {
  return Game::assets ? Game::assets->getTexture(name) : nullptr;
}
}  // namespace

// Built on the first call and shared afterwards. The constructor registers whatever stands here,
// so a new entry needs no other code.
const std::vector<MyThemeNew::LabelStyle>& MyThemeNew::labelStyles() {
  static const std::vector<LabelStyle> styles{
      {"blacknormxsmall", false, SizeStep::ExtraSmall, BLACK},
      {"blacknormsmall", false, SizeStep::Small, BLACK},
      {"blacknormnorm", false, SizeStep::Regular, BLACK},
      {"graynormsmall", false, SizeStep::Small, GRAY},
      {"whitenormsmall", false, SizeStep::Small, WHITE},
      {"blackboldsmall", true, SizeStep::Small, BLACK},
      {"blackboldnorm", true, SizeStep::Regular, BLACK},
      {"whiteboldnorm", true, SizeStep::Regular, WHITE},
  };
  return styles;
}

MyThemeNew::MyThemeNew() {
  // Each function holds its own copy of the entry but only a pointer to this theme, so the theme
  // must outlive their use.
  for (const LabelStyle& style : labelStyles())
    setStyle<lumo::Label>(style.name, [this, style](lumo::Label& label) { styleLabel(label, style); });
  setStyle<lumo::Button>(lumo::NumericStepper::INCREMENT_BUTTON_STYLE,
                         [this](lumo::Button& button) { styleStepperButton(button, "plusz"); });
  setStyle<lumo::Button>(lumo::NumericStepper::DECREMENT_BUTTON_STYLE,
                         [this](lumo::Button& button) { styleStepperButton(button, "minusz"); });
  setStyle<lumo::TextInput>(lumo::NumericStepper::TEXT_INPUT_STYLE,
                            [this](lumo::TextInput& input) { styleStepperValueField(input); });
}

double MyThemeNew::sizeOf(SizeStep step) const {
  switch (step) {
    case SizeStep::ExtraSmall: return extraSmallFontSize();
    case SizeStep::Small: return smallFontSize();
    case SizeStep::Regular: return regularFontSize();
  }
  // Reached only by a value outside the enumeration, which gets the regular size.
  return regularFontSize();
}

// Font, size and colour only: alignment and wrapping stay as the label has them.
void MyThemeNew::styleLabel(lumo::Label& label, const LabelStyle& style) const {
  label.setFontStyle(fontStyle(style.bold, sizeOf(style.size), style.color));
}

// The picture is the whole look: no caption. A button without a texture of that name
// keeps the stock look.
void MyThemeNew::styleStepperButton(lumo::Button& button, const std::string& textureName) const {
  if (auto texture = assetTexture(textureName)) {
    button.setUpState(texture);
    button.setText("");
  }
  // Set with or without the texture, so both buttons keep the same width of 40.
  button.setWidth(STEPPER_BUTTON_WIDTH);
}

void MyThemeNew::styleStepperValueField(lumo::TextInput& input) const {
  if (auto white = assetTexture("white")) input.setBackgroundSkin(std::make_shared<lumo::Image>(white));
  // The vertical and side values alternate, giving 6 above and below the number and 20 on either
  // side.
  input.setPadding({STEPPER_FIELD_VERTICAL_PADDING, STEPPER_FIELD_PADDING, STEPPER_FIELD_VERTICAL_PADDING,
                    STEPPER_FIELD_PADDING});
  // The number cannot be typed over in the field.
  input.setIsEditable(false);
  input.setFontStyle({STEPPER_FIELD_FONT, STEPPER_FIELD_FONT_SIZE, STEPPER_FIELD_COLOR, false});
}
