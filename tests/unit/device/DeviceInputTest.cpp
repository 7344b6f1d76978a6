// The device host's input on the whole app: fingers, the mouse, keys, the on-screen
// keyboard and the low-memory report, each pushed into SDL's queue and handled by the
// host as its loop does.
#include "platform/controls/TextInput.hpp"
#include "platform/device/DeviceHost.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/ProductsListScreen.hpp"
#include "tests/unit/device/PushedEvents.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <gmock/gmock.h>

namespace {

using lumo::device::DeviceHost;

class DeviceInputTest : public ShellFixture {
 protected:
  static constexpr int kScreenWidth = 640;  // two pixels a unit on the 320 x 480 stage
  static constexpr int kScreenHeight = 960;

  // Starts the app with three products in one category before the host is attached, since the host
  // works on the app's runtime and asks for its stage. Flushing SDL's queue comes last, so events
  // left from the set-up are not handled as a test's input.
  void SetUp() override {
    boost::json::object products;
    for (const char* id : {"10", "11", "12"}) {
      products[id] = {{"id", id},   {"active", true}, {"my_price", "1000"}, {"price", "1000"},
                      {"idi", "5"}, {"name", {{"language", {"Dress"}}}},
                      {"associations", {{"categories", {"2"}}, {"images", {"5"}}}}};
    }
    start({{"categories", boost::json::array{nullptr, category("2", "1", "1", "Women")}}, {"products", products}});
    stage_->setViewPort({0, 0, kScreenWidth, kScreenHeight});
    lumo::host::HostOptions options;
    options.headless = true;
    options.deviceWidth = kScreenWidth;
    options.deviceHeight = kScreenHeight;
    host_ = std::make_unique<DeviceHost>(options, *runtime_);
    host_->attachApp([this] { return stage_.get(); }, nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // The host was built on a reference to the runtime, so it is released first, while the runtime
  // is still there.
  void TearDown() override { host_.reset(); }

  // The host handles what is queued, then the app plays a frame.
  void handle() {
    host_->pumpEvents();
    play(16);
  }

  // Two fingers on a horizontal line around (160, 240), from `from` to `to` units apart,
  // each finger's move a report of its own, as a touch screen sends them.
  void pinchWithFingers(double from, double to) {
    // Queues one event for each finger and then plays a frame, so the app sees the pinch as it
    // develops and not only its end. The finger ids are far apart and out of order on purpose:
    // nothing may depend on them being 0 and 1.
    const auto both = [&](std::uint32_t type, double apart) {
      events_.finger(type, 501, 160 - apart / 2, 240);
      events_.finger(type, 77, 160 + apart / 2, 240);
      handle();
    };
    both(SDL_FINGERDOWN, from);
    // Moves in ten equal steps. From 300 to 40 the first step is 274 apart, which puts the fingers
    // at x 23 and 297.
    for (int step = 1; step <= 10; ++step) both(SDL_FINGERMOTION, from + (to - from) * step / 10);
    both(SDL_FINGERUP, to);
  }

  // Returns 0 when the content is something other than the products list, so a wrong screen fails
  // the comparison instead of crashing.
  int shownListType() const {
    auto* list = dynamic_cast<ProductsListScreen*>(content().get());
    return list ? list->type() : 0;
  }

  // Touch phases that reached the stage, as "began", "moved", "ended".
  std::vector<std::string> touchesReaching(const std::function<void()>& send) {
    std::vector<std::string> phases;
    // A quad the size of the stage, added last and so on top, receives the touches wherever they
    // land. It is removed again afterwards, so the next call starts with a target of its own.
    auto target = stage_->addChild(std::make_shared<lumo::Quad>(320, 480, 0xFFFFFF));
    target->addEventListener(lumo::TouchEvent::TOUCH, [&](lumo::Event& event) {
      for (const lumo::Touch& touch : static_cast<lumo::TouchEvent&>(event).touches()) {
        if (touch.phase() == lumo::TouchPhase::Began) phases.push_back("began");
        if (touch.phase() == lumo::TouchPhase::Moved) phases.push_back("moved");
        if (touch.phase() == lumo::TouchPhase::Ended) phases.push_back("ended");
      }
    });
    send();
    host_->pumpEvents();
    target->removeFromParent(true);
    return phases;
  }

  PushedEvents events_{kScreenWidth, kScreenHeight, 2};
  std::unique_ptr<DeviceHost> host_;
};

TEST_F(DeviceInputTest, TwoFingersReportedOneByOnePinchTheListDensityAStepAGesture) {
  Game::currCat("2");
  play();
  ASSERT_EQ(shownListType(), 2);
  const struct {
    double from, to;
    // The rows build on each other, starting from type 2. Pinching in goes to 4 and a second pinch
    // in stays there; spreading goes back to 2 and then to 1. Each gesture moves one step at most,
    // however far the fingers travel.
    int shown;
  } gestures[] = {{300, 40, 4}, {300, 40, 4}, {40, 300, 2}, {40, 300, 1}};
  for (const auto& gesture : gestures) {
    pinchWithFingers(gesture.from, gesture.to);
    EXPECT_EQ(shownListType(), gesture.shown) << gesture.from << " to " << gesture.to;
  }
}

TEST_F(DeviceInputTest, FingersKeepTheirOwnIdsAndLandWhereTheyTouch) {
  std::vector<std::pair<int, lumo::Point>> seen;
  auto target = stage_->addChild(std::make_shared<lumo::Quad>(320, 480, 0xFFFFFF));
  target->addEventListener(lumo::TouchEvent::TOUCH, [&](lumo::Event& event) {
    for (const lumo::Touch& touch : static_cast<lumo::TouchEvent&>(event).touches())
      if (touch.phase() == lumo::TouchPhase::Began) seen.push_back({touch.id(), {touch.globalX(), touch.globalY()}});
  });
  // SDL's finger ids are 64 bits wide and this one does not fit an int, while the touch ids are
  // kept as int. The host therefore has to hand out ids of its own that stay distinct.
  events_.finger(SDL_FINGERDOWN, 0x7fffffff12345678, 40, 100);
  events_.finger(SDL_FINGERDOWN, 3, 280, 400);
  host_->pumpEvents();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].first, seen[1].first);
  // Positions travel as floats normalised to the window, so they come back with a small rounding
  // error. For example y 100 is pixel 200 of 960, about 0.2083.
  EXPECT_NEAR(seen[0].second.x, 40, 0.01);
  EXPECT_NEAR(seen[0].second.y, 100, 0.01);
  EXPECT_NEAR(seen[1].second.x, 280, 0.01);
  EXPECT_NEAR(seen[1].second.y, 400, 0.01);
  // A lifted finger's id is free again for the next finger; a move or a lift of a finger
  // that is not down is nothing.
  events_.finger(SDL_FINGERUP, 3, 280, 400);
  events_.finger(SDL_FINGERMOTION, 3, 200, 400);
  events_.finger(SDL_FINGERUP, 3, 200, 400);
  host_->pumpEvents();
  // Only the finger with the long id is still down; the stray move and lift added and removed
  // nothing.
  EXPECT_EQ(stage_->touches().size(), 1u);
  events_.finger(SDL_FINGERDOWN, 12, 160, 240);
  host_->pumpEvents();
  ASSERT_EQ(seen.size(), 3u);
  // The new finger gets the id that the lifted one had, though SDL's own ids for them are 12 and
  // 3.
  EXPECT_EQ(seen[2].first, seen[1].first);
  events_.finger(SDL_FINGERUP, 12, 160, 240);
  events_.finger(SDL_FINGERUP, 0x7fffffff12345678, 40, 100);
  host_->pumpEvents();
  EXPECT_TRUE(stage_->touches().empty());
  target->removeFromParent(true);
}

TEST_F(DeviceInputTest, MouseEventsThatSdlMakesUpFromATouchAreIgnoredRealOnesTouch) {
  using testing::ElementsAre;
  // SDL can send a mouse event for a touch as well, marked with SDL_TOUCH_MOUSEID. Handling both
  // would count one finger twice.
  EXPECT_THAT(touchesReaching([&] {
                events_.finger(SDL_FINGERDOWN, 1, 100, 100);
                events_.mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 100, 100);
                events_.finger(SDL_FINGERUP, 1, 100, 100);
                events_.mouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 100, 100);
              }),
              ElementsAre("began", "ended"))
      << "one touch, from the finger";
  EXPECT_THAT(touchesReaching([&] {
                events_.mouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 100);
                events_.mouseButton(SDL_MOUSEBUTTONUP, 0, 100, 100);
              }),
              ElementsAre("began", "ended"))
      << "a real mouse is a finger";
}

TEST_F(DeviceInputTest, TheBackKeyAndEscapeReachTheKeyHandlerAsEscape) {
  std::vector<int> keys;
  const auto token = runtime_->keyDown.connect([&](int code) { keys.push_back(code); });
  for (const SDL_Keycode key : {SDLK_AC_BACK, SDLK_ESCAPE, SDLK_a, SDLK_F5}) PushedEvents::key(key);
  host_->pumpEvents();
  runtime_->keyDown.disconnect(token);
  // The back key and Escape both arrive as 27, the letter a as 65, the code of its capital, and F5
  // is not passed on at all.
  EXPECT_THAT(keys, testing::ElementsAre(27, 27, 65));
}

TEST_F(DeviceInputTest, AFocusedInputStartsSdlsTextInputAndAShrunkWindowIsTheKeyboardsHeight) {
  auto input = stage_->addChild(std::make_shared<lumo::TextInput>());
  input->setPosition(20, 300);
  int changes = 0;
  const auto token = runtime_->softKeyboardChanged.connect([&] { ++changes; });

  input->setFocus();
  EXPECT_TRUE(SDL_IsTextInputActive());
  PushedEvents::windowResized(kScreenWidth, 600);
  host_->pumpEvents();
  // The window shrank from 960 to 600 pixels, so the keyboard covers 360. The height is in screen
  // pixels, not in stage units.
  EXPECT_EQ(runtime_->coveredByKeyboard(), kScreenHeight - 600);
  EXPECT_EQ(changes, 2) << "shown, then its height";

  input->clearFocus();
  EXPECT_FALSE(SDL_IsTextInputActive());
  // Losing the focus sets the covered height to 0 at once, although the window has not been sized
  // back yet.
  EXPECT_EQ(runtime_->coveredByKeyboard(), 0);
  PushedEvents::windowResized(kScreenWidth, 700);
  host_->pumpEvents();
  EXPECT_EQ(runtime_->coveredByKeyboard(), 0) << "no keyboard shows: a resize is no keyboard";
  runtime_->softKeyboardChanged.disconnect(token);
  input->removeFromParent(true);
}

TEST_F(DeviceInputTest, LowMemoryDropsTheDecodedPicturesNotShownAndKeepsTheCachedFiles) {
  // Makes a picture with its cache entry. The texture is shared by the entry and by the image
  // inside the holder, and only a holder added to the parent counts as shown.
  const auto picture = [](bool onStage, lumo::Sprite& parent) {
    auto texture = lumo::Texture::fromBytes(jpeg(8, 8), 1);
    auto image = std::make_shared<lumo::Image>(texture);
    auto holder = std::make_shared<lumo::Sprite>();
    holder->addChild(image);
    if (onStage) parent.addChild(holder);
    return std::make_pair(holder, Game::LoadedTexture{texture, 8, 8, "P", holder, image});
  };
  auto [shown, shownEntry] = picture(true, mainScreen());
  auto [hidden, hiddenEntry] = picture(false, mainScreen());
  // A weak pointer sees whether the texture is really freed without keeping it alive itself.
  std::weak_ptr<lumo::Texture> hiddenTexture = hiddenEntry.texture;
  Game::loadedTextures = {{"shown", shownEntry}, {"hidden", hiddenEntry}};
  // Drops the test's own copy of the entry. From here the hidden texture is held by the map's
  // entry and by the holder's image alone.
  hiddenEntry = {};
  std::filesystem::create_directories(Game::contentDir);
  lumo::fileio::writeFile(Game::contentDir / "kept.jpg", jpeg(8, 8));
  // Start-up may already have asked for collections, so the check below counts from this number
  // and not from zero.
  const int collections = runtime_->garbageCollectionRequests();

  PushedEvents::report(SDL_APP_LOWMEMORY);
  host_->pumpEvents();

  EXPECT_EQ(Game::loadedTextures.count("shown"), 1u);
  EXPECT_EQ(Game::loadedTextures.count("hidden"), 0u);
  // Releases the holder and the image in it, the last owner once the map's entry is gone.
  hidden.reset();
  EXPECT_TRUE(hiddenTexture.expired()) << "nothing else holds the dropped picture";
  EXPECT_EQ(runtime_->garbageCollectionRequests(), collections + 1);
  EXPECT_TRUE(std::filesystem::exists(Game::contentDir / "kept.jpg"));
  shown->removeFromParent(true);
}

}  // namespace
