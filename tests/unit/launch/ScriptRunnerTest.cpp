/*
 * Plays short scripts against a recording host and a clock that moves only when told to, then
 * compares the recorded calls with the expected ones. ScriptParser turns the text into steps, and
 * each runner.update() does what is due at the current time, going on to further steps in the same
 * call when one ends. update() returns false once the script has finished or failed. Tests that
 * care about exact moments call update() and move the clock themselves; the rest use
 * Replay::run().
 */
#include "platform/host/ScriptParser.hpp"
#include "platform/host/ScriptRunner.hpp"
#include "platform/runtime/ManualClock.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace lumo::host;

namespace {

// Records what the script does, as one line per call.
class RecordingHost : public ScriptHost {
 public:
  // Writes all fingers of one call on one line, such as "touch 0:D@140,300 1:D@180,300", so a test
  // can see that two fingers moved together and not one after the other.
  void touch(const std::vector<Finger>& fingers) override {
    std::ostringstream line;
    line << "touch";
    // The letter is picked by the phase's numeric value, so the enum's order has to stay down,
    // move, up for D, M and U to be right.
    for (const Finger& f : fingers)
      line << " " << f.id << ":" << "DMU"[int(f.phase)] << "@" << f.x << "," << f.y;
    calls.push_back(line.str());
  }
  void typeText(const std::string& text) override { calls.push_back("type " + text); }
  void pressKey(int keyCode) override { calls.push_back("key " + std::to_string(keyCode)); }
  // The call is recorded before the answer is given, so a clear without a focused input still
  // appears in the list.
  bool clearFocusedInput() override {
    calls.push_back("clear");
    return inputFocused;
  }
  // Counts down one busy answer per call: with busyChecks at 3 the next three calls say busy and
  // the fourth says idle. At 0 or below it stays idle.
  bool idle() const override { return busyChecks <= 0 || --busyChecks < 0; }
  std::string saveScreenshot(const std::filesystem::path& file) override {
    calls.push_back("screenshot " + file.string());
    return screenshotFault;
  }
  void setActive(bool active) override { calls.push_back(active ? "foreground" : "background"); }
  // A plain, case-sensitive search for a part of the text. "asket" therefore finds both "My
  // basket" and "Basket total".
  std::vector<ShownText> textsShowing(const std::string& text) const override {
    std::vector<ShownText> found;
    for (const ShownText& shown : visibleTexts)
      if (shown.text.find(text) != std::string::npos) found.push_back(shown);
    return found;
  }

  std::vector<std::string> calls;
  // Mutable because idle() is const and still has to use up one check per call.
  mutable int busyChecks = 0;
  std::vector<ShownText> visibleTexts;
  std::string screenshotFault;
  bool inputFocused = true;
};

struct Replay {
  explicit Replay(const std::string& script)
      : runner(ScriptParser::parse(script, "s.txt"), "s.txt", host, clock) {}

  // Runs the script, moving the clock on by stepMs between updates.
  void run(double stepMs = 10, int maxUpdates = 100000) {
    // The clock moves only after an update that returned true, so at the end it shows the moment
    // of the finishing update. maxUpdates keeps a script that never ends from hanging the test.
    for (int i = 0; i < maxUpdates && runner.update(); ++i) clock.add(stepMs);
  }

  // The runner is constructed from the host and the clock, and members are built in the order of
  // declaration, so these two must stay above it.
  RecordingHost host;
  lumo::ManualClock clock;
  ScriptRunner runner;
};

}  // namespace

TEST(ScriptRunner, TapHoldsTheFingerBrieflyThenLiftsIt) {
  Replay replay("tap 100 200\ntype abc");
  replay.runner.update();
  EXPECT_EQ(replay.host.calls, (std::vector<std::string>{"touch 0:D@100,200"}));
  replay.clock.add(ScriptRunner::kTapHoldMs - 1);
  replay.runner.update();
  EXPECT_EQ(replay.host.calls.size(), 1u);
  replay.clock.add(1);
  // At exactly kTapHoldMs the finger is lifted, and the same update goes on to the type step and
  // reaches the end of the script.
  EXPECT_FALSE(replay.runner.update());
  EXPECT_EQ(replay.host.calls, (std::vector<std::string>{"touch 0:D@100,200", "touch 0:U@100,200", "type abc"}));
  EXPECT_TRUE(replay.runner.finished());
}

TEST(ScriptRunner, DragAndPinchMoveLinearlyOverTheirTime) {
  Replay drag("drag 0 0 100 50 100");
  // Steps of 25 ms in a drag of 100 ms give quarters of the way: 25,12.5 after the first. At 100
  // ms the finger first moves to the end point and is then lifted there, both in one update.
  drag.run(25);
  EXPECT_EQ(drag.host.calls, (std::vector<std::string>{"touch 0:D@0,0", "touch 0:M@25,12.5", "touch 0:M@50,25",
                                                       "touch 0:M@75,37.5", "touch 0:M@100,50",
                                                       "touch 0:U@100,50"}));

  Replay pinch("pinch 160 300 40 120 100");
  // The numbers 40 and 120 are distances between the fingers, so each is half of that from the
  // centre: 160 ± 20 at first, 160 ± 40 at half time, 160 ± 60 at the end.
  pinch.run(50);
  EXPECT_EQ(pinch.host.calls,
            (std::vector<std::string>{"touch 0:D@140,300 1:D@180,300", "touch 0:M@120,300 1:M@200,300",
                                      "touch 0:M@100,300 1:M@220,300", "touch 0:U@100,300 1:U@220,300"}));

  Replay panning("pinch 100 300 40 80 100 200 200");
  // Halfway the centre is at 150,250 and the distance is 60, which puts the fingers at x 120 and
  // 180.
  panning.run(50);
  EXPECT_EQ(panning.host.calls,
            (std::vector<std::string>{"touch 0:D@80,300 1:D@120,300", "touch 0:M@120,250 1:M@180,250",
                                      "touch 0:M@160,200 1:M@240,200", "touch 0:U@160,200 1:U@240,200"}))
      << "the midpoint moves from the first centre to the second while the fingers spread";
}

TEST(ScriptRunner, KeysAndClearGoToTheFocusedInput) {
  Replay replay("clear\ntype ab\nkey backspace\nkey enter");
  replay.run();
  EXPECT_EQ(replay.host.calls, (std::vector<std::string>{"clear", "type ab", "key 8", "key 13"}));
  EXPECT_TRUE(replay.runner.finished());
}

TEST(ScriptRunner, WaitsRealTimeAndUntilIdle) {
  Replay replay("wait 500\nbackground\nwait-until-idle\nforeground");
  replay.runner.update();
  replay.clock.add(499);
  replay.runner.update();
  EXPECT_TRUE(replay.host.calls.empty());
  replay.clock.add(1);
  // Set just before the update that ends the wait, so that the first idle check, made in that same
  // update, is already a busy one.
  replay.host.busyChecks = 3;
  replay.runner.update();
  EXPECT_EQ(replay.host.calls, (std::vector<std::string>{"background"}));
  // run() updates before it moves the clock, so the second busy check falls at 500 as well.
  replay.run(10);
  EXPECT_EQ(replay.host.calls, (std::vector<std::string>{"background", "foreground"}));
  // busy when checked at 500, 500 and 510; idle from 520 on, settled after the quiet period
  EXPECT_EQ(replay.clock.nowMs(), 520 + ScriptRunner::kIdleQuietMs);
  EXPECT_TRUE(replay.runner.finished());
}

TEST(ScriptRunner, FailingStepStopsTheScriptAndNamesItsLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"expect-text Hello\nexpect-text Cart\ntype x", "s.txt:2: expect-text Cart: no visible text contains \"Cart\""},
      {"screenshot a.png", "s.txt:1: screenshot a.png: disk full"},
      {"\nwait-until-idle\ntype x", "s.txt:2: wait-until-idle: still busy after 30000 ms"},
      {"expect-no-text Cart\nexpect-no-text world\ntype x", "s.txt:2: expect-no-text world: a visible text contains \"world\""},
      {"clear\ntype x", "s.txt:1: clear: no text input has the focus"},
      {"tap-text Sent\ntype x", "s.txt:1: tap-text Sent: no visible text contains \"Sent\""},
      {"tap-text asket\ntype x",
       "s.txt:1: tap-text asket: 2 visible texts contain \"asket\": \"My basket\" at 267,549; \"Basket total\" at 160,301"},
      {"wait-for-text Sent\ntype x", "s.txt:1: wait-for-text Sent: no visible text contains \"Sent\" after 30000 ms"},
      {"wait-for-text Sent 2000\ntype x",
       "s.txt:1: wait-for-text Sent 2000: no visible text contains \"Sent\" after 2000 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Replay replay(c.script);
    // One set of texts serves all cases. The last position has fractions to show that the message
    // rounds them: 160.4,300.6 is reported as 160,301.
    replay.host.visibleTexts = {{"Hello world", {10, 20}}, {"My basket", {267, 549}}, {"Basket total", {160.4, 300.6}}};
    replay.host.screenshotFault = "disk full";
    // Far more busy answers than the run can use up, so the host never becomes idle before the
    // 30000 ms limit.
    replay.host.busyChecks = 1 << 30;
    replay.host.inputFocused = false;
    // Steps of one second reach the 30000 ms limits after some thirty updates.
    replay.run(1000);
    EXPECT_TRUE(replay.runner.failed());
    EXPECT_EQ(replay.runner.error(), c.message);
    // The step after the failing one must not have run.
    EXPECT_EQ(std::count(replay.host.calls.begin(), replay.host.calls.end(), "type x"), 0);
  }
}

TEST(ScriptRunner, TapTextTapsTheCentreOfTheOneTextThatContainsIt) {
  Replay replay("tap-text cart\ntype x");
  replay.host.visibleTexts = {{"Hello world", {10, 20}}, {"My cart", {267, 549.5}}};
  // The first update looks the text up and puts the finger down at its centre. The position is
  // kept from then on, so the lift does not need the text any more.
  replay.runner.update();
  // The text moving away while the finger is down does not move the finger.
  replay.host.visibleTexts.clear();
  replay.run(ScriptRunner::kTapHoldMs);
  EXPECT_EQ(replay.host.calls, (std::vector<std::string>{"touch 0:D@267,549.5", "touch 0:U@267,549.5", "type x"}));
  EXPECT_TRUE(replay.runner.finished());
}

TEST(ScriptRunner, WaitForTextEndsWhenTheTextShowsAndFailsOnlyAfterItsTime) {
  Replay replay("wait-for-text Sent 1000\ntype x");
  replay.runner.update();
  replay.clock.add(990);
  replay.runner.update();
  EXPECT_TRUE(replay.host.calls.empty());
  replay.host.visibleTexts = {{"Sent to the shop", {160, 300}}};
  // This brings the time to 995, just inside the 1000 ms limit. The next update finds the text as
  // a part of "Sent to the shop" and types at once.
  replay.clock.add(5);
  replay.runner.update();
  EXPECT_EQ(replay.host.calls, (std::vector<std::string>{"type x"}));
  EXPECT_TRUE(replay.runner.finished());
}
