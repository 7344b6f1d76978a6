/*
 * Checks the layers that Game stacks over the main screen: the overlay for dialogs and pages, then
 * messages, then the progress indicator. The tests put something on a layer through Game's static
 * functions, tap at stage coordinates, and read the layers' children, filters and touchability. A
 * message or dialog blurs what lies under it until it closes, and backdrops catch the taps meant
 * for the screen below. Further tests cover which pictures and folders are freed, which requests
 * are queued, and how a failed answer leaves the screen usable.
 */
#include "platform/controls/Label.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/BlurFilter.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Quad.hpp"
#include "platform/json/Json.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/utils/ReadData.hpp"
#include "src/screens/ButtonVantor.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/RotateProgressImage.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;

namespace {

class LayersTest : public ShellFixture {
 protected:
  void SetUp() override {
    start({{"categories", boost::json::array{nullptr, category("2", "1", "1", "Women")}}});
    // Only these two keys have words; a text that matches neither is shown as it was given.
    Game::l.words = boost::json::parse(R"({"CartSendOk":{"en":"Thank you for your order!"},
                                          "emptycart":{"en":"Your cart is empty."}})");
  }

  // A 200 x 100 dialog with one 8 x 8 button named "ok" on its middle.
  static std::shared_ptr<lumo::Sprite> dialog() {
    auto page = std::make_shared<lumo::Sprite>();
    page->addChild(std::make_shared<lumo::Quad>(200, 100, 0x808080));
    auto ok = page->addChild(std::make_shared<ButtonVantor>(Game::assets->getTexture("white")));
    ok->setName("ok");
    // Centres the button: (200 - 8) / 2 = 96 and (100 - 8) / 2 = 46.
    ok->setPosition(96, 46);
    return page;
  }

  std::string messageText() const {
    for (const auto& child : Game::messageLayer->children())
      if (auto label = std::dynamic_pointer_cast<lumo::Label>(child)) return label->text();
    return "<none>";
  }

  // A product list (without products it shows the progress indicator, taken down here).
  void openList() {
    Game::currCat("2");
    Game::hideProgressInd();
  }

  static bool blurred(const lumo::DisplayObject& object) {
    return std::dynamic_pointer_cast<lumo::BlurFilter>(object.filter()) != nullptr;
  }
};

// A higher child index is drawn later, so progress covers messages, messages cover the overlay,
// and the overlay covers the main screen.
TEST_F(LayersTest, LayersLieAboveTheMainScreenInTheirOrder) {
  ASSERT_EQ(game().numChildren(), 4);
  EXPECT_EQ(game().getChildAt(0), Game::_mainScreen);
  EXPECT_EQ(game().getChildAt(1), Game::overlay);
  EXPECT_EQ(game().getChildAt(2), Game::messageLayer);
  EXPECT_EQ(game().getChildAt(3), Game::progressLayer);
}

// The text is looked up as a whole: "CartSendOk" finds its words, while "CartSendOk_2" has no
// entry of its own and appears unchanged, not cut at the underscore. The other cases check that an
// underscore inside a sentence costs no text either.
TEST_F(LayersTest, AMessageShowsItsWholeTextLookedUp) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"CartSendOk", "Thank you for your order!"},
      {"CartSendOk_2", "CartSendOk_2"},
      {"Hello Anna Kiss!", "Hello Anna Kiss!"},
      {"Hello Anna_B!", "Hello Anna_B!"},
      {"Out of stock_ sorry", "Out of stock_ sorry"},
  };
  for (const Case& c : cases) {
    Game::addMessage(c.text);
    EXPECT_EQ(messageText(), c.shown) << c.text;
    // The two children are the backdrop and the label; a message left over from the round before
    // would make it four.
    EXPECT_EQ(Game::messageLayer->numChildren(), 2) << "a new message replaces the old one";
  }
}

TEST_F(LayersTest, AMessageIsCentredOverTheBlurredOverlayAndTakesNoTouches) {
  Game::addMessage("CartSendOk");
  ASSERT_EQ(Game::messageLayer->numChildren(), 2);
  auto backdrop = std::dynamic_pointer_cast<ButtonVantor>(Game::messageLayer->getChildAt(0));
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->name(), "cancel");
  EXPECT_DOUBLE_EQ(backdrop->alpha(), 0.8);
  EXPECT_EQ(backdrop->getBounds(nullptr), (lumo::Rectangle{0, 0, 320, 480}));
  auto label = Game::messageLayer->getChildAt(1);
  // The label lies above the backdrop, so if it took touches, a tap on the text would not reach
  // the backdrop that closes the message.
  EXPECT_FALSE(label->touchable());
  const lumo::Rectangle box = label->getBounds(nullptr);
  EXPECT_NEAR(box.y + box.height / 2, 240, 0.5);
  EXPECT_TRUE(blurred(*Game::overlay));
}

TEST_F(LayersTest, ATapAnywhereClosesTheMessageAndRunsItsAfterAction) {
  openList();
  // The layer's name carries the after-action while the message is up and is emptied on closing.
  // The suffix "_x" does not keep "categorylist" from being recognised.
  Game::addMessage("emptycart", "categorylist_x");
  EXPECT_EQ(Game::messageLayer->name(), "categorylist_x");
  // A tap before this time is up would be ignored, so tests that close a message by tapping play
  // the guard first.
  play(Game::kMessageTapGuardMs);
  tap(300, 20);
  EXPECT_EQ(Game::messageLayer->numChildren(), 0);
  EXPECT_EQ(Game::messageLayer->name(), "");
  EXPECT_FALSE(blurred(*Game::overlay));
  EXPECT_NE(categoryScreen(), nullptr) << "the after-action shows the categories";

  openList();
  Game::addMessage("CartSendOk");
  play(Game::kMessageTapGuardMs);
  tap(160, 240);
  EXPECT_EQ(Game::messageLayer->numChildren(), 0);
  // A null category screen means that the product list is still the content, since the lookup
  // yields null for a screen of another type.
  EXPECT_EQ(categoryScreen(), nullptr) << "no after-action, no change";
}

TEST_F(LayersTest, TapsInTheMessagesFirstHalfSecondDoNotCloseIt) {
  Game::addMessage("CartSendOk");
  tap(160, 240);  // the second tap of a double tap that brought the message
  // Taps play no time of their own, so this one comes 20 ms before the guard ends and the last one
  // exactly at its end. The ignored taps do not start the guard again, otherwise the last tap
  // would fail too.
  play(Game::kMessageTapGuardMs - 20);
  tap(160, 240);
  EXPECT_EQ(messageText(), "Thank you for your order!");
  play(20);
  tap(160, 240);
  EXPECT_EQ(Game::messageLayer->numChildren(), 0);
}

TEST_F(LayersTest, TwoIndicatorsGoWithOneHideAndBlockTouchesMeanwhile) {
  Game::showProgressInd();
  Game::showProgressInd();
  // Each indicator adds a backdrop and a spinner, so two make four children, and a single hide has
  // to clear them all.
  ASSERT_EQ(Game::progressLayer->numChildren(), 4);
  auto spinner = std::dynamic_pointer_cast<RotateProgressImage>(Game::progressLayer->getChildAt(1));
  ASSERT_NE(spinner, nullptr);
  EXPECT_DOUBLE_EQ(Game::progressLayer->getChildAt(0)->alpha(), 0.5);

  Game::screenCalls.clear();
  tap(54, 460);  // the bottom bar's "Products" lies under the backdrop
  EXPECT_THAT(Game::screenCalls, testing::IsEmpty());

  Game::hideProgressInd();
  EXPECT_EQ(Game::progressLayer->numChildren(), 0);
  EXPECT_TRUE(spinner->isDisposed());
  // The test's own pointer keeps the spinner alive after its removal. If its animation were still
  // running, the 200 ms below would turn it further.
  const double angle = spinner->image()->rotation();
  play(200);
  EXPECT_EQ(spinner->image()->rotation(), angle) << "a removed spinner stands still";
}

TEST_F(LayersTest, ADialogBlursAndBlocksTheMainScreenUntilItsBackdropIsTapped) {
  auto page = dialog();
  Game::addOverlay(page);
  EXPECT_TRUE(blurred(*Game::_mainScreen));
  EXPECT_FALSE(Game::_mainScreen->touchable());
  EXPECT_EQ(Game::overlayContent, page);
  const lumo::Rectangle box = page->getBounds(nullptr);
  // The 200 x 100 dialog comes to lie at x 60 to 260 and y 190 to 290 on the 320 x 480 stage. Its
  // button thus covers the stage's middle, where the first tap goes, and (20, 20) is well outside.
  EXPECT_NEAR(box.x + box.width / 2, 160, 0.01);
  EXPECT_NEAR(box.y + box.height / 2, 240, 0.01);

  int okTaps = 0;
  page->getChildByName("ok")->addEventListener(lumo::Event::TRIGGERED, [&](lumo::Event&) { ++okTaps; });
  tap(160, 240);  // the dialog's own button does not close it
  EXPECT_EQ(okTaps, 1);
  EXPECT_EQ(Game::overlay->numChildren(), 1);

  tap(20, 20);  // the dim area beside the dialog
  EXPECT_EQ(Game::overlay->numChildren(), 0);
  EXPECT_TRUE(page->isDisposed());
  EXPECT_EQ(Game::overlayContent, nullptr);
  EXPECT_FALSE(blurred(*Game::_mainScreen));
  EXPECT_TRUE(Game::_mainScreen->touchable());
}

TEST_F(LayersTest, AMessageOverADialogBlursItUntilTheMessageCloses) {
  Game::addOverlay(dialog());
  Game::addMessage("CartSendOk");
  EXPECT_TRUE(blurred(*Game::overlay));
  play(Game::kMessageTapGuardMs);
  tap(20, 20);
  EXPECT_EQ(Game::messageLayer->numChildren(), 0);
  EXPECT_FALSE(blurred(*Game::overlay));
  EXPECT_EQ(Game::overlay->numChildren(), 1) << "the tap closed the message only";
  // The dialog is still open, so the main screen's blur has to outlast the message's.
  EXPECT_TRUE(blurred(*Game::_mainScreen));
}

TEST_F(LayersTest, AFullPageCoversTheScreenAndAnEmptyOneShowsNothing) {
  Game::ios = true;
  Game::statusBarHeight = 22.528;
  auto page = dialog();
  Game::addOverlayFullPage(page);
  EXPECT_EQ(Game::overlay->numChildren(), 1);
  // On iOS a full page starts below the status bar, at its exact height without rounding.
  EXPECT_DOUBLE_EQ(page->y(), 22.528);
  EXPECT_FALSE(blurred(*Game::_mainScreen));

  auto empty = std::make_shared<lumo::Sprite>();
  Game::addOverlayFullPage(empty);
  EXPECT_EQ(Game::overlay->numChildren(), 0) << "the old page is gone all the same";
  EXPECT_TRUE(page->isDisposed());
  EXPECT_EQ(Game::overlayContent, empty);
  Game::statusBarHeight = 0;
  Game::ios = false;
}

TEST_F(LayersTest, ClosingTheOverlayDisposesThePageAndFreesTheProductPictures) {
  auto texture = lumo::Texture::fromColor(4, 4, 0xFF0000);
  // Both entries share one texture and differ in their path: the picture ending in "-toapp2.jpg"
  // goes with the page, the one ending in "-home-2.jpg" stays loaded.
  Game::loadedTextures = {{"a/img/p/1/1-toapp2.jpg", {texture, 4, 4, "P", {}, nullptr}},
                          {"a/img/p/2/2-home-2.jpg", {texture, 4, 4, "Pl", {}, nullptr}}};
  auto page = dialog();
  Game::addOverlayFullPage(page);
  Game::removeOverlay();
  EXPECT_EQ(Game::overlay->numChildren(), 0);
  EXPECT_TRUE(page->isDisposed()) << "a closed page does not live on until the next overlay";
  EXPECT_EQ(Game::overlayContent, nullptr);
  EXPECT_EQ(Game::loadedTextures.size(), 1u);
  EXPECT_EQ(Game::loadedTextures.count("a/img/p/2/2-home-2.jpg"), 1u);
}

TEST_F(LayersTest, CategoryPicturesAreDeletedAndTheScreenRebuiltUnseen) {
  std::filesystem::create_directories(Game::catImagesDir);
  lumo::fileio::writeFile(Game::catImagesDir / "2-appCateg2.jpg", "jpeg");
  // Only the paths matter here, so the entries hold no texture: the one under img/c/ has to go and
  // the one under img/p/ has to stay.
  Game::loadedTextures = {{"shop.test/img/c/2-appCateg2.jpg", {}}, {"shop.test/img/p/1/1-home-2.jpg", {}}};
  Game::currCat("2");
  auto list = content();
  Game::deleteCatPictures();
  EXPECT_FALSE(std::filesystem::exists(Game::catImagesDir));
  EXPECT_EQ(Game::loadedTextures.size(), 1u);
  EXPECT_EQ(content(), list) << "the product list stays on show";
  EXPECT_TRUE(mainScreen()._back->visible()) << "and keeps its back button";
  ASSERT_NE(mainScreen().categoryScreen(), nullptr);
  // Having no parent shows that the new category screen was built but not put on show, which would
  // have replaced the product list.
  EXPECT_EQ(mainScreen().categoryScreen()->parent(), nullptr);

  Game::deleteContentDir();
  EXPECT_FALSE(std::filesystem::exists(Game::contentDir));
  Game::deleteContentDir();  // a missing folder is no error
}

TEST_F(LayersTest, ComingBackAsksForASignedInCustomerOnly) {
  // Reads the action names out of the queued request texts, in queue order. A text that does not
  // parse counts as null instead of throwing.
  auto queuedActions = [] {
    std::vector<std::string> actions;
    for (const auto& request : Game::readfromnet) {
      const boost::json::value sent = lumo::json::parseOr(request->requestText(), nullptr);
      actions.push_back(lumo::json::toText(lumo::json::member(sent, "action")));
    }
    return actions;
  };
  // The start has queued requests of its own; without this the first check would not find the
  // queue empty.
  Game::readfromnet.clear();
  Game::refresh();
  EXPECT_THAT(queuedActions(), testing::IsEmpty());
  Game::settings.as_object()["customer"] = {{"id_customer", "5"}, {"secure_key", "k"}};
  Game::refresh();
  EXPECT_THAT(queuedActions(), ElementsAre("reqUserUpdate"));
}

TEST_F(LayersTest, ALostOrUnreadableAnswerTakesItsIndicatorDownAndTheScreenTakesTouchesAgain) {
  // Leftover requests from the start are answered first, so that the last pending one below is the
  // address request.
  while (!http_.pending().empty()) {
    http_.answer(http_.pending().front().id, "{}");
    play();
  }
  struct Case {
    const char* name;
    std::function<void(lumo::net::HttpTransport::RequestId)> end;
  };
  // The cut-off body begins like a proper answer and breaks off before its brackets close, so it
  // must be refused as a whole and not stored in part.
  const Case cases[] = {
      {"I/O error", [this](auto id) { http_.fail(id, lumo::net::Outcome::IoError); }},
      {"network error", [this](auto id) { http_.fail(id, lumo::net::Outcome::NetworkError); }},
      {"cut-off body", [this](auto id) { http_.answer(id, R"({"reqAddNewAddress":{"address":{"id":"7")"); }},
      {"empty body", [this](auto id) { http_.answer(id, ""); }},
  };
  Game::settings.as_object()["customer"] = {{"id_customer", "5"}, {"secure_key", "k"}};
  for (const Case& c : cases) {
    Game::reqAddNewAddress({{"alias", "home"}});
    play(1000);
    ASSERT_EQ(Game::progressLayer->numChildren(), 2) << c.name;
    ASSERT_FALSE(http_.pending().empty()) << c.name;
    // Settings are flushed before each reading of the file, here and after the failure; otherwise
    // a change still held in memory would escape the comparison.
    Game::flushSettings();
    const std::string stored = *lumo::fileio::readFile(storage_ / "prefs.conf");
    c.end(http_.pending().back().id);
    play();
    Game::flushSettings();
    EXPECT_EQ(Game::progressLayer->numChildren(), 0) << c.name;
    EXPECT_EQ(*lumo::fileio::readFile(storage_ / "prefs.conf"), stored) << c.name << ": nothing stored";
    EXPECT_EQ(messageText(), Game::kNoAnswerMessage) << c.name << ": the shopper is told";
    play(Game::kMessageTapGuardMs);
    tap(160, 200);
    EXPECT_EQ(Game::messageLayer->numChildren(), 0) << c.name << ": a tap closes the message";
    // The tap that closed the message must not count as one that reached the categories, so the
    // record starts empty for the second tap at the same place.
    Game::screenCalls.clear();
    tap(160, 200);
    EXPECT_THAT(Game::screenCalls, testing::Contains("currCat(2)")) << c.name << ": a tap reaches the categories again";
    mainScreen().showlastProd();
    play(6000);  // probes after an I/O error find the shop unreachable no longer
    // Nothing may stay pending for the next case, which ends the last request in the list and
    // expects a single indicator.
    while (!http_.pending().empty()) {
      http_.answer(http_.pending().front().id, "{}");
      play(1000);
    }
  }
}

}  // namespace
