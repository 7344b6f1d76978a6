#pragma once
// A headless phone for widget and layout tests: manual clock, a 320 x 480 stage, the
// app's theme, an asset set holding every texture name the app looks up (solid
// colours at the sizes of the real pictures), the layout machinery, and finger helpers.
#include "platform/display/AssetManager.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"
#include "src/layouts/LayoutMachinery.hpp"
#include "src/screens/MyThemeNew.hpp"
#include "tests/support/TestAssets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class AppFixture : public ::testing::Test {
 protected:
  AppFixture() {
    runtime_ = std::make_unique<lumo::Runtime>(loop_, lumo::DeviceFacts{}, std::filesystem::temp_directory_path(),
                                               std::filesystem::temp_directory_path());
    stage_ = std::make_shared<lumo::Stage>(320, 480);
    Game::state = AppState{};
    Game::stageWidth = 320;
    Game::stageHeight = 480;
    Game::stageHeightFull = 480;
    Game::assets = lumo::testsupport::namedTextures();
    theme_ = std::make_unique<MyThemeNew>();
    layouts_ = LayoutMachinery::setUp(Game::assets);
  }
  ~AppFixture() override {
    stage_->removeChildren(true);
    Game::assets.reset();
  }


  void press(double x, double y, int id = 1) { stage_->processTouch(id, lumo::TouchPhase::Began, x, y); }
  void moveTo(double x, double y, int id = 1) { stage_->processTouch(id, lumo::TouchPhase::Moved, x, y); }
  void release(double x, double y, int id = 1) { stage_->processTouch(id, lumo::TouchPhase::Ended, x, y); }
  void tap(double x, double y) {
    press(x, y);
    release(x, y);
  }
  // Down at the start, `steps` moves of 16 ms each to the end, up there.
  void drag(double x1, double y1, double x2, double y2, int steps = 10) {
    press(x1, y1);
    for (int i = 1; i <= steps; ++i) {
      loop_.advance(16);
      const double t = static_cast<double>(i) / steps;
      moveTo(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    release(x2, y2);
  }

  lumo::ManualClock clock_;
  lumo::EventLoop loop_{clock_};
  std::unique_ptr<lumo::Runtime> runtime_;
  std::shared_ptr<lumo::Stage> stage_;
  std::unique_ptr<MyThemeNew> theme_;
  LayoutMachinery::Parts layouts_;
};
