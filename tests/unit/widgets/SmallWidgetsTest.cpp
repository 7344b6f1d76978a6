/*
 * Tests three small widgets by building them inside the app fixture and reading back their
 * geometry, style and events. Time moves only when a test advances the fixture's loop, so
 * animation and scrolling are checked at exact milliseconds. Touches are simulated in stage
 * coordinates, and what they fire is collected by a listener on the container.
 */
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/VerticalLayout.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Quad.hpp"
#include "src/screens/CenteredLabelBox.hpp"
#include "src/screens/RotateProgressImage.hpp"
#include "src/screens/StripButton.hpp"
#include "tests/unit/widgets/AppFixture.hpp"

#include <cmath>
#include <numbers>

namespace {

class SmallWidgetsTest : public AppFixture {};

// The background is recognised by position: it counts only as child 0, and the cast yields null
// when that child is something other than a quad.
std::shared_ptr<lumo::Quad> backgroundOf(CenteredLabelBox& box) {
  return std::dynamic_pointer_cast<lumo::Quad>(box.getChildAt(0));
}

TEST_F(SmallWidgetsTest, CenteredLabelBoxPadsByTheGapCutToAWholeNumber) {
  CenteredLabelBox box("Your cart is empty.", 320, 240);
  EXPECT_EQ(box.padding(), lumo::Padding::all(10));
  EXPECT_TRUE(box.wordWrap());
  EXPECT_EQ(box.textAlign(), lumo::HorizontalAlign::Center);
  EXPECT_EQ(box.fontStyle().size, 16);
  EXPECT_EQ(box.fontStyle().color, 0xCCCCCCu);
  EXPECT_FALSE(box.fontStyle().bold);
  EXPECT_FALSE(backgroundOf(box));
  EXPECT_DOUBLE_EQ(box.actualWidth(), 320);
  // The height follows the text, not the height argument.
  EXPECT_LT(box.actualHeight(), 100);
  EXPECT_GT(box.actualHeight(), 20);

  // An explicit gap of 0 must be kept and not replaced by the default, which gave 10 above.
  CenteredLabelBox unpadded("x", 320, 240, 16, 0xCCCCCC, -1, 0);
  EXPECT_EQ(unpadded.padding(), lumo::Padding::all(0));
}

TEST_F(SmallWidgetsTest, CenteredLabelBoxBackgroundCoversTheMeasuredText) {
  // The height argument of 10 is smaller than the wrapped text needs, so a background sized from
  // the argument would fail the height check below. The final 0 is a real colour, black, and must
  // still produce a quad.
  CenteredLabelBox box("A message long enough to wrap over more than one line of the box", 200, 10, 16, 0xFFFFFF, 0);
  auto background = backgroundOf(box);
  ASSERT_TRUE(background);
  EXPECT_EQ(background->color(), 0x000000u);
  EXPECT_DOUBLE_EQ(background->width(), 200);
  EXPECT_DOUBLE_EQ(background->height(), box.actualHeight());
  EXPECT_GT(box.actualHeight(), 40);
}

TEST_F(SmallWidgetsTest, CenteredLabelBoxIsNotStyledByTheTheme) {
  auto box = stage_->addChild(std::make_shared<CenteredLabelBox>("Bold", 320, 100, 20, 0x123456, -1, 10, true));
  // Validating on the stage comes before reading the renderer, so a theme style that replaced the
  // constructor's values would show up here.
  box->validate();
  const lumo::TextField& text = box->textRenderer();
  EXPECT_DOUBLE_EQ(text.fontSize(), 20);
  EXPECT_EQ(text.textColor(), 0x123456u);
  EXPECT_TRUE(text.bold());
}

TEST_F(SmallWidgetsTest, ProgressImageTurnsThirtyDegreesEveryFiftyMillisecondsUntilRemoved) {
  auto spinner = stage_->addChild(std::make_shared<RotateProgressImage>());
  auto& image = *spinner->image();
  EXPECT_DOUBLE_EQ(image.x(), 160);
  EXPECT_DOUBLE_EQ(image.y(), 240);
  EXPECT_DOUBLE_EQ(image.pivotX(), 20);
  EXPECT_DOUBLE_EQ(image.pivotY(), 20);
  double start = image.rotation();
  loop_.advance(49);
  EXPECT_DOUBLE_EQ(image.rotation(), start);
  loop_.advance(1);
  // One step is slightly more than pi / 6, hence the exact literal here and the tolerance on the
  // next line.
  EXPECT_DOUBLE_EQ(image.rotation() - start, 0.5235987758333334);
  EXPECT_NEAR(image.rotation() - start, std::numbers::pi / 6, 1e-9);
  // 49 + 1 + 550 makes 600 ms, or twelve steps of thirty degrees. The angle is expected to reach a
  // full 2 pi without wrapping to 0.
  loop_.advance(550);
  EXPECT_NEAR(image.rotation() - start, 2 * std::numbers::pi, 1e-8);

  spinner->removeFromParent();
  double removedAt = image.rotation();
  // These 500 ms would be ten more steps if the timer outlived the removal.
  loop_.advance(500);
  EXPECT_DOUBLE_EQ(image.rotation(), removedAt);
}

TEST_F(SmallWidgetsTest, AScrollDragDoesNotFireTheStripItStartedOn) {
  auto scroller = std::make_shared<lumo::ScrollContainer>();
  scroller->setLayout(std::make_shared<lumo::VerticalLayout>());
  scroller->setSize(320, 120);
  std::vector<std::string> fired;
  for (int i = 0; i < 6; ++i) {
    auto strip = std::make_shared<StripButton>(320, 60);
    strip->setName("strip" + std::to_string(i));
    scroller->addChild(strip);
  }
  scroller->addEventListener(lumo::Event::TRIGGERED, [&](lumo::Event& event) {
    fired.push_back(event.targetAs<lumo::DisplayObject>()->name());
  });
  stage_->addChild(scroller);

  // The touch goes down at y 90, on strip1 (60 to 120), and moves up 70. Advancing the loop
  // afterwards lets the scroll settle before its position is read for the tap.
  drag(160, 90, 160, 20);
  loop_.advance(2000);
  EXPECT_TRUE(fired.empty());
  EXPECT_GT(scroller->verticalScrollPosition(), 0);

  double position = scroller->verticalScrollPosition();
  tap(160, 30);
  ASSERT_EQ(fired.size(), 1u);
  // Adding the scroll position to the tap's y gives the content y, and each strip is 60 high. A
  // position of 70 would give 100 / 60, cut to strip1.
  EXPECT_EQ(fired[0], "strip" + std::to_string(static_cast<int>((position + 30) / 60)));
}

}  // namespace
