/*
 * Runs the app without a device for the shell tests. The constructor makes the storage folder, the
 * runtime and the stage with Game as its root; start() then writes the settings file and turns the
 * loop until the main screen exists, which the content accessors rely on. From there play() is the
 * one way time passes, and the finger helpers feed touches to the stage and play in between.
 * Game's state is static and shared by all tests, so the constructor resets it and the destructor
 * empties it again.
 */
#include "tests/unit/shell/ShellFixture.hpp"

#include "platform/controls/Control.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/PictureDecoder.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TouchInput.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/ScreenStack.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/MainScreen.hpp"
#include "tests/support/TestAssets.hpp"
#include "tests/support/TestStorage.hpp"

#include <functional>
#include <random>

ShellFixture::ShellFixture(double stageWidth, double stageHeight) {
  // The random number keeps test processes that run side by side out of each other's folders.
  storage_ = std::filesystem::temp_directory_path() / ("lumo-shell-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(storage_);
  runtime_ = std::make_unique<lumo::Runtime>(loop_, lumo::DeviceFacts{}, storage_, storage_ / "install");
  runtime_->setHttp(&downloads_);
  // Replaces whatever an earlier test left in the static state; it has to come before the fields
  // set below, which it would otherwise overwrite.
  Game::state = AppState{};
  // Without the app's own words table a text shows as its key, which the tests name.
  Game::l = Lang{};
  Game::shopUrl = kShop;
  Game::devicelang = "en";
  Game::recordScreenCalls = true;
  stage_ = std::make_shared<lumo::Stage>(stageWidth, stageHeight);
  game_ = ScreenStack::createRoot(*stage_);
}

ShellFixture::~ShellFixture() {
  // The order matters: decoding ends and its results are delivered while the stage and the
  // textures still exist, then the display tree goes, and the settings are flushed before their
  // folder is removed.
  lumo::PictureDecoder::shared().waitIdle();
  loop_.runOnce();
  Game::readfromnet.clear();
  Game::loadedTextures.clear();
  stage_->removeChildren(true);
  game_.reset();
  stage_.reset();
  Game::assets.reset();
  Game::flushSettings();
  std::filesystem::remove_all(storage_);
}

void ShellFixture::start(const boost::json::object& storedData, bool firstStart,
                         std::shared_ptr<lumo::AssetManager> assets) {
  boost::json::object data = storedData;
  // Marks the stored data as belonging to the running version, overriding any "vers" the test
  // passed in.
  data["vers"] = "a" + lumo::Runtime::versionNumber();
  boost::json::object record{{"valid", true}};
  if (!firstStart) record["data"] = data;
  lumo::fileio::writeFile(storage_ / "prefs.conf", boost::json::serialize(record));
  game_->aa_start(assets ? std::move(assets) : lumo::testsupport::namedTextures(), 2);
  // The start finishes over several turns of the loop. The limit of 100 turns makes a start that
  // hangs fail at the assertion below instead of blocking the run.
  for (int turn = 0; turn < 100 && !Game::_mainScreen; ++turn) loop_.runOnce();
  ASSERT_TRUE(Game::_mainScreen) << "the main menu was not built";
  play();
}

// Frames are 16 ms, the last one shorter: play(40) steps 16, 16 and 8. Due work runs before each
// step and once more after the last, so play(0) still delivers what is waiting but leaves the
// clock alone.
void ShellFixture::play(double ms) {
  constexpr double kFrameMs = 16;
  for (double done = 0;; done += kFrameMs) {
    // A picture decoded in one round is handed over by the loop in the next, and that may start
    // more work; hence three rounds.
    for (int turn = 0; turn < 3; ++turn) {
      loop_.advance(0);
      lumo::PictureDecoder::shared().waitIdle();
    }
    if (done >= ms) break;
    const double step = std::min(kFrameMs, ms - done);
    loop_.advance(step);
    // The stage counts in seconds, the loop in milliseconds.
    stage_->advanceTime(step / 1000);
  }
}

void ShellFixture::press(double x, double y, int id) { stage_->processTouch(id, lumo::TouchPhase::Began, x, y); }
void ShellFixture::moveTo(double x, double y, int id) { stage_->processTouch(id, lumo::TouchPhase::Moved, x, y); }
void ShellFixture::release(double x, double y, int id) { stage_->processTouch(id, lumo::TouchPhase::Ended, x, y); }

void ShellFixture::tap(double x, double y) {
  press(x, y);
  release(x, y);
  play();
}

// Plays a frame before each move, so ten steps take 160 ms. The last move already reaches the end
// point, and the finger lifts there.
void ShellFixture::drag(double x1, double y1, double x2, double y2, int steps) {
  press(x1, y1);
  for (int i = 1; i <= steps; ++i) {
    play(16);
    const double t = static_cast<double>(i) / steps;
    moveTo(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
  }
  release(x2, y2);
  play();
}

void ShellFixture::pinch(double cx, double cy, double from, double to, int steps) {
  auto fingersAt = [&](lumo::TouchPhase phase, double apart) {
    // Both fingers go in with one call, so the stage never sees one moved without the other. From
    // 100 to 200 apart around x 160 in ten steps, the first move is 110 apart: x 105 and 215.
    stage_->processTouches({{1, phase, cx - apart / 2, cy}, {2, phase, cx + apart / 2, cy}});
  };
  fingersAt(lumo::TouchPhase::Began, from);
  for (int i = 1; i <= steps; ++i) {
    play(16);
    fingersAt(lumo::TouchPhase::Moved, from + (to - from) * i / steps);
  }
  fingersAt(lumo::TouchPhase::Ended, to);
  play();
}

boost::json::object ShellFixture::category(const std::string& id, const std::string& parent,
                                           const std::string& position, const std::string& name, bool active) {
  return {{"id", id},
          {"id_parent", parent},
          {"position", position},
          {"active", active},
          {"name", {{"language", boost::json::array{boost::json::value(name)}}}}};
}

boost::json::object ShellFixture::productWithPictures(const std::string& id, std::initializer_list<const char*> pictures) {
  boost::json::array images;
  for (const char* picture : pictures) images.emplace_back(picture);
  return {{"id", id}, {"active", true}, {"associations", {{"images", images}, {"categories", boost::json::array{}}}}};
}

std::string ShellFixture::jpeg(int width, int height) { return lumo::testsupport::jpegBytes(width, height, 40, 60, 200); }

void ShellFixture::answerPictures() {
  const std::string picture = jpeg(320, 160);
  // Posts carry the app's data requests and stay pending; the others are picture downloads.
  for (const auto& request : http_.pending())
    if (!request.isPost) http_.answer(request.id, picture);
  play();
}

std::size_t ShellFixture::pendingDownloads() const {
  std::size_t count = 0;
  for (const auto& request : http_.pending()) count += request.isPost ? 0 : 1;
  return count;
}

void ShellFixture::layOut() {
  // Parents first: a group places its children, then each child control lays itself out.
  std::function<void(lumo::DisplayObject&)> validateTree = [&](lumo::DisplayObject& object) {
    if (auto* control = dynamic_cast<lumo::Control*>(&object)) control->validate();
    if (auto* container = dynamic_cast<lumo::Sprite*>(&object))
      for (const auto& child : container->children()) validateTree(*child);
  };
  // Laying out a child can change a size its parent has already used, so a second pass follows.
  for (int pass = 0; pass < 2; ++pass) validateTree(*stage_);
}

MainScreen& ShellFixture::mainScreen() const { return *Game::_mainScreen; }

// Null when something else, such as a product list, is on show. The pointer does not own the
// screen and must not be kept once the content changes.
CategoriesList* ShellFixture::categoryScreen() const {
  return dynamic_cast<CategoriesList*>(content().get());
}

std::shared_ptr<lumo::DisplayObject> ShellFixture::content() const {
  return Game::_mainScreen->container->getChildAt(0);
}
