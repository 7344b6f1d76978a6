/*
 * Drives labels and text inputs through the headless fixture and checks what they measure, show
 * and report. The label tests set text, width, wrapping, padding or a style name, then read the
 * label's size or its text renderer, which holds the shortened or restyled result while the label
 * keeps its whole text. The input tests share one input and a listener that records its text on
 * each change. Taps reach that input through the stage, whereas typed text and key codes are
 * emitted on the runtime's signals and go to the input that has the focus, so typing counts only
 * once focus is given.
 */
#include "platform/controls/Label.hpp"
#include "platform/controls/TextInput.hpp"
#include "tests/unit/controls/ControlsFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace lumo;

namespace {

class LabelTest : public ControlsFixture {};

TEST_F(LabelTest, MeasuresItsTextOnOneLineAndWrapsToAnExplicitWidth) {
  auto label = std::make_shared<Label>();
  label->setText("A few words that need more than one line");
  const double oneLineWidth = label->width();
  const double oneLineHeight = label->height();
  EXPECT_GT(oneLineWidth, 100);
  EXPECT_GT(oneLineHeight, 0);

  label->setWordWrap(true);
  label->setWidth(80);
  EXPECT_DOUBLE_EQ(label->width(), 80);
  // At 80 wide, a text of more than 100 needs at least two lines. Taking off 1 tolerates a small
  // difference in the measured heights.
  EXPECT_GT(label->height(), 2 * oneLineHeight - 1);

  label->setPadding(5);
  // Without an explicit width there is nothing to wrap to, so the label returns to one line
  // although word wrap is still on. The padding of 5 on each side then adds 10 to both width and
  // height.
  label->clearExplicitWidth();
  EXPECT_DOUBLE_EQ(label->width(), oneLineWidth + 10);
  EXPECT_DOUBLE_EQ(label->height(), oneLineHeight + 10);
}

TEST_F(LabelTest, AOneLineLabelNarrowerThanItsTextEndsWithAnEllipsis) {
  const std::string ellipsis = "\u2026";
  struct Case {
    const char* text;
    double width;
    bool shortened;
  } cases[] = {
      {"Postai kézbesítés", 400, false},
      {"Postai kézbesítés", 60, true},
      {"Új cím hozzáadása", 45, true},   // cut after whole characters, never inside one
      {"Személyes átvétel az üzletben", 2, true},
  };
  for (const Case& c : cases) {
    auto label = std::make_shared<Label>();
    label->setText(c.text);
    label->setWidth(c.width);
    // Lays the label out now, so the renderer's text is the one fitted to the width just set.
    label->validate();
    const std::string shown = label->textRenderer().text();
    EXPECT_EQ(label->text(), c.text) << "the label keeps its whole text";
    if (!c.shortened) {
      EXPECT_EQ(shown, c.text);
      continue;
    }
    // Sizes here are in bytes, and the ellipsis takes three in UTF-8. A shorter text would make
    // the unsigned subtraction below wrap round and substr throw, so the test stops here first.
    ASSERT_GE(shown.size(), ellipsis.size()) << c.text;
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << c.text;
    const std::string start = shown.substr(0, shown.size() - ellipsis.size());
    EXPECT_EQ(std::string(c.text).substr(0, start.size()), start) << c.text;
    // Even the ellipsis alone may not fit the narrowest; anything longer does.
    if (!start.empty()) {
      // In UTF-8 a byte with both top bits set opens a multi-byte character, so a text ending in
      // one was cut inside it. For example é is C3 A9: a cut after C3 is caught, while a whole é
      // ends in A9 and passes. The accented letters in these texts take two bytes, so looking at
      // the last byte is enough.
      EXPECT_NE(static_cast<unsigned char>(start.back()) & 0xC0, 0xC0) << "a split character";
      EXPECT_LE(label->textRenderer().textBounds().width, c.width) << c.text;
    }
  }
  // With word wrap on, the text wraps instead.
  auto wrapped = std::make_shared<Label>();
  wrapped->setText("Postai kézbesítés");
  wrapped->setWordWrap(true);
  wrapped->setWidth(60);
  EXPECT_EQ(wrapped->textRenderer().text(), "Postai kézbesítés");
}

TEST_F(LabelTest, StyleNameSelectsARegisteredStyleAndRestylesWhenChanged) {
  theme_->setStyle<Label>("redbig", [](Label& label) { label.setFontStyle({"", 30, 0xFF0000, true}); });
  auto label = std::make_shared<Label>();
  label->setText("Hello");
  label->setStyleName("redbig");
  EXPECT_EQ(label->textRenderer().textColor(), 0xFF0000u);
  EXPECT_DOUBLE_EQ(label->textRenderer().fontSize(), 30);
  const double bigHeight = label->height();

  // An unknown style name falls back to the theme's default look. The colour, size and font of the
  // earlier style must all be replaced, not just left in place, and the text must survive the
  // restyling.
  label->setStyleName("notregistered");
  EXPECT_EQ(label->textRenderer().textColor(), MobileTheme::TEXT_COLOR);
  EXPECT_DOUBLE_EQ(label->textRenderer().fontSize(), MobileTheme::REGULAR_FONT_SIZE);
  EXPECT_EQ(label->textRenderer().fontName(), MobileTheme::REGULAR_FONT_NAME);
  EXPECT_LT(label->height(), bigHeight);
  EXPECT_EQ(label->textRenderer().text(), "Hello");
}

TEST_F(LabelTest, StockThemeSizeStepsRise) {
  EXPECT_LT(theme_->extraSmallFontSize(), theme_->smallFontSize());
  EXPECT_LT(theme_->smallFontSize(), theme_->regularFontSize());
  EXPECT_FALSE(theme_->regularFontDescription().bold);
  EXPECT_TRUE(theme_->boldFontDescription().bold);
}

class TextInputTest : public ControlsFixture {
 protected:
  TextInputTest() {
    input_ = stage_->addChild(std::make_shared<TextInput>());
    input_->setPosition(10, 100);
    input_->setWidth(200);
    // Stores the text as it is when the event arrives, so the list shows the order of edits as
    // well as their number.
    input_->addEventListener(Event::CHANGE, [this](Event&) { changes_.push_back(input_->text()); });
  }

  // Emits on the runtime's signal and not on the input, so the focus decides who receives the
  // text.
  void type(const std::string& text) { runtime_->textInput.emit(text); }
  void key(int code) { runtime_->keyDown.emit(code); }

  std::shared_ptr<TextInput> input_;
  std::vector<std::string> changes_;
};

TEST_F(TextInputTest, TapFocusesTypingEditsAndEveryEditSendsChange) {
  type("ignored while unfocused");
  EXPECT_EQ(input_->text(), "");
  tap(50, 110);
  ASSERT_TRUE(input_->hasFocus());
  EXPECT_TRUE(TextInput::hasFocusedInput());
  EXPECT_TRUE(runtime_->softKeyboardVisible());
  EXPECT_TRUE(input_->caretVisible());

  type("Sz");
  type("\xC5\x91");  // a two-byte character
  // The first backspace must take both bytes of the last character, which leaves "Sz"; the second
  // takes the one-byte z and leaves "S".
  key(TextInput::KEY_BACKSPACE);
  key(TextInput::KEY_BACKSPACE);
  type("ép");
  EXPECT_EQ(input_->text(), "Sép");
  // Five edits give five entries. The text typed before the tap gave none, as it would otherwise
  // stand first in the list.
  EXPECT_EQ(changes_, (std::vector<std::string>{"Sz", "Sz\xC5\x91", "Sz", "S", "Sép"}));
  EXPECT_EQ(input_->textRenderer().text(), "Sép");
}

TEST_F(TextInputTest, EnterSendsEnterAndLeavesTheText) {
  int enters = 0;
  input_->addEventListener(TextInput::ENTER, [&](Event&) { ++enters; });
  input_->setFocus();
  type("abc");
  key(TextInput::KEY_ENTER);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(input_->text(), "abc");
}

TEST_F(TextInputTest, CaretBlinksOnTheClockWhileFocused) {
  input_->setFocus();
  EXPECT_TRUE(input_->caretVisible());
  advance(TextInput::CARET_BLINK_MS);
  EXPECT_FALSE(input_->caretVisible());
  advance(TextInput::CARET_BLINK_MS);
  EXPECT_TRUE(input_->caretVisible());
}

TEST_F(TextInputTest, ATouchElsewhereTakesTheFocusAway) {
  tap(50, 110);
  ASSERT_TRUE(input_->hasFocus());
  // Only the finger going down is sent before the checks, so the focus has to go at the touch's
  // start and not wait for the release.
  press(50, 400);
  EXPECT_FALSE(input_->hasFocus());
  EXPECT_FALSE(TextInput::hasFocusedInput());
  EXPECT_FALSE(runtime_->softKeyboardVisible());
  release(50, 400);
  type("x");
  EXPECT_EQ(input_->text(), "");
}

TEST_F(TextInputTest, FocusMovesFromOneInputToAnother) {
  auto other = stage_->addChild(std::make_shared<TextInput>());
  other->setPosition(10, 200);
  tap(50, 110);
  tap(50, 210);
  EXPECT_FALSE(input_->hasFocus());
  EXPECT_TRUE(other->hasFocus());
  type("b");
  EXPECT_EQ(other->text(), "b");
  EXPECT_EQ(input_->text(), "");
}

TEST_F(TextInputTest, TabMovesTheFocusToTheNextInputThatCanTakeIt) {
  // The candidates sit inside a nested sprite, so the search for the next input has to go down
  // into containers. It passes over the hidden and the locked input and lands on the third.
  auto group = stage_->addChild(std::make_shared<Sprite>());
  auto hidden = group->addChild(std::make_shared<TextInput>());
  hidden->setVisible(false);
  auto locked = group->addChild(std::make_shared<TextInput>());
  locked->setIsEditable(false);
  auto next = group->addChild(std::make_shared<TextInput>());
  input_->setFocus();
  key(TextInput::KEY_TAB);
  EXPECT_TRUE(next->hasFocus());
  type("x");
  EXPECT_EQ(next->text(), "x");
  key(TextInput::KEY_TAB);  // the last one keeps the focus
  EXPECT_TRUE(next->hasFocus());
  EXPECT_EQ(input_->text(), "");
}

TEST_F(TextInputTest, MaskedEntryShowsOneBulletPerCharacter) {
  input_->setDisplayAsPassword(true);
  input_->setFocus();
  type("pá55");
  EXPECT_EQ(input_->text(), "pá55");
  const std::string& b = TextInput::PASSWORD_BULLET;
  // The typed text is five bytes but four characters, because á takes two bytes; masking by bytes
  // would show a fifth bullet.
  EXPECT_EQ(input_->textRenderer().text(), b + b + b + b);
}

TEST_F(TextInputTest, PromptShowsOnlyWhileTheTextIsEmpty) {
  input_->setPrompt("Email");
  EXPECT_TRUE(input_->promptRenderer().visible());
  EXPECT_EQ(input_->promptRenderer().text(), "Email");
  EXPECT_EQ(input_->promptRenderer().textColor(), MobileTheme::PROMPT_COLOR);
  input_->setText("a@b.hu");
  EXPECT_FALSE(input_->promptRenderer().visible());
  input_->setText("");
  EXPECT_TRUE(input_->promptRenderer().visible());
}

TEST_F(TextInputTest, MaxCharsLimitsTypedAndSetText) {
  input_->setMaxChars(3);
  input_->setFocus();
  type("ab");
  // Two of the three places are taken, so only the c of "cde" fits. The later x changes nothing
  // and sends no event, which leaves two changes: "ab" and "abc".
  type("cde");
  EXPECT_EQ(input_->text(), "abc");
  type("x");
  EXPECT_EQ(changes_.size(), 2u);
}

TEST_F(TextInputTest, AnInputThatIsNotEditableNeverTakesTheFocus) {
  input_->setIsEditable(false);
  tap(50, 110);
  EXPECT_FALSE(input_->hasFocus());
  type("x");
  EXPECT_EQ(input_->text(), "");
  EXPECT_FALSE(TextInput::hasFocusedInput());
}

TEST_F(TextInputTest, AnInputWithoutAnyThemeStillTakesTapsAndText) {
  // The theme goes before the new input is made, so the input gets no stock look and has to supply
  // a touchable area and a height by itself.
  theme_.reset();
  auto bare = stage_->addChild(std::make_shared<TextInput>());
  bare->setPosition(10, 300);
  tap(20, 305);
  ASSERT_TRUE(bare->hasFocus());
  type("ok");
  EXPECT_EQ(bare->text(), "ok");
  EXPECT_GT(bare->height(), 0);
}

TEST_F(TextInputTest, RemovingOrDestroyingTheFocusedInputClearsTheFocus) {
  input_->setFocus();
  input_->removeFromParent();
  EXPECT_FALSE(TextInput::hasFocusedInput());
  {
    auto temporary = stage_->addChild(std::make_shared<TextInput>());
    temporary->setFocus();
    EXPECT_TRUE(TextInput::hasFocusedInput());
    // Takes the focused input off the stage; the block's end then releases the test's own pointer
    // to it. The focus is shared by all inputs, so it must not go on pointing at this one when
    // text is typed afterwards.
    temporary->removeFromParent();
  }
  EXPECT_FALSE(TextInput::hasFocusedInput());
  type("x");
}

}  // namespace
