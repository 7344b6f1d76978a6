/*
 * Fixes the script language by parsing short texts and comparing the resulting steps. A good line
 * becomes a step with its kind, line number and either numbers or text; a bad one throws a
 * ScriptError that names the place and the reason. Nothing is executed here, so no host or clock
 * is needed.
 */
#include "platform/host/ScriptError.hpp"
#include "platform/host/ScriptParser.hpp"

#include <gtest/gtest.h>

using lumo::host::ScriptError;
using lumo::host::ScriptParser;
using lumo::host::StepKind;

TEST(ScriptParser, ReadsEveryStepWithItsArgumentsAndLine) {
  const auto steps = ScriptParser::parse(
      "# a comment\n"
      "tap 160 284.5\n"
      "\n"
      "drag 10 20 30 40 250\n"
      "pinch 160 300 40 120 500\n"
      "pinch 160 300 40 120 500 100 200\n"
      "type  hello  world \n"
      "wait 500\n"
      "wait-until-idle\n"
      "screenshot shots/splash.png\n"
      "background\n"
      "foreground\r\n"
      "expect-text Products\n",
      "s.txt");
  ASSERT_EQ(steps.size(), 11u);
  EXPECT_EQ(steps[0].kind, StepKind::Tap);
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[0].numbers, (std::vector<double>{160, 284.5}));
  EXPECT_EQ(steps[1].kind, StepKind::Drag);
  EXPECT_EQ(steps[1].line, 4);
  EXPECT_EQ(steps[1].numbers, (std::vector<double>{10, 20, 30, 40, 250}));
  EXPECT_EQ(steps[2].kind, StepKind::Pinch);
  EXPECT_EQ(steps[2].numbers, (std::vector<double>{160, 300, 40, 120, 500}));
  EXPECT_EQ(steps[3].kind, StepKind::Pinch);
  // The two extra numbers of a pinch are optional and simply follow the first five, so a reader of
  // the step tells the forms apart by their count.
  EXPECT_EQ(steps[3].numbers, (std::vector<double>{160, 300, 40, 120, 500, 100, 200}));
  EXPECT_EQ(steps[4].kind, StepKind::Type);
  // Spaces around the text are cut off, while the two spaces inside it stay, since they are part
  // of what is typed.
  EXPECT_EQ(steps[4].text, "hello  world");
  EXPECT_EQ(steps[5].kind, StepKind::Wait);
  EXPECT_EQ(steps[5].numbers, (std::vector<double>{500}));
  EXPECT_EQ(steps[6].kind, StepKind::WaitUntilIdle);
  EXPECT_EQ(steps[7].kind, StepKind::Screenshot);
  EXPECT_EQ(steps[7].text, "shots/splash.png");
  EXPECT_EQ(steps[8].kind, StepKind::Background);
  EXPECT_EQ(steps[9].kind, StepKind::Foreground);
  // The line ended in \r\n, and the carriage return must not remain in the source text that
  // messages quote.
  EXPECT_EQ(steps[9].source, "foreground");
  EXPECT_EQ(steps[10].kind, StepKind::ExpectText);
  EXPECT_EQ(steps[10].text, "Products");
  EXPECT_EQ(steps[10].line, 13);
}

TEST(ScriptParser, BadLineFailsWithFileLineTextAndReason) {
  // A faulty line and a piece of the reason that its error must contain.
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"tapp 1 2", "unknown step \"tapp\""},
      {"tap 1", "expected 2 numbers"},
      {"tap 1 2 3", "expected 2 numbers"},
      {"tap 1 x", "\"x\" is not a number"},
      {"tap 1 nan", "\"nan\" is not a number"},
      {"drag 1 2 3 4", "expected 5 numbers"},
      {"drag 1 2 3 4 -5", "MS must not be negative"},
      {"pinch 160 300 0 100 200", "FROM and TO must be above 0"},
      {"pinch 160 300 40 100 200 5", "expected 5 or 7 numbers"},
      {"wait -1", "MS must not be negative"},
      {"wait", "expected 1 numbers"},
      {"type", "missing text"},
      {"expect-text", "missing text"},
      {"screenshot shot.jpg", "the file name must end in .png"},
      {"key", "missing text"},
      {"key F13", "no key named \"F13\"; known: backspace, "},
      {"clear all", "takes no arguments"},
      {"expect-no-text", "missing text"},
      {"background now", "takes no arguments"},
      {"wait-until-idle 5", "takes no arguments"},
      {"tap-text", "missing text"},
      {"wait-for-text", "missing text"},
      {"wait-for-text Sent -5", "MS must not be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      // The bad line is put third, after a valid step and a blank line, so a parser that skips
      // blank lines when counting would report 2 instead of 3.
      ScriptParser::parse(std::string("wait 1\n\n") + c.line + "\n", "run.txt");
      // Reached only when parse() returns normally, which means that the faulty line was taken as
      // valid.
      ADD_FAILURE() << "accepted";
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.line(), 3);
      const std::string message = error.what();
      // Finding the text at position 0 makes this a prefix test: file, line number and the quoted
      // line must open the message, in that order.
      EXPECT_EQ(message.rfind(std::string("run.txt:3: ") + c.line + ": ", 0), 0u) << message;
      // The reason is searched for as a part, because a message may go on after it, as with the
      // list of known key names.
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

TEST(ScriptParser, KeyStepsCarryTheAppsKeyCode) {
  const auto steps = ScriptParser::parse("key backspace\nkey tab\nkey enter\nclear\nexpect-no-text Sent\n", "s.txt");
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].kind, StepKind::Key);
  // The key's name is already turned into its code by the parser, so the step carries 8, 9 or 13
  // as its single number and no name has to be looked up later.
  EXPECT_EQ(steps[0].numbers, (std::vector<double>{8}));
  EXPECT_EQ(steps[1].numbers, (std::vector<double>{9}));
  EXPECT_EQ(steps[2].numbers, (std::vector<double>{13}));
  EXPECT_EQ(steps[3].kind, StepKind::Clear);
  EXPECT_EQ(steps[4].kind, StepKind::ExpectNoText);
  EXPECT_EQ(steps[4].text, "Sent");
}

TEST(ScriptParser, MissingFileIsAnError) {
  EXPECT_THROW(ScriptParser::parseFile("/nonexistent/folder/script.txt"), ScriptError);
}

// A last word that is a number is wait-for-text's time; a text that ends in a number
// is waited for by giving the time after it.
TEST(ScriptParser, TextStepsTakeTheRestOfTheLineAndWaitForTextAnOptionalTime) {
  // "Add to cart 5990 Ft" keeps its number, since tap-text takes no time. In "To pay: 12990 30000"
  // only the last word is the time. A lone "42" stays text, because taking it as a time would
  // leave nothing to wait for.
  const auto steps = ScriptParser::parse(
      "tap-text Add to cart 5990 Ft\n"
      "wait-for-text Your cart is empty.\n"
      "wait-for-text Delivery Address  1500\n"
      "wait-for-text To pay: 12990 30000\n"
      "wait-for-text 42\n",
      "s.txt");
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].kind, StepKind::TapText);
  EXPECT_EQ(steps[0].text, "Add to cart 5990 Ft");
  const std::pair<const char*, std::vector<double>> waits[] = {
      {"Your cart is empty.", {}}, {"Delivery Address", {1500}}, {"To pay: 12990", {30000}}, {"42", {}}};
  for (std::size_t i = 0; i < std::size(waits); ++i) {
    // Step 0 is the tap-text, so the waits start at index 1. An empty number list means that the
    // script gave no time of its own.
    EXPECT_EQ(steps[i + 1].kind, StepKind::WaitForText);
    EXPECT_EQ(steps[i + 1].text, waits[i].first);
    EXPECT_EQ(steps[i + 1].numbers, waits[i].second);
  }
}
