#include "src/screens/MyThemeNew.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Renderer.hpp"
#include "platform/display/Stage.hpp"
#include "src/Game.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using lumo::Label;
using lumo::NumericStepper;

namespace {

class MyThemeNewTest : public ::testing::Test {
 protected:
  MyThemeNewTest() {
    Game::assets = std::make_shared<lumo::AssetManager>();
    // Red for plus and green for minus let the rendering test tell the buttons from each other and
    // from grey text.
    Game::assets->addTexture("plusz", lumo::Texture::fromColor(24, 24, 0xFF0000));
    Game::assets->addTexture("minusz", lumo::Texture::fromColor(24, 24, 0x00FF00));
    Game::assets->addTexture("white", lumo::Texture::fromColor(8, 8, 0xFFFFFF));
    theme_ = std::make_unique<MyThemeNew>();
  }
  // Game::assets is global, so it is dropped here to keep these textures out of the next test.
  ~MyThemeNewTest() override { Game::assets.reset(); }

  std::shared_ptr<Label> styledLabel(const std::string& styleName) {
    auto label = std::make_shared<Label>();
    label->setText("Lumo");
    label->setStyleName(styleName);
    // The label is on no stage, so validation is run by hand to apply the style.
    label->validate();
    return label;
  }

  std::unique_ptr<MyThemeNew> theme_;
};

// A style's name says its look: a colour word ("black", "gray", "white"), a weight word
// ("norm", "bold") and a size word ("xsmall", "small", "norm").
struct StyleWords {
  std::string colour;
  std::string weight;
  int sizeRank;  // xsmall < small < norm
};

StyleWords wordsOf(const std::string& name) {
  for (const char* colour : {"black", "gray", "white"}) {
    if (!name.starts_with(colour)) continue;
    const std::string rest = name.substr(std::string(colour).size());
    const std::string size = rest.substr(4);
    return {colour, rest.substr(0, 4), size == "xsmall" ? 0 : size == "small" ? 1 : size == "norm" ? 2 : -1};
  }
  return {"", "", -1};
}

// What a label of a style looks like drawn on a blue ground: the ink is the neutral grey
// the text is drawn in (edges blend with the blue, so they are not neutral).
struct DrawnText {
  int ink = -1;        // median level of the neutral pixels, -1 when there are none
  int inkPixels = 0;   // how many there are: a bolder face leaves more
  int inkRows = 0;     // rows holding any: a larger size covers more
};

DrawnText drawLabel(const std::shared_ptr<Label>& label) {
  constexpr std::uint32_t kGround = 0x3060C0;
  auto stage = std::make_shared<lumo::Stage>(200, 40);
  stage->setViewPort({0, 0, 600, 120});
  stage->addChild(std::make_shared<lumo::Quad>(200, 40, kGround));
  stage->addChild(label);
  label->setPosition(5, 5);
  auto renderer = lumo::Renderer::createSoftware(600, 120);
  SDL_Surface* frame = renderer ? renderer->renderToSurface(*stage) : nullptr;
  if (frame == nullptr) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(frame);
  DrawnText drawn;
  std::vector<int> levels;
  for (int y = 0; y < rgba->h; ++y) {
    bool rowHasInk = false;
    for (int x = 0; x < rgba->w; ++x) {
      const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
      if (std::abs(p[0] - p[1]) > 4 || std::abs(p[1] - p[2]) > 4) continue;
      levels.push_back(p[1]);
      rowHasInk = true;
    }
    drawn.inkRows += rowHasInk ? 1 : 0;
  }
  SDL_FreeSurface(rgba);
  drawn.inkPixels = static_cast<int>(levels.size());
  if (!levels.empty()) {
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    drawn.ink = levels[levels.size() / 2];
  }
  return drawn;
}

// Every registered style draws as its name says: in its colour, bolder than its "norm"
// twin, and larger than the same style a size word smaller.
TEST_F(MyThemeNewTest, EveryRegisteredLabelStyleDrawsAsItsNameSays) {
  std::map<std::string, DrawnText> drawn;
  for (const MyThemeNew::LabelStyle& style : MyThemeNew::labelStyles()) drawn[style.name] = drawLabel(styledLabel(style.name));
  ASSERT_FALSE(drawn.empty());
  for (const auto& [name, text] : drawn) {
    SCOPED_TRACE(name);
    const StyleWords words = wordsOf(name);
    ASSERT_GE(words.sizeRank, 0) << "a style name of a colour, a weight and a size word";
    ASSERT_GT(text.inkPixels, 0);
    const std::pair<int, int> level = words.colour == "black"  ? std::pair{0, 0x40}
                                      : words.colour == "gray" ? std::pair{0x90, 0xC0}
                                                               : std::pair{0xF0, 0x100};
    EXPECT_TRUE(text.ink >= level.first && text.ink < level.second) << "ink level " << text.ink;
    for (const auto& [other, otherText] : drawn) {
      const StyleWords otherWords = wordsOf(other);
      if (otherWords.colour != words.colour) continue;
      if (words.weight == "bold" && otherWords.weight == "norm" && otherWords.sizeRank == words.sizeRank) {
        EXPECT_GT(text.inkPixels, otherText.inkPixels) << "bolder than " << other;
      }
      if (otherWords.weight == words.weight && otherWords.sizeRank < words.sizeRank) {
        EXPECT_GT(text.inkRows, otherText.inkRows) << "larger than " << other;
      }
    }
  }
}

TEST_F(MyThemeNewTest, AnUnregisteredNameKeepsTheStockLabelLookUntilRenamed) {
  // One letter off the registered "blacknormnorm": a name must match exactly, and a miss falls
  // back to the stock look without an error.
  auto label = styledLabel("blackmormnorm");
  EXPECT_EQ(label->textRenderer().textColor(), lumo::MobileTheme::TEXT_COLOR);
  EXPECT_DOUBLE_EQ(label->textRenderer().fontSize(), theme_->regularFontSize());
  EXPECT_FALSE(label->textRenderer().bold());
  // No validate() follows, so the reads below must already see the new style.
  label->setStyleName("blackboldnorm");
  EXPECT_TRUE(label->textRenderer().bold());
  EXPECT_EQ(label->textRenderer().textColor(), 0x1A1816u);
}

TEST_F(MyThemeNewTest, SwitchingBetweenSelectedAndUnselectedCaptionStylesKeepsTheText) {
  auto label = styledLabel("whitenormsmall");
  // Wrap and alignment are set on the label, not by the style, so a change of style must leave
  // them alone.
  label->setWordWrap(true);
  label->setTextAlign(lumo::HorizontalAlign::Center);
  label->setStyleName("graynormsmall");
  EXPECT_EQ(label->textRenderer().textColor(), 0xAAAAAAu);
  EXPECT_EQ(label->textRenderer().text(), "Lumo");
  EXPECT_TRUE(label->wordWrap());
  EXPECT_EQ(label->textAlign(), lumo::HorizontalAlign::Center);
  label->setStyleName("whitenormsmall");
  EXPECT_EQ(label->textRenderer().textColor(), 0xFFFFFFu);
}

TEST_F(MyThemeNewTest, StepperButtonsShowThePlusAndMinusTexturesFortyWide) {
  auto stepper = std::make_shared<NumericStepper>();
  stepper->setSize(200, 40);
  stepper->validate();
  EXPECT_EQ(stepper->incrementButton().upState(), Game::assets->getTexture("plusz"));
  EXPECT_EQ(stepper->decrementButton().upState(), Game::assets->getTexture("minusz"));
  EXPECT_DOUBLE_EQ(stepper->incrementButton().width(), MyThemeNew::STEPPER_BUTTON_WIDTH);
  EXPECT_DOUBLE_EQ(stepper->decrementButton().width(), MyThemeNew::STEPPER_BUTTON_WIDTH);
  // The button sits flush right: 200 wide less its own 40 gives 160.
  EXPECT_DOUBLE_EQ(stepper->incrementButton().x(), 160);
}

TEST_F(MyThemeNewTest, StepperValueFieldIsAWhiteUneditableFieldInTinyGreyText) {
  auto stepper = std::make_shared<NumericStepper>();
  stepper->setValue(3);
  lumo::TextInput& field = stepper->textInput();
  auto background = std::dynamic_pointer_cast<lumo::Image>(field.backgroundSkin());
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->texture(), Game::assets->getTexture("white"));
  EXPECT_EQ(field.padding(), (lumo::Padding{6, 20, 6, 20}));
  EXPECT_FALSE(field.isEditable());
  EXPECT_EQ(field.fontStyle().fontName, "Helvetica");
  EXPECT_DOUBLE_EQ(field.fontStyle().size, 20);
  EXPECT_EQ(field.fontStyle().color, 0x000000u);
  EXPECT_EQ(field.textRenderer().text(), "3");
}

TEST_F(MyThemeNewTest, OtherTextInputsKeepTheStockLook) {
  auto input = std::make_shared<lumo::TextInput>();
  // This name is registered for labels. On a text input it must have no effect, so the size stays
  // regular, not small, and the stepper's uneditable field does not carry over either.
  input->setStyleName("blacknormsmall");
  input->validate();
  EXPECT_TRUE(input->isEditable());
  EXPECT_DOUBLE_EQ(input->fontStyle().size, theme_->regularFontSize());
  EXPECT_EQ(input->fontStyle().fontName, lumo::MobileTheme::REGULAR_FONT_NAME);
}

// The stepper as the selector shows it (200 x 40, value 1), drawn at 3 pixels a unit
// into the build folder. The value's text at size 4 is a few pixels high: the sample
// finds its grey among the white field's pixels but only in a small band.
TEST_F(MyThemeNewTest, StepperRendersItsValueLargeAndDark) {
  auto stage = std::make_shared<lumo::Stage>(220, 60);
  stage->setViewPort({0, 0, 660, 180});
  auto stepper = stage->addChild(std::make_shared<NumericStepper>());
  stepper->setPosition(10, 10);
  stepper->setSize(200, 40);
  stepper->setValue(1);
  auto renderer = lumo::Renderer::createSoftware(660, 180);
  ASSERT_NE(renderer, nullptr);
  const std::filesystem::path png = std::filesystem::path(LUMO_TEST_OUTPUT_DIR) / "stepper.png";
  ASSERT_TRUE(renderer->saveScreenshot(*stage, png));

  SDL_Surface* frame = renderer->renderToSurface(*stage);
  ASSERT_NE(frame, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(frame);
  int textRows = 0;
  for (int y = 30; y < 150; ++y) {
    bool rowHasText = false;
    for (int x = 150; x < 510; ++x) {
      const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
      if (p[0] < 0x40 && p[0] == p[1] && p[1] == p[2]) rowHasText = true;
    }
    textRows += rowHasText ? 1 : 0;
  }
  const auto* red = static_cast<const std::uint8_t*>(rgba->pixels) + 90 * rgba->pitch + 600 * 4;
  EXPECT_GT(red[0], 200);
  EXPECT_LT(red[1], 60);
  SDL_FreeSurface(rgba);
  // A digit of the 20-unit face is about 14 units high: 3 pixels a unit.
  EXPECT_GT(textRows, 30);
  EXPECT_LT(textRows, 70);
}

}  // namespace
