/*
 * Steps tweens, delayed calls and a stage through time by hand, so every expected value can be
 * worked out exactly. A tween is either advanced directly or handed to an Animator, which advances
 * what it holds and drops it once it is finished or its target is gone. Times are in seconds. The
 * last test follows the full path, where the event loop's frame in milliseconds reaches the stage,
 * its animator and the ENTER_FRAME listeners as seconds.
 */
#include "platform/display/Animator.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace lumo {
namespace {

TEST(Tween, LinearStepsAndCompletion) {
  Animator animator;
  auto quad = std::make_shared<Quad>(10, 10);
  int completions = 0, updates = 0;
  animator.tween(quad, 1)->animate("x", 100).animate("alpha", 0).onUpdate([&] { ++updates; }).onComplete([&] {
    ++completions;
  });
  struct Step {
    double advance, x, alpha;
  } steps[] = {{0.25, 25, 0.75}, {0.5, 75, 0.25}, {1, 100, 0}};
  for (const Step& s : steps) {
    animator.advanceTime(s.advance);
    EXPECT_NEAR(quad->x(), s.x, 1e-9);
    EXPECT_NEAR(quad->alpha(), s.alpha, 1e-9);
  }
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(updates, 3);
  EXPECT_TRUE(animator.isEmpty());
  // The finished tween has left the animator, so a further frame must not report completion again.
  animator.advanceTime(1);
  EXPECT_EQ(completions, 1);
}

TEST(Tween, TransitionsShapeTheMiddle) {
  struct Case {
    Transition transition;
    double atHalf;
  } cases[] = {{Transition::Linear, 0.5}, {Transition::EaseOut, 0.875}, {Transition::EaseIn, 0.125},
               {Transition::EaseInOut, 0.5}};
  for (const Case& c : cases) {
    auto quad = std::make_shared<Quad>(1, 1);
    Tween tween(quad, 2, c.transition);
    tween.animate("scaleX", 2);
    tween.advanceTime(1);
    // scaleX runs from 1 to 2, so its value is 1 plus the ratio.
    EXPECT_NEAR(quad->scaleX(), 1 + c.atHalf, 1e-9);
    tween.advanceTime(1);
    EXPECT_NEAR(quad->scaleX(), 2, 1e-9);
  }
}

TEST(Tween, DelayThenStartFromTheValueAtStart) {
  auto quad = std::make_shared<Quad>(1, 1);
  Tween tween(quad, 1);
  tween.animate("y", 10).setDelay(0.5);
  bool started = false;
  tween.onStart([&] { started = true; });
  tween.advanceTime(0.4);
  EXPECT_FALSE(started);
  quad->setY(4);  // changed before the tween starts: it starts from here
  tween.advanceTime(0.6);  // 0.1 delay left, then 0.5 of the tween
  EXPECT_TRUE(started);
  // Halfway from 4 to 10. A start value read when the tween was set up would have been 0 and given
  // 5.
  EXPECT_NEAR(quad->y(), 7, 1e-9);
}

TEST(Tween, RepeatsWithReverse) {
  auto quad = std::make_shared<Quad>(1, 1);
  Tween tween(quad, 1);
  int repeats = 0;
  // The count is the total number of runs: one forward from 0 to 1, and one back because of
  // reverse. onRepeat fires between them, hence once, and the tween ends at its starting value.
  tween.animate("rotation", 1).setRepeatCount(2).setReverse(true).onRepeat([&] { ++repeats; });
  tween.advanceTime(1);
  EXPECT_NEAR(quad->rotation(), 1, 1e-9);
  EXPECT_FALSE(tween.isComplete());
  tween.advanceTime(0.5);
  EXPECT_NEAR(quad->rotation(), 0.5, 1e-9);
  tween.advanceTime(0.5);
  EXPECT_NEAR(quad->rotation(), 0, 1e-9);
  EXPECT_TRUE(tween.isComplete());
  EXPECT_EQ(repeats, 1);
}

TEST(Tween, SetterFunctionWithoutTarget) {
  std::vector<double> values;
  Tween tween(1);
  // With no target there is no property to read a start value from, so both ends are given.
  tween.animate([&](double v) { values.push_back(v); }, 10, 20);
  tween.advanceTime(0.5);
  tween.advanceTime(0.5);
  EXPECT_EQ(values, (std::vector<double>{15, 20}));
  EXPECT_TRUE(tween.isComplete());
}

TEST(Tween, StopsQuietlyWhenItsTargetIsGone) {
  Animator animator;
  auto quad = std::make_shared<Quad>(1, 1);
  bool completed = false;
  animator.tween(quad, 1)->animate("x", 5).onComplete([&] { completed = true; });
  animator.advanceTime(0.1);
  // This must really destroy the quad, so the tween may not keep its target alive. The next frame
  // finds it gone and drops the tween without calling onComplete.
  quad.reset();
  animator.advanceTime(0.1);
  EXPECT_TRUE(animator.isEmpty());
  EXPECT_FALSE(completed);
}

TEST(Animator, RemoveTweensOfATarget) {
  Animator animator;
  auto a = std::make_shared<Quad>(1, 1), b = std::make_shared<Quad>(1, 1);
  animator.tween(a, 1)->animate("x", 1);
  animator.tween(b, 1)->animate("x", 1);
  EXPECT_TRUE(animator.containsTweens(a.get()));
  animator.removeTweens(a.get());
  EXPECT_FALSE(animator.containsTweens(a.get()));
  EXPECT_EQ(animator.numAnimations(), 1);
}

TEST(Animator, DelayedCallsAndChangesDuringAFrame) {
  Animator animator;
  std::vector<std::string> calls;
  // Traced in frames of 0.2: at 0.2 only the tick is due. By 0.4 the call set for 0.3 and the
  // second tick have both come due. The call added in that frame waits for the third, although its
  // delay is 0.
  animator.delayedCall(0.3, [&] {
    calls.push_back("first");
    // Added during a frame: runs from the next frame on.
    animator.delayedCall(0, [&] { calls.push_back("added"); });
  });
  auto repeating = animator.delayedCall(0.2, [&] { calls.push_back("tick"); });
  // As with tweens, 2 means two runs in total, so the animator is empty at the end.
  repeating->setRepeatCount(2);

  animator.advanceTime(0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"tick"}));
  animator.advanceTime(0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"tick", "first", "tick"}));
  animator.advanceTime(0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"tick", "first", "tick", "added"}));
  EXPECT_TRUE(animator.isEmpty());
}

TEST(Animator, RemovedDuringAFrameDoesNotRun) {
  Animator animator;
  int ran = 0;
  std::shared_ptr<DelayedCall> second;
  // Captured by reference, because second is assigned only on the next line. Both calls fall due
  // in the same frame, so the removal must count even while the animator is working through it.
  animator.delayedCall(0.1, [&] { animator.remove(second.get()); });
  second = animator.delayedCall(0.1, [&] { ++ran; });
  animator.advanceTime(0.1);
  EXPECT_EQ(ran, 0);
}

TEST(Stage, AdvancesItsAnimatorAndEnterFrameFromTheLoop) {
  ManualClock clock;
  EventLoop loop(clock);
  Stage stage(100, 100);
  stage.attachTo(loop);
  auto quad = stage.addChild(std::make_shared<Quad>(1, 1));
  stage.animator().tween(quad, 1)->animate("x", 100);
  std::vector<double> frames;
  auto spinner = stage.nativeOverlay()->addChild(std::make_shared<Quad>(1, 1));
  // The event carries the frame's length as a double; std::any_cast throws if the stored type is
  // any other.
  spinner->addEventListener(Event::ENTER_FRAME, [&](Event& e) { frames.push_back(std::any_cast<double>(e.data())); });

  loop.runFrame(250);
  EXPECT_NEAR(quad->x(), 25, 1e-9);
  // Stopping pauses the tween and the frame events alike. The skipped 250 ms are not made up after
  // start: x goes on from 25 to 50, not 75, and only two frames are recorded.
  stage.stop();
  loop.runFrame(250);
  EXPECT_NEAR(quad->x(), 25, 1e-9);
  stage.start();
  loop.runFrame(250);
  EXPECT_NEAR(quad->x(), 50, 1e-9);
  EXPECT_EQ(frames, (std::vector<double>{0.25, 0.25}));
  stage.detach();
  loop.runFrame(250);
  EXPECT_NEAR(quad->x(), 50, 1e-9);
}

}  // namespace
}  // namespace lumo
