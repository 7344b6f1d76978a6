/*
 * Checks the one-shot timer built on the event loop, with a manual clock. start arms it, the loop
 * fires it once, and only another start makes it fire again.
 */
#include "platform/runtime/Timer.hpp"
#include "platform/runtime/ManualClock.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using lumo::EventLoop;
using lumo::ManualClock;
using lumo::Timer;
using testing::ElementsAre;

namespace {

TEST(Timer, ReArmedFromItsOwnCallbackRepeatsAtItsDelay) {
  ManualClock clock;
  EventLoop loop(clock);
  std::vector<double> fired;
  std::unique_ptr<Timer> timer;
  timer = std::make_unique<Timer>(loop, 100, [&] {
    fired.push_back(clock.nowMs());
    EXPECT_FALSE(timer->running());
    // The timer has stopped before its callback runs, so it can be armed again here. The fourth
    // firing does not do so, which ends the series at 400.
    if (fired.size() < 4) timer->start();
  });
  timer->start();
  EXPECT_TRUE(timer->running());
  loop.advance(1000);
  EXPECT_THAT(fired, ElementsAre(100, 200, 300, 400));
  EXPECT_FALSE(timer->running());
}

TEST(Timer, StartAgainRestartsTheDelayAndFiresOnce) {
  ManualClock clock;
  EventLoop loop(clock);
  std::vector<double> fired;
  Timer timer(loop, 100, [&] { fired.push_back(clock.nowMs()); });
  timer.start();
  loop.advance(60);
  // The second start at 60 replaces the first, so nothing happens at 100 and the timer fires at 60
  // + 100 = 160.
  timer.start();
  loop.advance(300);
  EXPECT_THAT(fired, ElementsAre(160));
}

TEST(Timer, StopAndDestructionCancel) {
  ManualClock clock;
  EventLoop loop(clock);
  int fired = 0;
  Timer stopped(loop, 10, [&] { ++fired; });
  stopped.start();
  stopped.stop();
  {
    Timer destroyed(loop, 10, [&] { ++fired; });
    destroyed.start();
  }
  loop.advance(100);
  EXPECT_EQ(fired, 0);
  // No timer may remain in the loop either, or it would later call into the destroyed object.
  EXPECT_LT(loop.msToNextTimer(), 0);
}

TEST(Timer, CallbackMayDestroyItsOwnTimer) {
  ManualClock clock;
  EventLoop loop(clock);
  int fired = 0;
  std::unique_ptr<Timer> timer;
  timer = std::make_unique<Timer>(loop, 10, [&] {
    // The callback goes on after destroying its timer and still uses its captures, so the callable
    // must outlive the Timer until it returns.
    timer.reset();
    ++fired;
  });
  timer->start();
  loop.advance(20);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(timer, nullptr);
}

TEST(Timer, DelayCanChangeBetweenRuns) {
  ManualClock clock;
  EventLoop loop(clock);
  std::vector<double> fired;
  Timer timer(loop, 300, [&] { fired.push_back(clock.nowMs()); });
  timer.start();
  loop.advance(300);
  timer.setDelayMs(500);
  timer.start();
  loop.advance(1000);
  EXPECT_THAT(fired, ElementsAre(300, 800));
}

}  // namespace
