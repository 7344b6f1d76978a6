/*
 * Pins down how the image button answers touches, state changes, resizing and restyling. The
 * fixture puts a 100 x 40 button at (50, 100), so it covers x 50 to 150 and y 100 to 140, and
 * counts its triggered events. Touches are given in stage coordinates and go through the stage, so
 * finding the touched object is part of what is tested.
 */
#include "platform/controls/Label.hpp"
#include "platform/display/Event.hpp"
#include "src/screens/ButtonVantor.hpp"
#include "tests/unit/widgets/AppFixture.hpp"

#include <stdexcept>

namespace {

// Returns the message of an invalid_argument, or an empty text when nothing is thrown. Another
// exception type passes through and fails the test.
std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return "";
}

class ButtonVantorTest : public AppFixture {
 protected:
  ButtonVantorTest() {
    // The textures have default initialisers, so they exist before this body runs; stage_ comes
    // from the base constructor.
    button = std::make_shared<ButtonVantor>(up);
    button->setPosition(50, 100);
    stage_->addChild(button);
    button->addEventListener(lumo::Event::TRIGGERED, [this](lumo::Event& event) {
      ++triggered;
      // The event must name the button itself, not the image or caption inside it that the finger
      // met.
      EXPECT_EQ(event.target(), button.get());
    });
  }

  std::shared_ptr<lumo::Texture> up = lumo::Texture::fromColor(100, 40, 0x336699);
  std::shared_ptr<lumo::Texture> down = lumo::Texture::fromColor(100, 40, 0x993366);
  std::shared_ptr<ButtonVantor> button;
  int triggered = 0;
};

TEST_F(ButtonVantorTest, AnEmptyUpTextureIsRefused) {
  EXPECT_EQ(errorOf([] { ButtonVantor none(nullptr); }), "Texture 'upState' cannot be null");
  EXPECT_EQ(errorOf([&] { button->setUpState(nullptr); }), "Texture 'upState' cannot be null");
  // The refused call must leave the earlier texture in place.
  EXPECT_EQ(button->upState(), up);
}

TEST_F(ButtonVantorTest, ANewButtonShowsItsUpTextureWithTheStockLooks) {
  EXPECT_EQ(button->state(), "up");
  EXPECT_TRUE(button->enabled());
  EXPECT_EQ(button->body()->texture(), up);
  EXPECT_TRUE(button->body()->pixelSnapping());
  // The body sits in contents, and contents in the button. Press and disable effects act on
  // contents, which leaves the button's own scale and alpha to its user.
  EXPECT_EQ(button->body()->parent(), button->contents().get());
  EXPECT_EQ(button->contents()->parent(), button.get());
  EXPECT_EQ(button->textBounds(), (lumo::Rectangle{0, 0, 100, 40}));
  EXPECT_DOUBLE_EQ(button->scaleWhenDown(), 0.99);
  EXPECT_DOUBLE_EQ(button->alphaWhenDown(), 1);
  EXPECT_DOUBLE_EQ(button->alphaWhenDisabled(), 0.5);
  EXPECT_EQ(button->textStyle(), "whiteboldnorm");
}

TEST_F(ButtonVantorTest, ATapSendsOneEventAndShowsTheDownTextureWhilePressed) {
  press(100, 120);
  EXPECT_EQ(button->state(), "down");
  EXPECT_EQ(button->body()->texture(), up);  // no down texture yet
  release(100, 120);
  EXPECT_EQ(triggered, 1);

  button->setDownState(down);
  press(100, 120);
  EXPECT_EQ(button->body()->texture(), down);
  release(100, 120);
  EXPECT_EQ(button->body()->texture(), up);
  EXPECT_EQ(button->state(), "up");
  EXPECT_EQ(triggered, 2);
}

TEST_F(ButtonVantorTest, APressThatMovesThirtyUnitsIsDropped) {
  struct Case {
    std::vector<lumo::Point> moves;
    int expected;
  };
  // The press is at (100, 120), and 30 units is the first distance that cancels. (129, 120) is 29
  // away and counts; (100, 149) counts too, although it lies below the button's edge at 140. (130,
  // 120) is still over the button but is dropped. The diagonal is 18 and 24, whose root sum of
  // squares is 30. The last case shows that coming back does not revive the press.
  const Case cases[] = {
      {{{129, 120}}, 1},
      {{{100, 149}}, 1},
      {{{130, 120}}, 0},
      {{{118, 144}}, 0},  // 30 units diagonally
      {{{130, 120}, {100, 120}}, 0},
  };
  for (const Case& c : cases) {
    // The cases share one button and one counter.
    triggered = 0;
    press(100, 120);
    for (lumo::Point p : c.moves) moveTo(p.x, p.y);
    release(c.moves.back().x, c.moves.back().y);
    EXPECT_EQ(triggered, c.expected) << c.moves.front().x << "," << c.moves.front().y;
    EXPECT_EQ(button->state(), "up");
  }
}

TEST_F(ButtonVantorTest, PressedContentsShrinkAboutTheBodyCentre) {
  press(100, 120);
  lumo::Rectangle drawn = button->contents()->getBounds(button.get());
  // Scale 0.99 makes 100 x 40 into 99 x 39.6; half of what is lost on each axis, 0.5 and 0.2,
  // becomes the offset.
  EXPECT_NEAR(drawn.x, 0.5, 1e-9);
  EXPECT_NEAR(drawn.y, 0.2, 1e-9);
  EXPECT_NEAR(drawn.width, 99, 1e-9);
  EXPECT_NEAR(drawn.height, 39.6, 1e-9);
  release(100, 120);
  EXPECT_EQ(button->contents()->getBounds(button.get()), (lumo::Rectangle{0, 0, 100, 40}));
}

TEST_F(ButtonVantorTest, ADisabledButtonIgnoresTouchesAtHalfOpacity) {
  button->setEnabled(false);
  EXPECT_EQ(button->state(), "disabled");
  EXPECT_DOUBLE_EQ(button->contents()->alpha(), 0.5);
  tap(100, 120);
  EXPECT_EQ(triggered, 0);
  // The release must not put a disabled button back to "up".
  EXPECT_EQ(button->state(), "disabled");
  button->setEnabled(true);
  EXPECT_DOUBLE_EQ(button->contents()->alpha(), 1);
  tap(100, 120);
  EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonVantorTest, WidthResizesTheBodyAndTheTextBoundsAndTheCaptionCentresOnThem) {
  button->setWidth(320);
  EXPECT_DOUBLE_EQ(button->body()->width(), 320);
  EXPECT_DOUBLE_EQ(button->textBounds().width, 320);
  // The body is resized, not the button scaled; a scale would stretch the caption as well.
  EXPECT_DOUBLE_EQ(button->scaleX(), 1);
  button->setText("Hello");
  ASSERT_TRUE(button->caption());
  // The caption's position is its centre: half of 320 and half of 40.
  EXPECT_DOUBLE_EQ(button->caption()->x(), 160);
  EXPECT_DOUBLE_EQ(button->caption()->y(), 20);
  lumo::Rectangle caption = button->caption()->getBounds(button.get());
  EXPECT_NEAR(caption.x + caption.width / 2, 160, 1e-9);
  EXPECT_NEAR(caption.y + caption.height / 2, 20, 1e-9);
}

TEST_F(ButtonVantorTest, TextStyleRestylesTheCaptionAndKeepsItsText) {
  EXPECT_EQ(button->text(), "");
  // No caption exists until a text is set.
  EXPECT_FALSE(button->caption());
  button->setText("Buy");
  EXPECT_EQ(button->caption()->styleName(), "whiteboldnorm");
  button->setTextStyle("graynormsmall");
  EXPECT_EQ(button->caption()->styleName(), "graynormsmall");
  EXPECT_EQ(button->text(), "Buy");
  // Index 1 is just above the body, so restyling must not move the caption behind the image.
  EXPECT_EQ(button->contents()->getChildIndex(button->caption().get()), 1);
}

TEST_F(ButtonVantorTest, OnlyTheFourStatesExist) {
  for (const char* state : {"up", "down", "over", "disabled"}) EXPECT_NO_THROW(button->setState(state));
  EXPECT_EQ(errorOf([&] { button->setState("pressed"); }), "Invalid button state: pressed");
  // The message ends with the name as given, so an empty name leaves nothing after the colon.
  EXPECT_EQ(errorOf([&] { button->setState(""); }), "Invalid button state: ");
}

TEST_F(ButtonVantorTest, ColorTintsOnlyTheBody) {
  button->setText("Tinted");
  button->setColor(0x808080);
  EXPECT_EQ(button->body()->color(), 0x808080u);
  // White is the neutral tint, so the caption keeps the colour of its style.
  EXPECT_EQ(button->caption()->color(), 0xFFFFFFu);
}

}  // namespace
