/*
 * Pins down the event loop's contract on one thread, with a manual clock so that every time is
 * exact. Work enters as timers, posted calls or frame callbacks, and runs only when a test calls
 * runOnce, runFrame or advance. The callbacks write what they saw into a local trace, which is
 * then compared in order. advance also moves the clock, stopping at each due time, and therefore
 * needs a ManualClock.
 */
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/RealClock.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using lumo::EventLoop;
using lumo::ManualClock;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// One firing: the timer's place in the case's list and the clock's time when it ran. Times are
// compared exactly, without tolerance.
struct Fired {
  int index;
  double atMs;
  bool operator==(const Fired&) const = default;
};

void PrintTo(const Fired& f, std::ostream* os) { *os << "#" << f.index << "@" << f.atMs; }

struct TimerOrderCase {
  std::string name;
  std::vector<double> delays;  // set in this order at time 0
  double advanceMs;
  std::vector<Fired> expected;
};

// Named by its case, so test names stay short.
void PrintTo(const TimerOrderCase& c, std::ostream* os) { *os << c.name; }

class TimerOrder : public testing::TestWithParam<TimerOrderCase> {};

TEST_P(TimerOrder, FiresByDueTimeThenCreationAtTheirOwnTimes) {
  ManualClock clock;
  EventLoop loop(clock);
  std::vector<Fired> fired;
  const TimerOrderCase& c = GetParam();
  // i is captured by value because it changes on each round; the rest is captured by reference and
  // is still alive when advance runs the callbacks.
  for (int i = 0; i < static_cast<int>(c.delays.size()); ++i)
    loop.callLater(c.delays[i], [&, i] { fired.push_back({i, clock.nowMs()}); });
  loop.advance(c.advanceMs);
  EXPECT_THAT(fired, ElementsAreArray(c.expected));
  EXPECT_DOUBLE_EQ(clock.nowMs(), c.advanceMs);
}

// A negative delay counts as zero: with {0, -5} both are due at 0 and run in creation order,
// whereas a due time of -5 would put the second first. The end of the window is included, so a
// timer due at 100 fires in advance(100).
INSTANTIATE_TEST_SUITE_P(
    ManualClock, TimerOrder,
    testing::Values(TimerOrderCase{"ByDueTime", {30, 10, 20}, 100, {{1, 10}, {2, 20}, {0, 30}}},
                    TimerOrderCase{"SameDueInCreationOrder", {10, 10, 10}, 10, {{0, 10}, {1, 10}, {2, 10}}},
                    TimerOrderCase{"NotYetDue", {10, 50}, 49.5, {{0, 10}}},
                    TimerOrderCase{"ZeroAndNegativeRunNow", {0, -5, 1}, 0, {{0, 0}, {1, 0}}},
                    TimerOrderCase{"DueExactlyAtTheEnd", {100}, 100, {{0, 100}}}),
    [](const testing::TestParamInfo<TimerOrderCase>& info) { return info.param.name; });

TEST(EventLoop, ZeroDelayCallRunsAtTheNextTurnNeverInsideTheCall) {
  ManualClock clock;
  EventLoop loop(clock);
  std::vector<std::string> trace;
  loop.callLater(0, [&] {
    trace.push_back("outer");
    loop.callLater(0, [&] { trace.push_back("inner"); });
  });
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(loop.runOnce());
  EXPECT_THAT(trace, ElementsAre("outer"));
  // The inner call was set while the first turn ran, so it needs a turn of its own. runOnce then
  // returns false because nothing is left to run.
  EXPECT_TRUE(loop.runOnce());
  EXPECT_THAT(trace, ElementsAre("outer", "inner"));
  EXPECT_FALSE(loop.runOnce());
}

TEST(EventLoop, AdvanceRunsTimersSetByTimersInsideTheWindow) {
  ManualClock clock;
  EventLoop loop(clock);
  std::vector<double> fired;
  std::function<void()> chain = [&] {
    fired.push_back(clock.nowMs());
    loop.callLater(30, chain);
  };
  loop.callLater(30, chain);
  // The call set at 100 with no delay still runs at 100, before the chain's next step at 120. Its
  // time is stored negative to tell it from the chain's.
  loop.callLater(100, [&] { loop.callLater(0, [&] { fired.push_back(-clock.nowMs()); }); });
  loop.advance(120);
  EXPECT_THAT(fired, ElementsAre(30, 60, 90, -100, 120));
  loop.advance(29);
  EXPECT_EQ(fired.size(), 5u);
  loop.advance(1);
  EXPECT_THAT(fired, ElementsAre(30, 60, 90, -100, 120, 150));
}

TEST(EventLoop, CancelStopsATimerEvenFromAnotherTimerDueAtTheSameMoment) {
  ManualClock clock;
  EventLoop loop(clock);
  int late = 0;
  EventLoop::Id victim = 0;
  // victim is captured by reference since its id exists only after the next statement. This timer
  // was created first, so at 10 it runs before the victim and can still stop it.
  loop.callLater(10, [&] { loop.cancel(victim); });
  victim = loop.callLater(10, [&] { ++late; });
  EventLoop::Id other = loop.callLater(20, [&] { ++late; });
  EXPECT_TRUE(loop.isPending(victim));
  EXPECT_DOUBLE_EQ(loop.msToNextTimer(), 10);
  loop.cancel(other);
  loop.cancel(other);
  loop.advance(50);
  EXPECT_EQ(late, 0);
  EXPECT_FALSE(loop.isPending(victim));
  // A negative answer means that no timer is pending.
  EXPECT_LT(loop.msToNextTimer(), 0);
}

TEST(EventLoop, PostedCallsRunNextTurnAndRepostsWaitOneMore) {
  ManualClock clock;
  EventLoop loop(clock);
  std::vector<int> trace;
  loop.post([&] {
    trace.push_back(1);
    loop.post([&] { trace.push_back(2); });
  });
  EXPECT_TRUE(trace.empty());
  loop.runOnce();
  EXPECT_THAT(trace, ElementsAre(1));
  loop.runOnce();
  EXPECT_THAT(trace, ElementsAre(1, 2));
}

TEST(EventLoop, PostIsSafeFromOtherThreads) {
  ManualClock clock;
  EventLoop loop(clock);
  int count = 0;  // touched only on this (the event) thread
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) loop.post([&] { ++count; });
    });
  // Joining first means all 8 x 1000 posts are queued before the turn starts, so a single turn
  // must run them all.
  for (std::thread& t : threads) t.join();
  loop.runOnce();
  EXPECT_EQ(count, 8000);
}

TEST(EventLoop, FrameCallbacksGetTheElapsedTimeAndMayBeRemovedDuringAFrame) {
  ManualClock clock;
  EventLoop loop(clock);
  std::vector<double> seen;
  EventLoop::Id second = 0;
  loop.addFrameCallback([&](double ms) {
    seen.push_back(ms);
    // On the first frame this removes the second callback before its turn, so -16 is never
    // recorded. On the second frame the id is already gone, and removing it again has no effect.
    loop.removeFrameCallback(second);
  });
  second = loop.addFrameCallback([&](double ms) { seen.push_back(-ms); });
  loop.runFrame(16);
  loop.runFrame(17);
  EXPECT_THAT(seen, ElementsAre(16, 17));
}

TEST(EventLoop, AdvanceNeedsAManualClock) {
  lumo::RealClock clock;
  EventLoop loop(clock);
  EXPECT_THROW(loop.advance(10), std::logic_error);
}

TEST(EventLoop, AdvanceRefusesWorkThatNeverLetsTimeMove) {
  ManualClock clock;
  EventLoop loop(clock);
  // Each run sets the next one at the same moment, so the clock could never reach 10. advance has
  // to give up with an exception instead of looping for ever.
  std::function<void()> spin = [&] { loop.callLater(0, spin); };
  loop.callLater(0, spin);
  EXPECT_THROW(loop.advance(10), std::runtime_error);
}

// Turns are timed by the loop's clock: a callback that moves the manual clock lasts
// that long.
TEST(EventLoop, KnowsItsLongestTurnOfTheLastSecond) {
  ManualClock clock;
  EventLoop loop(clock);
  EXPECT_EQ(loop.longestRecentTurnMs(), 0);
  loop.post([&] { clock.add(40); });
  loop.runOnce();
  EXPECT_DOUBLE_EQ(loop.longestRecentTurnMs(), 40);
  loop.addFrameCallback([&](double) { clock.add(15); });
  loop.runFrame(16);
  EXPECT_DOUBLE_EQ(loop.longestRecentTurnMs(), 40) << "a shorter frame after it";
  // The long turn ended at least 15 ms before the frame's turn did, so it is now at least 1005 ms
  // old and drops out, while the frame's turn is 990 old. Ten more make that one exactly 1000 old,
  // which is already outside.
  clock.add(990);
  EXPECT_DOUBLE_EQ(loop.longestRecentTurnMs(), 15) << "the long turn ended over a second ago";
  clock.add(10);
  EXPECT_EQ(loop.longestRecentTurnMs(), 0);
}

}  // namespace
