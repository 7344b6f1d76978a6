/*
 * Scrolls containers with simulated fingers and with direct calls, and checks the position, the
 * range and what can still be touched. The gestures act on the stage, and advance() lets time pass
 * so that throws, springs and page snaps can finish; a position is compared exactly only while a
 * finger holds the content or once it has come to rest. One fixture has a vertical list and one a
 * paged strip, while the last builds its containers in each test.
 */
#include "platform/controls/HorizontalLayout.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/VerticalLayout.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Quad.hpp"
#include "tests/unit/controls/ControlsFixture.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;

namespace {

// A 320 x 200 window at y 100 onto ten rows of 100: the first row is a button.
class VerticalScrollTest : public ControlsFixture {
 protected:
  // The rows make 1000 units of content for a window of 200. At rest the button covers y 100 to
  // 200 of the stage, which is what the touch coordinates in the tests count on.
  VerticalScrollTest() {
    scroller_ = stage_->addChild(std::make_shared<ScrollContainer>());
    scroller_->setLayout(std::make_shared<VerticalLayout>());
    scroller_->setSize(320, 200);
    scroller_->setY(100);
    button_ = scroller_->addChild(std::make_shared<Button>(Texture::fromColor(320, 100, 0x333333)));
    button_->addEventListener(Event::TRIGGERED, [this](Event&) { ++triggered_; });
    for (int row = 1; row < 10; ++row) scroller_->addChild(std::make_shared<Quad>(320, 100, 0x808080));
    scroller_->addEventListener(Event::SCROLL, [this](Event&) { ++scrolls_; });
    scroller_->validate();
  }

  double position() const { return scroller_->verticalScrollPosition(); }

  std::shared_ptr<ScrollContainer> scroller_;
  std::shared_ptr<Button> button_;
  int triggered_ = 0;
  int scrolls_ = 0;
};

// The range is content less window, 1000 - 200 = 800. The rows are as wide as the window, so
// nothing is left to scroll sideways. The clip is in the container's own coordinates and starts at
// 0 although the container lies at y 100.
TEST_F(VerticalScrollTest, ContentBeyondTheWindowGivesTheScrollRange) {
  EXPECT_DOUBLE_EQ(scroller_->maxVerticalScrollPosition(), 800);
  EXPECT_DOUBLE_EQ(scroller_->maxHorizontalScrollPosition(), 0);
  EXPECT_DOUBLE_EQ(scroller_->height(), 200);
  ASSERT_TRUE(scroller_->clipRect().has_value());
  EXPECT_EQ(*scroller_->clipRect(), (Rectangle{0, 0, 320, 200}));
}

TEST_F(VerticalScrollTest, ATapFiresTheButtonButADragStartedOnItDoesNot) {
  tap(100, 150);
  EXPECT_EQ(triggered_, 1);
  // Starts at y 180, still on the button. Once the movement becomes a scroll the button has to
  // give up its press, or the release would trigger it.
  drag(100, 180, 100, 100);
  EXPECT_EQ(triggered_, 1);
  EXPECT_GT(position(), 0);
  EXPECT_GT(scrolls_, 0);
  EXPECT_FALSE(button_->isDown());
}

// Five units are too few to start a drag. The move to 230 starts it, and the content follows from
// there rather than from the press: 230 - 180 = 50, not 70. Going on to 330 would give -100, and
// beyond the edge only the ELASTICITY part of that is applied.
TEST_F(VerticalScrollTest, TheContentFollowsTheFingerOnceItMovesBeyondTheThreshold) {
  press(100, 250);
  moveTo(100, 245);
  EXPECT_DOUBLE_EQ(position(), 0);
  EXPECT_FALSE(scroller_->isDragging());
  moveTo(100, 230);
  EXPECT_TRUE(scroller_->isDragging());
  moveTo(100, 180);
  EXPECT_DOUBLE_EQ(position(), 50);
  moveTo(100, 330);
  EXPECT_DOUBLE_EQ(position(), -100 * ScrollContainer::ELASTICITY);
  release(100, 330);
}

TEST_F(VerticalScrollTest, AContainerTakenOffTheStageMidDragSettlesAndTakesTheNextDrag) {
  press(100, 150);
  moveTo(100, 220);
  ASSERT_TRUE(scroller_->isDragging());
  // The finger is still down, and its release comes when the container is no longer on the stage.
  // The drag must end all the same, or the container would stay in it and miss the next one. The
  // fixture's pointer keeps the container alive meanwhile.
  scroller_->removeFromParent();
  release(100, 220);
  advance(1000);
  EXPECT_FALSE(scroller_->isDragging());
  EXPECT_DOUBLE_EQ(position(), 0);
  stage_->addChild(scroller_);
  drag(100, 280, 100, 180);
  EXPECT_GT(position(), 0);
}

TEST_F(VerticalScrollTest, ContentPulledPastTheTopSpringsBack) {
  drag(100, 120, 100, 280, 10, 40);
  EXPECT_LT(position(), 0);
  advance(1000);
  EXPECT_DOUBLE_EQ(position(), 0);
  EXPECT_FALSE(scroller_->isScrolling());
}

TEST_F(VerticalScrollTest, AFlickThrowsOnAndSettlesOnTheEdge) {
  drag(100, 290, 100, 110, 3, 16);
  const double released = position();
  advance(100);
  // Moves on with no finger down, so the speed of the release carries it; in the end it rests
  // exactly on the edge.
  EXPECT_GT(position(), released);
  advance(5000);
  EXPECT_DOUBLE_EQ(position(), 800);
  EXPECT_FALSE(scroller_->isScrolling());
}

// The resting place depends on the deceleration, so only bounds are checked, and then that more
// time changes nothing.
TEST_F(VerticalScrollTest, AGentleThrowDeceleratesAndStopsInside) {
  drag(100, 250, 100, 200, 5, 30);
  advance(5000);
  EXPECT_GT(position(), 40);
  EXPECT_LT(position(), 800);
  const double settled = position();
  advance(1000);
  EXPECT_DOUBLE_EQ(position(), settled);
}

// Durations are in seconds while advance() counts milliseconds: 250 is halfway through 0.5, and
// 250 + 260 = 510 is just past its end.
TEST_F(VerticalScrollTest, ScrollToPositionArrivesAfterItsDuration) {
  scroller_->scrollToPosition(0, 300, 0.5);
  advance(250);
  EXPECT_GT(position(), 0);
  EXPECT_LT(position(), 300);
  advance(260);
  EXPECT_DOUBLE_EQ(position(), 300);
  EXPECT_FALSE(scroller_->isScrolling());


  // A target outside the range ends at the edge, 800. Without a duration the jump is immediate,
  // with no time to advance.
  scroller_->scrollToPosition(0, 5000, 0.2);
  advance(300);
  EXPECT_DOUBLE_EQ(position(), 800);
  scroller_->scrollToPosition(0, 100);
  EXPECT_DOUBLE_EQ(position(), 100);
}

TEST_F(VerticalScrollTest, TheStagesAnimatorIsBusyWhileTheContentMoves) {
  scroller_->scrollToPosition(0, 300, 0.5);
  stage_->advanceTime(0.016);
  EXPECT_FALSE(stage_->animator().isEmpty());
  advance(600);
  // One more frame after the movement has ended lets the animator drop what it was running.
  stage_->advanceTime(0.016);
  EXPECT_TRUE(stage_->animator().isEmpty());
}

// Scrolling by 50 puts the button at y 50 to 150 of the stage, but only the part from 100 down
// shows. The tap at 60 is within its shape and still must not reach it. The container's bounds
// stay those of the window. At 300 the button is gone and another row lies under the finger.
TEST_F(VerticalScrollTest, ScrolledContentMovesOnTheStageAndOutOfTheWindow) {
  scroller_->setVerticalScrollPosition(50);
  const Point onStage = button_->localToGlobal({0, 0});
  EXPECT_DOUBLE_EQ(onStage.y, 100 - 50);
  EXPECT_EQ(scroller_->getBounds(stage_.get()), (Rectangle{0, 100, 320, 200}));
  tap(100, 105);  // the last 50 units of the button lie in the window
  EXPECT_EQ(triggered_, 1);
  tap(100, 60);  // above the window: clipped away
  EXPECT_EQ(triggered_, 1);
  scroller_->setVerticalScrollPosition(300);
  tap(100, 105);
  EXPECT_EQ(triggered_, 1);
}

// The scroll offset shows up in the pivot, so pivotY reads 40 here. It must be added to a pivot
// set by the caller, not replace it: x 160 less pivot 160 keeps the left edge at 0.
TEST_F(VerticalScrollTest, APivotSetFromOutsideIsKeptUnderTheScrollOffset) {
  scroller_->setPivotX(160);
  scroller_->setX(160);
  scroller_->setVerticalScrollPosition(40);
  EXPECT_DOUBLE_EQ(scroller_->pivotX(), 160);
  EXPECT_DOUBLE_EQ(scroller_->pivotY(), 40);
  EXPECT_EQ(scroller_->getBounds(stage_.get()), (Rectangle{0, 100, 320, 200}));
}

// Four 320-wide pages side by side, snapping.
class PagedScrollTest : public ControlsFixture {
 protected:
  // No height is set, so the strip takes the 150 of its pages. Four pages less the window give a
  // range of 1280 - 320 = 960.
  PagedScrollTest() {
    strip_ = stage_->addChild(std::make_shared<ScrollContainer>());
    strip_->setLayout(std::make_shared<HorizontalLayout>());
    strip_->setWidth(320);
    strip_->setSnapToPages(true);
    strip_->setPageWidth(320);
    for (int page = 0; page < 4; ++page) strip_->addChild(std::make_shared<Quad>(320, 150, 0x101010 * page));
    strip_->validate();
  }

  std::shared_ptr<ScrollContainer> strip_;
};

// The finger moves 100, less than half a page, so the nearest page would be the one it came from.
// It is the speed at release that turns the page.
TEST_F(PagedScrollTest, AFlickGoesOnePageInItsDirection) {
  EXPECT_DOUBLE_EQ(strip_->height(), 150);
  EXPECT_DOUBLE_EQ(strip_->maxHorizontalScrollPosition(), 960);
  drag(250, 75, 150, 75);
  advance(1000);
  EXPECT_DOUBLE_EQ(strip_->horizontalScrollPosition(), 320);
  EXPECT_EQ(strip_->horizontalPageIndex(), 1);
  drag(100, 75, 200, 75);
  advance(1000);
  EXPECT_DOUBLE_EQ(strip_->horizontalScrollPosition(), 0);
}

// Released slowly, distance decides: about 200 is past the middle of a page at 160, so it goes on,
// while 50 is not and it returns.
TEST_F(PagedScrollTest, ASlowReleaseSettlesOnTheNearestPage) {
  drag(300, 75, 100, 75, 40, 60);
  advance(1000);
  EXPECT_DOUBLE_EQ(strip_->horizontalScrollPosition(), 320);
  drag(200, 75, 150, 75, 25, 60);
  advance(1000);
  EXPECT_DOUBLE_EQ(strip_->horizontalScrollPosition(), 320);
}

TEST_F(PagedScrollTest, FlickingPastTheLastPageStaysOnIt) {
  strip_->scrollToPosition(960, 0);
  drag(250, 75, 100, 75);
  advance(1000);
  EXPECT_DOUBLE_EQ(strip_->horizontalScrollPosition(), 960);
  EXPECT_EQ(strip_->horizontalPageIndex(), 3);
}

class ScrollWithoutLayoutTest : public ControlsFixture {};

// The content ends at the lowest child, 510 + 219 = 729. Scrolling leaves a child's own y alone
// and changes only where it appears on the stage, 510 - 255 = 255.
TEST_F(ScrollWithoutLayoutTest, ChildrenStayWhereTheyArePlacedAndGiveTheContentSize) {
  auto scroller = stage_->addChild(std::make_shared<ScrollContainer>());
  scroller->setSize(320, 300);
  auto first = scroller->addChild(std::make_shared<Quad>(150, 219));
  auto last = scroller->addChild(std::make_shared<Quad>(150, 219));
  first->setPosition(10.24, 0);
  last->setPosition(165.36, 510);
  EXPECT_DOUBLE_EQ(scroller->maxVerticalScrollPosition(), 729 - 300);
  EXPECT_DOUBLE_EQ(last->x(), 165.36);
  EXPECT_DOUBLE_EQ(last->y(), 510);
  scroller->setVerticalScrollPosition(255);
  EXPECT_DOUBLE_EQ(last->y(), 510);
  EXPECT_DOUBLE_EQ(last->localToGlobal({0, 0}).y, 255);
}

TEST_F(ScrollWithoutLayoutTest, ShrinkingContentBringsARestingContainerInside) {
  auto scroller = stage_->addChild(std::make_shared<ScrollContainer>());
  scroller->setSize(320, 100);
  auto tall = scroller->addChild(std::make_shared<Quad>(320, 500));
  scroller->setVerticalScrollPosition(400);
  // The range falls from 400 to 150 - 100 = 50 under a container resting at 400, which has to come
  // back to the new edge without a touch.
  tall->readjustSize(320, 150);
  EXPECT_DOUBLE_EQ(scroller->maxVerticalScrollPosition(), 50);
  EXPECT_DOUBLE_EQ(scroller->verticalScrollPosition(), 50);
}

TEST_F(ScrollWithoutLayoutTest, AVerticalDragOnAHorizontalStripScrollsTheOuterContainer) {
  auto outer = stage_->addChild(std::make_shared<ScrollContainer>());
  outer->setLayout(std::make_shared<VerticalLayout>());
  outer->setSize(320, 300);
  auto strip = outer->addChild(std::make_shared<ScrollContainer>());
  strip->setLayout(std::make_shared<HorizontalLayout>());
  strip->setWidth(320);
  for (int page = 0; page < 3; ++page) strip->addChild(std::make_shared<Quad>(320, 200));
  outer->addChild(std::make_shared<Quad>(320, 600));
  outer->validate();

  drag(160, 250, 160, 150);
  EXPECT_GT(outer->verticalScrollPosition(), 0);
  EXPECT_DOUBLE_EQ(strip->horizontalScrollPosition(), 0);
  // Lets the throw run out first, as it would otherwise keep moving the outer container during the
  // second drag.
  advance(3000);

  const double outerBefore = outer->verticalScrollPosition();
  // Brings the strip back to y 0 to 200, so that the sideways drag at y 100 starts on it.
  outer->setVerticalScrollPosition(0);
  drag(250, 100, 150, 100);
  EXPECT_GT(strip->horizontalScrollPosition(), 0);
  EXPECT_DOUBLE_EQ(outer->verticalScrollPosition(), 0);
  EXPECT_GT(outerBefore, 0);
}

}  // namespace
