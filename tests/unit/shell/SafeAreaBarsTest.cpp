// The main screen's bars and content area inside the device's safe area, on a 640 x 960
// pixel screen (two pixels a stage unit).
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Button.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/ProductsListScreen.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <gtest/gtest.h>

namespace {

class SafeAreaBarsTest : public ShellFixture {
 protected:
  // Where the bars and the content area lie, in stage units.
  struct Frame {
    double backTop;        // the top bar's back button
    double barsBottom;     // the bottom bar's buttons' lower edge
    double contentTop;
    double contentHeight;
  };

  void startWithSafeArea(int top, int bottom) {
    runtime_->device().safeAreaTop = top;
    runtime_->device().safeAreaBottom = bottom;
    stage_->setViewPort({0, 0, 640, 960});
    boost::json::object products;
    for (const char* id : {"10", "11"}) {
      products[id] = {{"id", id},   {"active", true}, {"my_price", "1000"}, {"price", "1000"},
                      {"idi", "5"}, {"name", {{"language", {"Dress"}}}},
                      {"associations", {{"categories", {"2"}}, {"images", {"5"}}}}};
    }
    start({{"categories", boost::json::array{nullptr, category("2", "1", "1", "Women")}}, {"products", products}});
  }

  Frame frame() const {
    MainScreen& screen = mainScreen();
    const lumo::Rectangle buttons = screen._buttons->getBounds(nullptr);
    return {screen._back->getBounds(nullptr).y, buttons.y + buttons.height, screen.container->y(),
            screen.contentHeight()};
  }

  // Within a tenth of a pixel: the safe area comes in whole pixels.
  static void expectShifted(const Frame& moved, const Frame& unmoved, double top, double bottom) {
    constexpr double kTenthOfAPixel = 0.05;
    EXPECT_NEAR(moved.backTop, unmoved.backTop + top, kTenthOfAPixel);
    EXPECT_NEAR(moved.barsBottom, unmoved.barsBottom - bottom, kTenthOfAPixel);
    EXPECT_NEAR(moved.contentTop, unmoved.contentTop + top, kTenthOfAPixel);
    EXPECT_NEAR(moved.contentHeight, unmoved.contentHeight - top - bottom, kTenthOfAPixel);
  }
};

TEST_F(SafeAreaBarsTest, BarsKeepClearOfTheBandsAndComeBackWhenTheyGo) {
  startWithSafeArea(0, 0);
  const Frame whole = frame();
  EXPECT_DOUBLE_EQ(whole.barsBottom, Game::stageHeight);

  runtime_->setSafeArea(120, 96);  // 60 and 48 stage units
  expectShifted(frame(), whole, 60, 48);
  // The screen on show is rebuilt to the content area's new height.
  ASSERT_NE(categoryScreen(), nullptr);
  EXPECT_EQ(content().get(), static_cast<lumo::DisplayObject*>(categoryScreen()));
  EXPECT_DOUBLE_EQ(categoryScreen()->_scrollContainer->height(), int(whole.contentHeight - 108));

  runtime_->setSafeArea(0, 0);
  expectShifted(frame(), whole, 0, 0);
}

TEST_F(SafeAreaBarsTest, ASafeAreaKnownAtTheStartPlacesTheBarsAtOnce) {
  startWithSafeArea(120, 96);
  const Frame moved = frame();
  EXPECT_DOUBLE_EQ(moved.barsBottom, Game::stageHeight - 48);
  runtime_->setSafeArea(0, 0);
  expectShifted(moved, frame(), 60, 48);
}

TEST_F(SafeAreaBarsTest, TheStatusBarGapOfAnIPhoneCountsTowardsTheTopBand) {
  Game::ios = true;
  startWithSafeArea(0, 0);
  const Frame withGap = frame();
  ASSERT_GT(Game::statusBarHeight, 0);
  // A band within the gap leaves the bars where they are; one beyond it moves them by the rest.
  runtime_->setSafeArea(int(Game::statusBarHeight * 2), 0);
  expectShifted(frame(), withGap, 0, 0);
  runtime_->setSafeArea(int(Game::statusBarHeight * 2) + 20, 0);
  expectShifted(frame(), withGap, 10, 0);
}

TEST_F(SafeAreaBarsTest, AProductListOnShowKeepsItsDensityAndTakesTheNewHeight) {
  startWithSafeArea(0, 0);
  mainScreen().showprodlist4();
  const double wholeHeight = mainScreen().shownProductList()->_scrollContainer->height();
  runtime_->setSafeArea(120, 96);
  ASSERT_NE(mainScreen().shownProductList(), nullptr);
  EXPECT_EQ(mainScreen().shownProductList()->type(), 4);
  EXPECT_DOUBLE_EQ(mainScreen().shownProductList()->_scrollContainer->height(), wholeHeight - 108);
}

}  // namespace
