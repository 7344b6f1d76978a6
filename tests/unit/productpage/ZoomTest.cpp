/*
 * Drives the product page's picture zoom with simulated touches and checks what the page shows
 * afterwards. The fixture opens the page and has its pictures answered at a chosen size; the tests
 * then touch picture "51" and read the zoom sheet's scale and place. While zoom is open the
 * picture has left its wrapper for the sheet, and closing has to hand it back, so both ends are
 * checked. sheet() is null while zoom is closed, so it may be read only after an opening touch.
 */
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Button.hpp"
#include "src/screens/ProductPage.hpp"
#include "src/screens/TouchSheetIgnit.hpp"
#include "src/screens/TouchSheetLumo.hpp"
#include "tests/unit/productpage/PageFixture.hpp"

#include <gtest/gtest.h>

namespace {

using lumo::TouchPhase;

// Pictures of 300 x 450 stand 230 x 345 in the column; on the 320 x 480 stage they
// cover it at 480 / 345.
constexpr double kCoverFit = 480.0 / 345.0;

class ZoomTest : public PageFixture {
 protected:
  void SetUp() override { openWithPictures(300, 450); }
  // Each step builds on the one before: catalogue, then page, then the answers for its pictures.
  // width and height are the picture's own size, not the size at which it stands in the column.
  void openWithPictures(int width, int height) {
    start(catalogue());
    openPage();
    answerPicturesInReverse(width, height);
  }
  ProductPage& page() { return *shownPage(); }
  void tapClose() {
    const lumo::Rectangle close = page()._closebutton->getBounds(nullptr);
    tap(close.x + close.width / 2, close.y + close.height / 2);
  }
  // The picture is back in its wrapper at scale 1 and nothing is left of the zoom view.
  void expectClosed(const std::string& pictureId) {
    EXPECT_FALSE(page().zoomOpen());
    EXPECT_EQ(page()._tsContainer->numChildren(), 0);
    TouchSheetIgnit& wrapper = wrapperOf(pictureId);
    // ASSERT_EQ leaves this helper before getChildAt(0) could reach into an empty wrapper; the
    // calling test itself goes on.
    ASSERT_EQ(wrapper.numChildren(), 1);
    EXPECT_DOUBLE_EQ(wrapper.getChildAt(0)->scaleX(), 1);
    // -115 is half the column width of 230: at scale 1 the picture stands centred across its
    // wrapper's origin.
    EXPECT_DOUBLE_EQ(wrapper.getChildAt(0)->x(), -115);
    EXPECT_FALSE(wrapper.multiFingerMark());
  }
};

struct SingleTouchCase {
  const char* name;
  double travel;  // how far the finger moves before it is lifted, in stage units
  bool opens;
};

class SingleTouchTest : public ZoomTest, public testing::WithParamInterface<SingleTouchCase> {};

TEST_P(SingleTouchTest, OpensTheZoomViewOnlyWhenTheTouchEndsUnderOneUnitFromItsStart) {
  const lumo::Point at = visibleCentreOf("51");
  // Factors 0.6 and 0.8 put the end at a distance of travel from the start: 30 gives 18 across and
  // 24 down. A travel of exactly 1 counts as a drag, so the limit is strict.
  const lumo::Point end{at.x + GetParam().travel * 0.6, at.y + GetParam().travel * 0.8};
  press(at.x, at.y);
  moveTo(end.x, end.y);
  release(end.x, end.y);
  play();
  EXPECT_EQ(page().zoomOpen(), GetParam().opens);
  EXPECT_EQ(sheet() != nullptr, GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Travel, SingleTouchTest,
                         testing::Values(SingleTouchCase{"Still", 0, true}, SingleTouchCase{"HalfAUnit", 0.5, true},
                                         SingleTouchCase{"OneUnit", 1, false}, SingleTouchCase{"ADrag", 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, ATapShowsThePictureCoveringTheStage) {
  const lumo::Point at = visibleCentreOf("51");
  tap(at.x, at.y);
  ASSERT_NE(sheet(), nullptr);
  // Picture and stage share the ratio 2 : 3, so one scale fills both sides: 230 and 345 times
  // 1.391 give 320 and 480.
  EXPECT_DOUBLE_EQ(sheet()->smallestScale(), kCoverFit);
  EXPECT_DOUBLE_EQ(sheet()->scaleX(), kCoverFit);
  const lumo::Rectangle shown = sheet()->getBounds(nullptr);
  EXPECT_NEAR(shown.x + shown.width / 2, 160, 1);
  EXPECT_NEAR(shown.y + shown.height / 2, 240, 1);
  EXPECT_LE(shown.x, 0);
  EXPECT_GE(shown.x + shown.width, 320);
  EXPECT_NEAR(shown.height, 480, 1);
  EXPECT_EQ(wrapperOf("51").numChildren(), 0) << "the picture left its wrapper";
}

TEST_F(ZoomTest, TwoFingersOpenItAtOnceAndThePinchCarriesOnWithoutLifting) {
  const lumo::Point at = visibleCentreOf("51");
  fingersAt(TouchPhase::Began, at, 40);
  ASSERT_NE(sheet(), nullptr) << "open while the fingers are still down";
  fingersAt(TouchPhase::Moved, at, 80);
  // Going from 40 to 80 doubles the scale, from about 1.391 to about 2.783.
  EXPECT_NEAR(sheet()->scaleX(), 2 * kCoverFit, 1e-9);
  fingersAt(TouchPhase::Ended, at, 80);
  play();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_NEAR(sheet()->scaleX(), 2 * kCoverFit, 1e-9) << "below 3 the scale stays";
}

TEST_F(ZoomTest, ASecondFingerJoiningAFirstOpensItAndTheColumnStaysPut) {
  const lumo::Point at = visibleCentreOf("51");
  press(at.x, at.y, 1);
  press(at.x + 40, at.y, 2);
  ASSERT_NE(sheet(), nullptr);
  // The sheet point midway between the fingers, 20 units right of the first one. Both fingers then
  // rise together by 60 in six steps; their distance does not change, so the sheet is only moved
  // and this point must rise by 60 too.
  const lumo::Point held = sheet()->globalToLocal({at.x + 20, at.y});
  for (int step = 1; step <= 6; ++step) {
    play(16);
    stage_->processTouches({{1, TouchPhase::Moved, at.x, at.y - 10 * step}, {2, TouchPhase::Moved, at.x + 40, at.y - 10 * step}});
  }
  EXPECT_DOUBLE_EQ(page()._scrollContainer->verticalScrollPosition(), 0);
  const lumo::Point now = sheet()->localToGlobal(held);
  EXPECT_NEAR(now.x, at.x + 20, 1e-9);
  EXPECT_NEAR(now.y, at.y - 60, 1e-9) << "the sheet follows the fingers instead";
  stage_->processTouches({{1, TouchPhase::Ended, at.x, at.y - 60}, {2, TouchPhase::Ended, at.x + 40, at.y - 60}});
  // Time runs on after the lift, so a column still gliding from the movement would be noticed.
  play(1000);
  EXPECT_DOUBLE_EQ(page()._scrollContainer->verticalScrollPosition(), 0);
}

TEST_F(ZoomTest, ThePointUnderTheFingersStaysUnderThemAsTheyPinchAndPan) {
  const lumo::Point at = visibleCentreOf("51");
  tap(at.x, at.y);
  ASSERT_NE(sheet(), nullptr);
  const lumo::Point start{100, 200}, end{180, 260};
  const lumo::Point held = sheet()->globalToLocal(start);
  holdPinch(start, end, 40, 70);
  const lumo::Point now = sheet()->localToGlobal(held);
  EXPECT_NEAR(now.x, end.x, 1e-6);
  EXPECT_NEAR(now.y, end.y, 1e-6);
  // The distance grows by 70 / 40 = 1.75, which gives about 2.435 and stays under the limit of 3.
  // The product is evaluated from the left in double, so there is no integer division.
  EXPECT_NEAR(sheet()->scaleX(), kCoverFit * 70 / 40, 1e-9);
}

TEST_F(ZoomTest, OneFingerMovesTheOpenSheet) {
  const lumo::Point at = visibleCentreOf("51");
  tap(at.x, at.y);
  const double x = sheet()->x(), y = sheet()->y();
  drag(100, 100, 130, 80);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_NEAR(sheet()->x(), x + 30, 1e-9);
  EXPECT_NEAR(sheet()->y(), y - 20, 1e-9);
}

TEST_F(ZoomTest, PinchedOutPastThreeItSnapsBackToThreeOnLifting) {
  // 40 to 200 asks for five times cover fit, about 6.96.
  pinchAt(visibleCentreOf("51"), 40, 200);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_DOUBLE_EQ(sheet()->scaleX(), ProductPage::ZOOM_MAX_SCALE);
}

TEST_F(ZoomTest, PinchedInBelowCoverFitItClosesAndTheNextPinchOpensItAgain) {
  const lumo::Point at = visibleCentreOf("51");
  // Halving the distance brings the scale to about 0.696, half of the smallest one allowed.
  pinchAt(at, 100, 50);
  expectClosed("51");

  fingersAt(TouchPhase::Began, visibleCentreOf("51"), 40);
  EXPECT_NE(sheet(), nullptr) << "the next pinch on the same picture opens it again";
  fingersAt(TouchPhase::Ended, visibleCentreOf("51"), 40);
}

TEST_F(ZoomTest, TheCloseButtonClosesTheZoomViewFirstAndThePageSecond) {
  const lumo::Point at = visibleCentreOf("51");
  tap(at.x, at.y);
  ASSERT_TRUE(page().zoomOpen());
  tapClose();
  ASSERT_NE(shownPage(), nullptr) << "the page stays";
  expectClosed("51");
  EXPECT_EQ(calls("removeOverlay()"), 0);
  // The same button now acts on the page, because zoom is no longer open. Only this second press
  // may reach removeOverlay().
  tapClose();
  EXPECT_EQ(shownPage(), nullptr);
  EXPECT_EQ(calls("removeOverlay()"), 1);
}

class WidePictureTest : public ZoomTest {
 protected:
  // 2000 x 100 stands 230 x 11.5: covering 480 units of height takes a scale above 3.
  void SetUp() override { openWithPictures(2000, 100); }
};

// A height of 11.5 needs a scale of 480 / 11.5, about 41.7, so the smallest scale lies above the
// largest and no scale can satisfy both. The tap must then end with the picture back in its
// wrapper.
TEST_F(WidePictureTest, APictureWhoseCoverFitIsAboveThreeClosesAtOnceWhenATapOpenedIt) {
  const lumo::Point at = visibleCentreOf("51");
  tap(at.x, at.y);
  expectClosed("51");
}

TEST_F(WidePictureTest, APictureWhoseCoverFitIsAboveThreeClosesOnTheFirstLiftOfAPinch) {
  const lumo::Point at = visibleCentreOf("51");
  holdPinch(at, at, 40, 60);
  ASSERT_NE(sheet(), nullptr);
  // A third finger goes down and up while the two of the pinch still rest, so its lift comes
  // first. The closed state is checked after the other two are up as well, which covers the lifts
  // that follow.
  press(20, 20, 3);
  release(20, 20, 3);
  fingersAt(TouchPhase::Ended, at, 60);
  play();
  expectClosed("51");
}

}  // namespace
