#pragma once
// A launch on a manual clock: a Runtime with the given device, a fresh storage folder
// and an install folder, a scripted transport that leaves every request waiting until
// the test ends it, and the launcher created in it.
#include "platform/display/Stage.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/FileIO.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"
#include "src/Lumo_Mobile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The suite and test names keep tests from sharing a folder. Deleting it first removes what an
    // aborted run may have left.
    storage_ = std::filesystem::temp_directory_path() /
               (std::string("lumo-launch-") + test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(storage_);
    std::filesystem::create_directories(storage_);
    Game::firstLoaded = false;
    Game::ios = false;
    Game::devicelang.clear();
    Game::assets.reset();
  }

  void TearDown() override {
    // The launcher goes before the runtime it was created in, and the folder goes last, after
    // flushSettings has run.
    launcher_.reset();
    runtime_.reset();
    Game::assets.reset();
    Game::flushSettings();
    std::filesystem::remove_all(storage_);
  }

  static lumo::DeviceFacts phone(int width, int height, const std::string& platform = "Android") {
    lumo::DeviceFacts facts;
    facts.screenWidth = width;
    facts.screenHeight = height;
    facts.platformName = platform;
    return facts;
  }

  // Starts the launcher; with an existing settings file the display is set up at once.
  void launch(lumo::DeviceFacts facts, bool settingsExist = true,
              std::filesystem::path install = LUMO_INSTALL_DIR) {
    launcher_.reset();
    runtime_ = std::make_unique<lumo::Runtime>(loop_, std::move(facts), storage_, std::move(install));
    runtime_->setHttp(&http_);
    if (settingsExist) lumo::fileio::writeFile(settingsFile(), R"({"valid":true,"data":{}})");
    launcher_ = std::make_unique<Lumo_Mobile>();
    loop_.advance(0);
  }

  std::filesystem::path settingsFile() const { return storage_ / "prefs.conf"; }
  // Needs a display that has been set up: before that launcher_->stage() is null, so tests of that
  // phase query the launcher directly.
  lumo::Stage& stage() const { return *launcher_->stage(); }
  int overlayChildren() const { return stage().nativeOverlay()->numChildren(); }

  lumo::ManualClock clock_;
  lumo::EventLoop loop_{clock_};
  lumo::net::FakeTransport http_{loop_};
  std::filesystem::path storage_;
  std::unique_ptr<lumo::Runtime> runtime_;
  std::unique_ptr<Lumo_Mobile> launcher_;
};
