#include "platform/controls/Label.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/controls/VerticalLayout.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Renderer.hpp"
#include "tests/unit/controls/ControlsFixture.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

using namespace lumo;

namespace {

// The controls in the stock look, drawn at 2 pixels a unit into the build folder
// (controls.png), with the pixels that show clipping and skins sampled.
class RenderTest : public ControlsFixture {
 protected:
  RenderTest() { stage_->setViewPort({0, 0, 640, 960}); }

  std::uint32_t pixelAt(SDL_Surface* rgba, double x, double y) const {
    const int px = static_cast<int>(x * 2);
    const int py = static_cast<int>(y * 2);
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + py * rgba->pitch + px * 4;
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
};

TEST_F(RenderTest, ControlsDrawTheirSkinsAndTheScrollWindowClipsItsContent) {
  stage_->addChild(std::make_shared<Quad>(320, 480, 0xFFFFFF));
  auto label = stage_->addChild(std::make_shared<Label>());
  label->setText("Stock label");
  label->setPosition(10, 10);

  auto prompt = stage_->addChild(std::make_shared<TextInput>());
  prompt->setPrompt("Email");
  prompt->setPosition(10, 40);
  prompt->setWidth(300);
  auto password = stage_->addChild(std::make_shared<TextInput>());
  password->setDisplayAsPassword(true);
  password->setText("secret");
  password->setPosition(10, 80);
  password->setWidth(300);

  auto stepper = stage_->addChild(std::make_shared<NumericStepper>());
  stepper->setPosition(60, 120);
  stepper->setSize(200, 40);
  stepper->setValue(1);

  // A window 100 high at y 200 onto rows of 60 in two colours, scrolled by 30.
  auto scroller = stage_->addChild(std::make_shared<ScrollContainer>());
  scroller->setLayout(std::make_shared<VerticalLayout>());
  scroller->setSize(320, 100);
  scroller->setY(200);
  for (int row = 0; row < 6; ++row) scroller->addChild(std::make_shared<Quad>(320, 60, row % 2 ? 0x0000FF : 0xFF0000));
  stage_->addChild(std::make_shared<Quad>(320, 2, 0x000000))->setY(198);
  scroller->setVerticalScrollPosition(30);

  auto renderer = Renderer::createSoftware(640, 960);
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->saveScreenshot(*stage_, std::filesystem::path(LUMO_TEST_OUTPUT_DIR) / "controls.png"));
  SDL_Surface* frame = renderer->renderToSurface(*stage_);
  ASSERT_NE(frame, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(frame);

  EXPECT_EQ(pixelAt(rgba, 160, 205), 0xFF0000u);   // the first row's lower half
  EXPECT_EQ(pixelAt(rgba, 160, 235), 0x0000FFu);   // the second row, from y 230
  EXPECT_EQ(pixelAt(rgba, 160, 295), 0xFF0000u);   // the third row, up to the window's edge
  EXPECT_EQ(pixelAt(rgba, 160, 305), 0xFFFFFFu);   // below the window: clipped
  EXPECT_EQ(pixelAt(rgba, 160, 196), 0xFFFFFFu);   // above the window: clipped
  EXPECT_EQ(pixelAt(rgba, 65, 140), MobileTheme::BUTTON_COLOR);  // the decrement button
  EXPECT_EQ(pixelAt(rgba, 160, 40 + prompt->height() - 0.5), MobileTheme::LINE_COLOR);  // the input's underline
  SDL_FreeSurface(rgba);
}

}  // namespace
