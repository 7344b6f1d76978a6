/*
 * Feeds touches straight into a Stage and checks which display objects hear them and with what
 * phase, position and target. In the first fixture, recorders on two quads and on their shared
 * parent show both direct delivery and bubbling. The second puts a Button under a Sprite and
 * checks how the same begin, move and end sequence becomes a pressed look and a TRIGGERED event.
 * Apart from hovers, a touch id has to begin before its moves and ends have any effect.
 */
#include "platform/display/Button.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace lumo {
namespace {

// What one object heard: a copy of each touch event's touches.
struct Recorder {
  // The outer index is the order in which events were heard. The touches are copies, so an earlier
  // event keeps its phases and positions while the stage moves on.
  std::vector<std::vector<Touch>> events;

  void attach(DisplayObject& object) {
    // The listener keeps a plain pointer to this recorder, which must therefore stay in place as
    // long as the object can still dispatch touches.
    object.addEventListener(TouchEvent::TOUCH, [this](Event& e) {
      events.push_back(static_cast<TouchEvent&>(e).touches());
    });
  }
  // Asking for an event that was not heard throws from at(), while an id missing from a heard
  // event gives null.
  const Touch* find(std::size_t event, int id) const {
    for (const Touch& t : events.at(event))
      if (t.id() == id) return &t;
    return nullptr;
  }
};

// The left quad covers x 0 to 100 and the right one 200 to 300, both y 0 to 100, with a gap
// between them. Members are initialised in the order they are declared, so the stage must come
// before the holder, and the holder before the quads.
struct TwoQuads : ::testing::Test {
  Stage stage{320, 480};
  std::shared_ptr<Sprite> holder = stage.addChild(std::make_shared<Sprite>());
  std::shared_ptr<Quad> left = holder->addChild(std::make_shared<Quad>(100, 100));
  std::shared_ptr<Quad> right = holder->addChild(std::make_shared<Quad>(100, 100));
  Recorder leftHeard, rightHeard, holderHeard;

  void SetUp() override {
    right->setX(200);
    leftHeard.attach(*left);
    rightHeard.attach(*right);
    holderHeard.attach(*holder);
  }
};

TEST_F(TwoQuads, TwoTouchesKeepTheirPhasesAndPreviousPositions) {
  stage.processTouch(1, TouchPhase::Began, 10, 10);
  stage.processTouch(2, TouchPhase::Began, 210, 10);
  stage.processTouch(1, TouchPhase::Moved, 30, 15);

  // The left quad heard its own begin and move, not the begin of touch 2. Its second event still
  // carries both touches.
  ASSERT_EQ(leftHeard.events.size(), 2u);
  ASSERT_EQ(rightHeard.events.size(), 1u);  // its own touch did not change
  const Touch* moved = leftHeard.find(1, 1);
  const Touch* other = leftHeard.find(1, 2);
  ASSERT_TRUE(moved && other);
  EXPECT_EQ(moved->phase(), TouchPhase::Moved);
  EXPECT_EQ(moved->target(), left.get());
  EXPECT_DOUBLE_EQ(moved->globalX(), 30);
  EXPECT_DOUBLE_EQ(moved->previousGlobalX(), 10);
  EXPECT_DOUBLE_EQ(moved->previousGlobalY(), 10);
  // A null space means stage coordinates: from (10, 10) to (30, 15) is (20, 5).
  EXPECT_EQ(moved->getMovement(nullptr), (Point{20, 5}));
  EXPECT_EQ(other->phase(), TouchPhase::Stationary);
  EXPECT_EQ(other->target(), right.get());

  stage.processTouch(1, TouchPhase::Ended, 30, 15);
  EXPECT_EQ(leftHeard.find(2, 1)->phase(), TouchPhase::Ended);
  // The ended touch is still delivered with its last phase and is then forgotten, leaving the
  // other one alone.
  EXPECT_FALSE(stage.hasTouch(1));
  EXPECT_TRUE(stage.hasTouch(2));
}

TEST_F(TwoQuads, FingersReportedTogetherShareOneEventReachingEachObjectOnce) {
  stage.processTouch(1, TouchPhase::Began, 10, 10);
  stage.processTouch(2, TouchPhase::Began, 210, 10);
  // Drops the two begins, so that only the shared move is counted.
  holderHeard.events.clear();
  stage.processTouches({{1, TouchPhase::Moved, 20, 10}, {2, TouchPhase::Moved, 200, 10}});

  ASSERT_EQ(holderHeard.events.size(), 1u);
  EXPECT_EQ(holderHeard.find(0, 1)->phase(), TouchPhase::Moved);
  EXPECT_EQ(holderHeard.find(0, 2)->phase(), TouchPhase::Moved);
  EXPECT_DOUBLE_EQ(holderHeard.find(0, 2)->previousGlobalX(), 210);
  EXPECT_EQ(rightHeard.events.size(), 2u);
}

TEST_F(TwoQuads, TheTargetIsFixedWhenTheTouchBegins) {
  stage.processTouch(1, TouchPhase::Began, 10, 10);
  stage.processTouch(1, TouchPhase::Moved, 250, 50);  // now over the right quad
  stage.processTouch(1, TouchPhase::Ended, 250, 50);
  // All three phases go to the left quad, although the last two happen at x 250, over the right
  // one.
  EXPECT_EQ(leftHeard.events.size(), 3u);
  EXPECT_TRUE(rightHeard.events.empty());
}

TEST_F(TwoQuads, TouchesOfATargetAreFoundThroughItsAncestors) {
  std::vector<std::size_t> counts;
  holder->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
    auto& touch = static_cast<TouchEvent&>(e);
    // The touch's target is the left quad; it is counted for the holder because the holder is an
    // ancestor of that target.
    counts.push_back(touch.getTouches(holder.get()).size());
    EXPECT_TRUE(touch.interactsWith(holder.get()));
    EXPECT_EQ(touch.getTouch(right.get(), TouchPhase::Began), nullptr);
    EXPECT_NE(touch.getTouch(left.get(), TouchPhase::Began), nullptr);
  });
  stage.processTouch(1, TouchPhase::Began, 10, 10);
  EXPECT_EQ(counts, (std::vector<std::size_t>{1}));
}

TEST_F(TwoQuads, LocationsInATurnedSpace) {
  holder->setPosition(100, 0);
  // After the quarter turn a holder point (x, y) lands on the stage at (100 - y, x), so (10, 10)
  // appears at (90, 10) and (30, 10) at (90, 30).
  holder->setRotation(std::numbers::pi / 2);  // holder x axis points down the screen
  const Touch* seen = nullptr;
  Touch copy;
  holder->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
    seen = static_cast<TouchEvent&>(e).getTouch(holder.get());
    // Copied while the event is being handled, since the pointer into the event is not relied on
    // afterwards.
    if (seen) copy = *seen;
  });
  stage.processTouch(1, TouchPhase::Began, 90, 10);  // holder local (10, 10)
  stage.processTouch(1, TouchPhase::Moved, 90, 30);
  Point local = copy.getLocation(holder.get());
  EXPECT_NEAR(local.x, 30, 1e-9);
  EXPECT_NEAR(local.y, 10, 1e-9);
  // Moving 20 down the screen is 20 along the turned x axis and nothing along y.
  Point movement = copy.getMovement(holder.get());
  EXPECT_NEAR(movement.x, 20, 1e-9);
  EXPECT_NEAR(movement.y, 0, 1e-9);
}

TEST_F(TwoQuads, CapturedTouchEndsCancelledForTheOldTargetOnly) {
  stage.processTouch(1, TouchPhase::Began, 10, 10);
  holderHeard.events.clear();
  stage.captureTouch(1, holder.get());
  ASSERT_EQ(leftHeard.events.size(), 2u);
  const Touch* cancelled = leftHeard.find(1, 1);
  EXPECT_EQ(cancelled->phase(), TouchPhase::Ended);
  EXPECT_TRUE(cancelled->cancelled());
  // The holder is the parent of the old target, yet the cancelling event does not bubble up to it.
  EXPECT_TRUE(holderHeard.events.empty());

  stage.processTouch(1, TouchPhase::Moved, 40, 10);
  ASSERT_EQ(holderHeard.events.size(), 1u);
  EXPECT_EQ(holderHeard.find(0, 1)->target(), holder.get());
  // From now on the holder is the target itself, and its child hears nothing of the touch.
  EXPECT_EQ(leftHeard.events.size(), 2u);
}

TEST_F(TwoQuads, RepeatedTapsCount) {
  stage.processTouch(1, TouchPhase::Began, 10, 10);
  stage.processTouch(1, TouchPhase::Ended, 10, 10);
  stage.processTouch(1, TouchPhase::Began, 12, 10);
  EXPECT_EQ(stage.touches().front().tapCount(), 2);
  stage.processTouch(1, TouchPhase::Ended, 12, 10);
  // The distance resets the count, not a change of target: (80, 80) is still on the left quad but
  // about 98 units from the last tap, while the second tap was only 2 away from the first.
  stage.processTouch(1, TouchPhase::Began, 80, 80);  // too far away
  EXPECT_EQ(stage.touches().front().tapCount(), 1);
}

TEST_F(TwoQuads, TargetDestroyedDuringTheTouch) {
  stage.processTouch(1, TouchPhase::Began, 10, 10);
  left->removeFromParent(true);
  // With the parent's and the fixture's references gone, the stage has to cope with a touch whose
  // target may no longer exist, and still drop the touch at its end.
  left.reset();
  stage.processTouch(1, TouchPhase::Moved, 20, 10);
  stage.processTouch(1, TouchPhase::Ended, 20, 10);
  EXPECT_FALSE(stage.hasTouch(1));
}

TEST_F(TwoQuads, MovesAndEndsOfUnknownTouchesAreIgnored) {
  stage.processTouch(7, TouchPhase::Moved, 10, 10);
  stage.processTouch(7, TouchPhase::Ended, 10, 10);
  EXPECT_TRUE(leftHeard.events.empty());
  // A hover needs no begin, so an id never seen before is delivered.
  stage.processTouch(8, TouchPhase::Hover, 10, 10);
  ASSERT_EQ(leftHeard.events.size(), 1u);
  EXPECT_EQ(leftHeard.find(0, 8)->phase(), TouchPhase::Hover);
}

TEST_F(TwoQuads, AnObjectThePointerLeftHearsTheHover) {
  stage.processTouch(8, TouchPhase::Hover, 10, 10);
  stage.processTouch(8, TouchPhase::Hover, 210, 10);
  ASSERT_EQ(leftHeard.events.size(), 2u);
  ASSERT_EQ(rightHeard.events.size(), 1u);
  EXPECT_EQ(leftHeard.find(1, 8)->target(), right.get());  // no longer its own touch
  EXPECT_EQ(holderHeard.events.size(), 2u);                // the shared parent hears it once
  // The pointer stays over the right quad, so the left one, already told that it was left, hears
  // no more.
  stage.processTouch(8, TouchPhase::Hover, 220, 10);
  EXPECT_EQ(leftHeard.events.size(), 2u);
}

// Once placed, the button covers x 50 to 150 and y 50 to 90. The listener sits on the parent, so a
// trigger counts only if it bubbles, with the button still as its target.
struct ButtonOnStage : ::testing::Test {
  Stage stage{320, 480};
  std::shared_ptr<Texture> up = Texture::fromColor(100, 40, 0xFFFFFF);
  std::shared_ptr<Texture> down = Texture::fromColor(100, 40, 0x000000);
  std::shared_ptr<Sprite> screen = stage.addChild(std::make_shared<Sprite>());
  std::shared_ptr<Button> button = screen->addChild(std::make_shared<Button>(up));
  int triggered = 0;

  void SetUp() override {
    button->setPosition(50, 50);
    screen->addEventListener(Event::TRIGGERED, [this](Event& e) {
      EXPECT_EQ(e.target(), button.get());
      ++triggered;
    });
  }
  void tap(double x0, double y0, double x1, double y1) {
    stage.processTouch(1, TouchPhase::Began, x0, y0);
    stage.processTouch(1, TouchPhase::Moved, x1, y1);
    stage.processTouch(1, TouchPhase::Ended, x1, y1);
  }
};

TEST_F(ButtonOnStage, TriggersWhenTheTouchEndsWithinItsBoundsAndMargin) {
  // The margin lies between 15 and 25 units: ending at (35, 35), 15 outside on both axes, still
  // fires, while (175, 60), (60, 115) and (25, 25) are each 25 outside and do not.
  struct Case {
    double endX, endY;
    bool fires;
  } cases[] = {{60, 60, true},   {149, 89, true},   {160, 60, true},  // within the margin
               {175, 60, false}, {60, 115, false},  {35, 35, true},  {25, 25, false}};
  for (const Case& c : cases) {
    triggered = 0;
    tap(60, 60, c.endX, c.endY);
    EXPECT_EQ(triggered, c.fires ? 1 : 0) << c.endX << "," << c.endY;
    EXPECT_FALSE(button->isDown());
  }
}

TEST_F(ButtonOnStage, ShowsPressedStateWhileDown) {
  stage.processTouch(1, TouchPhase::Began, 60, 60);
  EXPECT_TRUE(button->isDown());
  // The press scales the button's first child and not the button itself, so the button's own scale
  // is left alone.
  auto contents = std::dynamic_pointer_cast<Sprite>(button->getChildAt(0));
  EXPECT_DOUBLE_EQ(contents->scaleX(), Button::DOWN_SCALE);
  // The picture is 100 wide and shrinks to 90, which leaves 5 on either side.
  EXPECT_DOUBLE_EQ(contents->x(), 5);  // scaled around the centre
  stage.processTouch(1, TouchPhase::Moved, 300, 300);
  // Leaving the margin releases the button before the touch ends.
  EXPECT_FALSE(button->isDown());
  stage.processTouch(1, TouchPhase::Ended, 300, 300);
  EXPECT_DOUBLE_EQ(contents->scaleX(), 1);

  button->setDownState(down);
  stage.processTouch(1, TouchPhase::Began, 60, 60);
  auto image = std::dynamic_pointer_cast<Image>(contents->getChildAt(0));
  EXPECT_EQ(image->texture(), down);
  // With a down texture set, pressing swaps the picture instead of shrinking it.
  EXPECT_DOUBLE_EQ(contents->scaleX(), 1);
  stage.processTouch(1, TouchPhase::Ended, 60, 60);
  EXPECT_EQ(image->texture(), up);
  // Only the second press counts; the first one ended far outside.
  EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonOnStage, DisabledButtonIsDimmedAndSilent) {
  button->setEnabled(false);
  EXPECT_DOUBLE_EQ(button->alpha(), Button::DISABLED_ALPHA);
  tap(60, 60, 60, 60);
  EXPECT_EQ(triggered, 0);
  button->setEnabled(true);
  EXPECT_DOUBLE_EQ(button->alpha(), 1);
  tap(60, 60, 60, 60);
  EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonOnStage, CapturedTouchDoesNotTrigger) {
  stage.processTouch(1, TouchPhase::Began, 60, 60);
  stage.captureTouch(1, screen.get());
  // The capture reaches the button as a cancelled end, which releases it without a trigger
  // although the touch is within its bounds.
  EXPECT_FALSE(button->isDown());
  stage.processTouch(1, TouchPhase::Ended, 60, 60);
  EXPECT_EQ(triggered, 0);
}

// The caption box follows the up state, so sizing the button scales the new picture.
TEST_F(ButtonOnStage, ANewUpStateResizesTheCaptionBoxWithIt) {
  auto captioned = stage.addChild(std::make_shared<Button>(Texture::fromColor(40, 40, 0x000000), "+"));
  auto icon = Texture::fromColor(24, 30, 0xFFFFFF);
  captioned->setUpState(icon);
  EXPECT_DOUBLE_EQ(captioned->width(), 24);
  EXPECT_DOUBLE_EQ(captioned->height(), 30);
  captioned->setText("");
  captioned->setWidth(40);
  // Had the caption box stayed 40 wide, the button would already measure 40 and the scale would
  // remain 1.
  EXPECT_DOUBLE_EQ(captioned->scaleX(), 40.0 / 24);
  EXPECT_DOUBLE_EQ(captioned->width(), 40);
  EXPECT_DOUBLE_EQ(captioned->textField().width(), 24);
  EXPECT_DOUBLE_EQ(captioned->textField().height(), 30);

  button->setUpState(icon);  // a caption made after the change takes the new size too
  button->setText("x");
  EXPECT_DOUBLE_EQ(button->textField().width(), 24);
  EXPECT_DOUBLE_EQ(button->width(), 24);
}

TEST_F(ButtonOnStage, HandlerMayReplaceTheScreenHoldingTheButton) {
  // The event bubbles from the button to the screen, where it is counted, and then to the stage.
  // This handler drops both objects while their event is still being dispatched, so the dispatch
  // must not depend on the references released here.
  stage.addEventListener(Event::TRIGGERED, [this](Event&) {
    screen->removeFromParent(true);
    screen.reset();
    button.reset();
    stage.addChild(std::make_shared<Sprite>());
  });
  tap(60, 60, 60, 60);
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(stage.numChildren(), 1);
}

}  // namespace
}  // namespace lumo
