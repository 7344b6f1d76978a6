#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/emulator/KeyCodes.hpp"
#include "platform/emulator/MouseFingers.hpp"
#include "platform/emulator/VisibleText.hpp"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

using namespace lumo::emulator;

TEST(EmulatorInput, KeysBecomeTheAppsKeyCodes) {
  const std::pair<int, int> cases[] = {{SDLK_SPACE, 32}, {SDLK_a, 65}, {SDLK_x, 88},     {SDLK_z, 90},
                                       {SDLK_0, 48},     {SDLK_9, 57}, {SDLK_RETURN, 13}, {SDLK_BACKSPACE, 8},
                                       {SDLK_F5, -1},    {SDLK_LSHIFT, -1}};
  for (const auto& [sdl, app] : cases) EXPECT_EQ(appKeyCode(sdl), app) << "SDL key " << sdl;
}

TEST(EmulatorInput, MouseIsOneFingerAndAModifierDragPinchesThroughTheCentre) {
  MouseFingers mouse(160, 284);
  EXPECT_TRUE(mouse.move(10, 10).empty()) << "no finger while the button is up";
  auto down = mouse.press(100, 200, false);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].phase, FingerPhase::Down);
  EXPECT_EQ(mouse.move(110, 210)[0].phase, FingerPhase::Move);
  EXPECT_EQ(mouse.release(120, 220)[0].phase, FingerPhase::Up);
  EXPECT_FALSE(mouse.pressed());

  mouse.press(140, 284, true);
  const auto pinch = mouse.move(120, 274);
  ASSERT_EQ(pinch.size(), 2u);
  EXPECT_EQ(pinch[0].id, 0);
  EXPECT_EQ(pinch[1].id, 1);
  EXPECT_DOUBLE_EQ(pinch[1].x, 200);
  EXPECT_DOUBLE_EQ(pinch[1].y, 294);
  EXPECT_EQ(pinch[1].phase, FingerPhase::Move);
  EXPECT_EQ(mouse.release(120, 274).size(), 2u);
  EXPECT_EQ(mouse.press(1, 1, false).size(), 1u) << "a plain press after a pinch is one finger again";
}

TEST(EmulatorInput, OnlyVisibleTextIsFound) {
  auto root = std::make_shared<lumo::Sprite>();
  auto shown = std::make_shared<lumo::Sprite>();
  auto hidden = std::make_shared<lumo::Sprite>();
  auto faded = std::make_shared<lumo::Sprite>();
  root->addChild(shown);
  root->addChild(hidden);
  root->addChild(faded);
  shown->addChild(std::make_shared<lumo::TextField>(100, 20, "My Cart"));
  hidden->addChild(std::make_shared<lumo::TextField>(100, 20, "Secret"));
  hidden->setVisible(false);
  faded->addChild(std::make_shared<lumo::TextField>(100, 20, "Ghost"));
  faded->setAlpha(0);

  EXPECT_TRUE(VisibleText::contains(*root, "Cart"));
  EXPECT_FALSE(VisibleText::contains(*root, "Secret"));
  EXPECT_FALSE(VisibleText::contains(*root, "Ghost"));
  EXPECT_FALSE(VisibleText::contains(*root, "Products"));
}
