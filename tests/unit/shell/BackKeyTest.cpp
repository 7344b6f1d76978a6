// The back key (key code 27): it closes what lies on top, one thing a press, and on
// the categories screen sends the app to the background.
#include "platform/display/Quad.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/ProductPage.hpp"
#include "src/screens/ProductsListScreen.hpp"
#include "src/screens/SelectSizeColor.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <gmock/gmock.h>

namespace {

class BackKeyTest : public ShellFixture {
 protected:
  static constexpr int kBack = 27;

  void SetUp() override {
    // Category 3 has 2 as its parent, which gives the list test a level to climb, and product 8 is
    // there for the product page test.
    start({{"categories", boost::json::array{nullptr, category("2", "1", "1", "Women"), category("3", "2", "1", "Dresses")}},
           {"products", boost::json::object{{"8", productWithPictures("8", {"81"})}}}});
    // An answer may make the app send another request, so the pending list is read again each time
    // round until it is empty; the tests then begin with no request open.
    while (!http_.pending().empty()) {
      http_.answer(http_.pending().front().id, "{}");
      play(1000);
    }
    runtime_->backgroundRequested.connect([this] { ++backgrounded_; });
  }

  // Plays no time: only what is already due runs, so a press right after a message appears still
  // falls within its first half second.
  void back() {
    runtime_->keyDown.emit(kBack);
    play();
  }

  static std::shared_ptr<lumo::Sprite> page() {
    // The quad gives the page something to show; an empty page would leave the overlay without
    // children, and the counts of 1 below would fail.
    auto page = std::make_shared<lumo::Sprite>();
    page->addChild(std::make_shared<lumo::Quad>(320, 480, 0xFFFFFF));
    return page;
  }

  int backgrounded_ = 0;
};

TEST_F(BackKeyTest, ClosesTheMessageThenTheOverlayThenSendsTheAppToTheBackground) {
  Game::addOverlayFullPage(page());
  Game::addMessage("Your cart is empty.", "categorylist");
  back();
  EXPECT_EQ(Game::messageLayer->numChildren(), 0) << "the message goes first, even within its first half second";
  EXPECT_EQ(Game::overlay->numChildren(), 1);
  EXPECT_NE(categoryScreen(), nullptr) << "its after-action ran";
  back();
  EXPECT_EQ(Game::overlay->numChildren(), 0);
  EXPECT_EQ(backgrounded_, 0);
  back();
  EXPECT_EQ(backgrounded_, 1) << "on the categories screen the app goes to the background";
}

TEST_F(BackKeyTest, OnTheProductPageClosesTheZoomOrSelectorBeforeThePage) {
  Game::reqShowProduct("8");
  auto product = std::dynamic_pointer_cast<ProductPage>(Game::overlayContent);
  ASSERT_NE(product, nullptr);
  product->showColorAndSize();
  back();
  EXPECT_EQ(product->selector()->parent(), nullptr) << "the selector went";
  EXPECT_EQ(Game::overlayContent, product) << "the page stays";
  back();
  EXPECT_EQ(Game::overlay->numChildren(), 0);
}

TEST_F(BackKeyTest, GoesOneLevelUpInTheProductLists) {
  // lastcat holds the way back: with category 3 on show, one press returns to 2 and the next to
  // the categories. The indicator that a list without products brings up has to go first, as the
  // back key does nothing under it.
  Game::lastcat = {"2"};
  Game::currCat("3");
  Game::hideProgressInd();
  back();
  ASSERT_NE(mainScreen().shownProductList(), nullptr);
  EXPECT_EQ(Game::_currCat, "2");
  back();
  EXPECT_NE(categoryScreen(), nullptr);
  EXPECT_TRUE(mainScreen().container->contains(categoryScreen()));
  EXPECT_EQ(backgrounded_, 0);
}

TEST_F(BackKeyTest, DoesNothingWhileTheIndicatorWaitsForAnAnswer) {
  Game::addOverlayFullPage(page());
  Game::showProgressInd();
  back();
  EXPECT_EQ(Game::overlay->numChildren(), 1);
  EXPECT_TRUE(Game::progressShown());
  EXPECT_EQ(backgrounded_, 0);
}

}  // namespace
