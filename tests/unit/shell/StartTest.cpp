/*
 * Checks how the app starts and what its root and bottom bar do right after. StartTest uses the
 * shell fixture, where start() writes the stored record and builds the main screen on a stage
 * without a launcher. SplashTest goes through the launcher with the real install folder and drives
 * its own loop, so that the splash and the order of stored and received data can be seen. Both
 * answer requests by hand through a scripted transport, and both work on Game's static fields,
 * which have to be set before the app starts.
 */
#include "platform/controls/Label.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/Quad.hpp"
#include "platform/json/Json.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/Lumo_Mobile.hpp"
#include "src/ScreenStack.hpp"
#include "src/screens/ButtonTB.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/MainScreen.hpp"
#include "platform/display/PictureDecoder.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <gmock/gmock.h>

namespace {

class StartTest : public ShellFixture {};

TEST_F(StartTest, AFirstStartSpeaksHungarianOnlyOnAHungarianDevice) {
  struct Case {
    const char* device;
    const char* lang;
  } cases[] = {{"hu", "hu"}, {"de", "en"}, {"en", "en"}};
  for (const Case& c : cases) {
    // Each language needs a start of its own, so every round gets a new stage and root; the device
    // language is set before start() reads it.
    stage_ = std::make_shared<lumo::Stage>(320, 480);
    game_ = ScreenStack::createRoot(*stage_);
    Game::devicelang = c.device;
    // Writes a record without data, so no stored language can decide in place of the device's.
    start({}, true);
    EXPECT_EQ(Game::lang, c.lang) << c.device;
    EXPECT_EQ(Game::l.currLang(), c.lang) << c.device;
  }
}

TEST_F(StartTest, OnIOSTheMainScreenLeavesRoomForTheStatusBar) {
  stage_ = std::make_shared<lumo::Stage>(320, 568);
  game_ = ScreenStack::createRoot(*stage_);
  Game::ios = true;
  start();
  EXPECT_EQ(Game::stageHeightFull, 568);
  // The status bar's height comes off the full 568 and the result is a whole number, 545. The bars
  // then take 80 more from the content area.
  EXPECT_EQ(Game::stageHeight, 545);
  EXPECT_DOUBLE_EQ(Game::statusBarHeight, Game::GAP * 2.2);
  EXPECT_DOUBLE_EQ(Game::_mainScreen->y(), Game::statusBarHeight);
  EXPECT_EQ(Game::version.front(), 'i');
  EXPECT_DOUBLE_EQ(mainScreen().contentHeight(), 545 - 80);
}

TEST_F(StartTest, TheStartSendsTheFirstLoadAndBuildsTheLayersOnce) {
  start();
  ASSERT_FALSE(http_.requests().empty());
  const boost::json::value sent = lumo::json::parseOr(http_.requests().front().data, nullptr);
  EXPECT_EQ(lumo::json::toText(lumo::json::member(sent, "action")), "reqFirstLoad");
  EXPECT_EQ(Game::version, "a" + lumo::Runtime::versionNumber());
  EXPECT_GE(runtime_->garbageCollectionRequests(), 1);
  auto layers = Game::_mainScreen;
  // A second call must keep the layers already built: the same main screen, and still four
  // children rather than eight.
  game().showMainMenu();
  EXPECT_EQ(Game::_mainScreen, layers);
  EXPECT_EQ(game().numChildren(), 4);
}

TEST_F(StartTest, SpaceAndXWorkUnlessATextInputHasTheFocus) {
  start();
  // The key codes are 32 for space, 65 for A and 88 for X.
  runtime_->keyDown.emit(32);
  EXPECT_TRUE(stage_->showStats());
  runtime_->keyDown.emit(65);
  EXPECT_TRUE(stage_->showStats()) << "no other key is handled";
  // Clears the flag first, so that only the X key can have set it again.
  stage_->clearRedraw();
  runtime_->keyDown.emit(88);
  EXPECT_TRUE(stage_->requiresRedraw()) << "every texture is uploaded again";

  auto input = mainScreen().addChild(std::make_shared<lumo::TextInput>());
  input->setFocus();
  ASSERT_TRUE(input->hasFocus());
  runtime_->keyDown.emit(32);
  EXPECT_TRUE(stage_->showStats()) << "typing a space does not switch the statistics";
  input->clearFocus();
  runtime_->keyDown.emit(32);
  EXPECT_FALSE(stage_->showStats());
}

// What counts is how far the button itself moved between press and lift, as when a list scrolls
// under the finger. A finger 200 units away still fires if the button stood still; 29 units of
// button movement fire and 30 do not, and the direction makes no difference.
TEST_F(StartTest, ABottomBarButtonFiresUnlessItWasCarriedThirtyUnitsAway) {
  start();
  struct Case {
    double carriedBy;  // the button's own movement between press and lift
    double fingerBy;   // where the finger goes meanwhile
    bool fires;
  } cases[] = {{0, 0, true}, {0, 200, true}, {29, 0, true}, {30, 0, false}, {-45, 30, false}};
  for (const Case& c : cases) {
    auto holder = stage_->addChild(std::make_shared<lumo::Sprite>());
    // The button sits in a holder at (100, 300) and is 106 x 40, so the press at (150, 320) lands
    // on it, and moving the holder carries it along.
    auto button = holder->addChild(std::make_shared<ButtonTB>(Game::assets->getTexture("products"), 106, 40, 0xFFFFFF,
                                                              0x000000, "Products"));
    holder->setPosition(100, 300);
    std::vector<std::string> fired;
    button->addEventListener(lumo::Event::TRIGGERED, [&](lumo::Event& e) {
      // The event's data is the button's name; the cast throws if it holds another type.
      fired.push_back(std::any_cast<std::string>(e.data()));
    });
    press(150, 320, 7);
    holder->setY(300 + c.carriedBy);
    moveTo(150 + c.fingerBy, 320, 7);
    release(150 + c.fingerBy, 320, 7);
    EXPECT_EQ(fired, c.fires ? std::vector<std::string>{"Products"} : std::vector<std::string>{})
        << c.carriedBy << " " << c.fingerBy;
    holder->removeFromParent(true);
  }
}

TEST_F(StartTest, TheBottomBarButtonDrawsItsIconAndTextOnTheSixtyPercentLine) {
  start();
  ButtonTB button(Game::assets->getTexture("products"), 106, 40, 0xFFFFFF, 0x000000, "MyCart");
  EXPECT_EQ(button.name(), "MyCart");
  const lumo::Rectangle icon = button.icon()->getBounds(&button);
  // 24 is 60 percent of the height of 40: the icon ends on that line and the caption begins there.
  // 53 is half the width of 106.
  EXPECT_DOUBLE_EQ(icon.y + icon.height, 24);
  EXPECT_DOUBLE_EQ(icon.x + icon.width / 2, 53);
  EXPECT_EQ(button.icon()->color(), 0x000000u);
  const lumo::Rectangle caption = button.caption()->getBounds(&button);
  EXPECT_DOUBLE_EQ(caption.y, 24);
  EXPECT_NEAR(caption.x + caption.width / 2, 53, 0.5);
  EXPECT_EQ(button.caption()->styleName(), "blackboldsmall");

  // With -1 as the last colour the icon takes the one before it, 0xFFFFFF, and an empty text makes
  // no caption at all.
  ButtonTB plain(lumo::Texture::fromColor(20, 20, 0), 106, 40, 0xFFFFFF, -1, "");
  EXPECT_EQ(plain.caption(), nullptr);
  EXPECT_EQ(plain.icon()->color(), 0xFFFFFFu);
}

// The launcher with the real install folder: the splash stays while nothing is stored
// and goes within half a second once the first catalogue answer shows the categories.
class SplashTest : public ::testing::Test {
 protected:
  SplashTest() {
    storage_ = std::filesystem::temp_directory_path() / ("lumo-shell-splash-" + std::to_string(::getpid()));
    // An earlier process with the same id may have left its folder behind, and an old settings
    // file in it would spoil the first start.
    std::filesystem::remove_all(storage_);
    std::filesystem::create_directories(storage_);
    lumo::DeviceFacts phone;
    phone.screenWidth = 1080;
    phone.screenHeight = 1920;
    phone.platformName = "Android";
    runtime_ = std::make_unique<lumo::Runtime>(loop_, phone, storage_, LUMO_INSTALL_DIR);
    runtime_->setHttp(&http_);
    // This fixture does not share the shell fixture's reset, so the static fields that an earlier
    // test may have changed are set here, before a launcher exists to read them.
    Game::shopUrl = "http://shop.test";
    Game::firstLoaded = false;
    Game::settings = boost::json::object{};
    Game::readfromnet.clear();
    Game::loadedTextures.clear();
    lumo::fileio::writeFile(storage_ / "prefs.conf", R"({"valid":true})");
  }
  ~SplashTest() override {
    // Decoding ends before the launcher and its stage go, and the settings are flushed while their
    // folder still exists.
    lumo::PictureDecoder::shared().waitIdle();
    launcher_.reset();
    Game::readfromnet.clear();
    Game::loadedTextures.clear();
    Game::assets.reset();
    Game::flushSettings();
    std::filesystem::remove_all(storage_);
  }
  // Moves in steps of 10 ms and waits for the decoder after each, so a finished picture is
  // delivered by the next step at the latest.
  void play(double ms) {
    for (double done = 0; done < ms; done += 10) {
      loop_.advance(10);
      lumo::PictureDecoder::shared().waitIdle();
    }
  }
  int splashParts() const { return launcher_->stage()->nativeOverlay()->numChildren(); }

  lumo::ManualClock clock_;
  lumo::EventLoop loop_{clock_};
  lumo::net::FakeTransport http_{loop_};
  std::filesystem::path storage_;
  std::unique_ptr<lumo::Runtime> runtime_;
  std::unique_ptr<Lumo_Mobile> launcher_;
};

TEST_F(SplashTest, TheSplashGoesOnceTheFirstContentShows) {
  launcher_ = std::make_unique<Lumo_Mobile>();
  play(2000);
  ASSERT_TRUE(Game::_mainScreen) << "the main menu was built";
  EXPECT_FALSE(Game::firstLoaded);
  // Both parts of the splash are still up after two seconds, although the main menu exists: it
  // waits for content, not for time.
  EXPECT_EQ(splashParts(), 2);

  ASSERT_FALSE(http_.pending().empty());
  http_.answer(http_.pending().front().id,
               R"({"reqCategoriesUpdate":[{"id":"2","id_parent":"1","active":"1","position":"1",
                                           "name":{"language":["Women"]}}]})");
  // One step is enough to deliver the answer and build the categories; the splash has the
  // following 500 ms to go.
  play(10);
  EXPECT_TRUE(Game::firstLoaded);
  EXPECT_NE(Game::_mainScreen->categoryScreen(), nullptr);
  play(500);
  EXPECT_EQ(splashParts(), 0);
}

// The store is read on a worker while the assets load; the shop's first answer, given
// the moment its request goes out, is what the start ends with, in settings and on disk,
// however late the stored record's read comes back.
TEST_F(SplashTest, AShopAnsweringAtOnceEndsTheStartWithTheNewerData) {
  const std::string category = R"({"id":"2","id_parent":"1","active":"1","position":"1","name":{"language":["NAME"]}})";
  // Cuts the template before NAME and puts the given name and the closing brackets in its place,
  // so the stored and the received category differ in nothing but the name.
  auto named = [&category](const std::string& name) { return category.substr(0, category.find("NAME")) + name + "\"]}}"; };
  // Two nulls come first so that the category lies at index 2, its own id, as the file keeps it.
  lumo::fileio::writeFile(storage_ / "prefs.conf", R"({"valid":true,"data":{"vers":")" + Game::versionText() +
                                                       R"(","lang":"en","categories":[null,null,)" + named("Stored") + "]}}");
  // Yields the first post ever sent, or null while there is none. It is looked up afresh on each
  // use, since the list may grow while the loop runs.
  auto firstPost = [this]() -> const lumo::net::FakeTransport::Request* {
    for (const auto& request : http_.requests())
      if (request.isPost) return &request;
    return nullptr;
  };
  launcher_ = std::make_unique<Lumo_Mobile>();
  // Small steps stop within 10 ms of the request going out, so the answer can overtake the read of
  // the stored record. After 200 steps, two seconds, the loop gives up.
  for (int turn = 0; turn < 200 && firstPost() == nullptr; ++turn) play(10);
  ASSERT_NE(firstPost(), nullptr);
  http_.answer(firstPost()->id, R"({"reqCategoriesUpdate":[)" + named("Received") + "]}");
  play(2000);
  // The category screen orders the list in settings for showing; the file keeps it by id.
  const boost::json::value* shown = lumo::json::walk(Game::settings, {"categories", "0", "name", "language", "0"});
  ASSERT_NE(shown, nullptr) << boost::json::serialize(Game::settings);
  EXPECT_EQ(*shown, "Received");
  // Writes the settings out now; the file could otherwise still hold the stored name.
  Game::flushSettings();
  const boost::json::value root = boost::json::parse(lumo::fileio::readFile(storage_ / "prefs.conf").value());
  const boost::json::value* stored = lumo::json::walk(root, {"data", "categories", "2", "name", "language", "0"});
  ASSERT_NE(stored, nullptr) << boost::json::serialize(root);
  EXPECT_EQ(*stored, "Received");
}

}  // namespace
