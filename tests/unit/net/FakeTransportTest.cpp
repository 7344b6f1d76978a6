/*
 * Drives a transport whose answers come from the test itself: a test starts requests, settles them
 * by the ids it got back, then runs the event loop so the completions are called. Answering only
 * queues the delivery, which lets a test look at the state between an answer and the turn that
 * brings it.
 */
#include "platform/net/FakeTransport.hpp"
#include "platform/runtime/ManualClock.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using lumo::EventLoop;
using lumo::ManualClock;
using lumo::net::FakeTransport;
using lumo::net::HttpResult;
using lumo::net::Outcome;

namespace {

struct FakeTransportTest : testing::Test {
  // Each member is built on the one before it, and destruction runs in reverse, so the transport
  // goes before its loop.
  ManualClock clock;
  EventLoop loop{clock};
  FakeTransport fake{loop};
  std::vector<std::string> heard;
  FakeTransport::Completion record(const std::string& name) {
    return [this, name](const HttpResult& r) { heard.push_back(name + ":" + r.body); };
  }
};

TEST_F(FakeTransportTest, AnswersArriveOnTheNextTurnInAnyOrder) {
  auto first = fake.postForm("http://s/appservice/App.php", "{\"a\":1}", record("first"));
  auto second = fake.download("http://s/img/p/1.jpg", record("second"));
  EXPECT_EQ(fake.pending().size(), 2u);
  // Answered in reverse, so the order heard below is that of the answers, not of the requests.
  fake.answer(second, "bytes");
  fake.answer(first, "{}");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(fake.inFlight(), 2u) << "answered but not yet delivered";
  loop.runOnce();
  EXPECT_THAT(heard, testing::ElementsAre("second:bytes", "first:{}"));
  EXPECT_EQ(fake.inFlight(), 0u);
  ASSERT_EQ(fake.requests().size(), 2u);
  EXPECT_TRUE(fake.requests()[0].isPost);
  EXPECT_EQ(fake.requests()[0].data, "{\"a\":1}");
  EXPECT_THROW(fake.answer(first, "again"), std::logic_error);
}

TEST_F(FakeTransportTest, CancelSilencesARequestEvenAfterItWasAnswered) {
  auto waiting = fake.postForm("u", "d", record("waiting"));
  auto answered = fake.postForm("u", "d", record("answered"));
  fake.answer(answered, "late");
  fake.cancel(waiting);
  fake.cancel(answered);
  // Both leave the count at once, before a turn has run.
  EXPECT_EQ(fake.inFlight(), 0u);
  loop.runOnce();
  EXPECT_TRUE(heard.empty());
}

TEST_F(FakeTransportTest, ScriptedResultsAnswerLaterRequestsInOrder) {
  fake.scriptNext(HttpResult{Outcome::IoError, {}, 0, "down"});
  fake.scriptNext(HttpResult{Outcome::Answer, "ok", 200, {}});
  std::vector<Outcome> outcomes;
  // Three requests meet two scripted results, so the third stays pending.
  for (int i = 0; i < 3; ++i) fake.postForm("u", "d", [&](const HttpResult& r) { outcomes.push_back(r.outcome); });
  loop.runOnce();
  EXPECT_THAT(outcomes, testing::ElementsAre(Outcome::IoError, Outcome::Answer));
  EXPECT_EQ(fake.pending().size(), 1u);
}

TEST(FakeTransportLifetime, GoingAwayCancelsAnswersNotYetDelivered) {
  ManualClock clock;
  EventLoop loop(clock);
  int calls = 0;
  {
    FakeTransport fake(loop);
    // The answer is still queued when the transport is destroyed at the end of this block.
    fake.answer(fake.download("u", [&](const HttpResult&) { ++calls; }), "x");
  }
  loop.runOnce();
  EXPECT_EQ(calls, 0);
}

}  // namespace
