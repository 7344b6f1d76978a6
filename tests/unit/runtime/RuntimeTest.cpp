/*
 * Checks the runtime object that ties an event loop to device facts, folders and application
 * state. Constructing one makes it the current runtime, and destroying the current one leaves
 * none. State changes go in through setters and come out as signals, so the tests connect
 * listeners and compare what they heard.
 */
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/ManualClock.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using lumo::EventLoop;
using lumo::ManualClock;
using lumo::Runtime;
using testing::ElementsAre;

namespace {

// The loop keeps to the clock it is given, so clock has to be declared first: members are built in
// this order and destroyed in reverse.
struct RuntimeFixture : testing::Test {
  ManualClock clock;
  EventLoop loop{clock};
};

TEST_F(RuntimeFixture, IsCurrentForItsLifetime) {
  {
    Runtime first(loop, {}, "/store/a", "/install");
    EXPECT_EQ(&Runtime::current(), &first);
    {
      Runtime second(loop, {}, "/store/b", "/install");
      EXPECT_EQ(Runtime::current().storageDir(), "/store/b");
      // Makes the older runtime current again while the newer one still lives, so the end of this
      // block destroys one that is not current.
      first.makeCurrent();
      EXPECT_EQ(&Runtime::current(), &first);
    }
    EXPECT_EQ(&Runtime::current(), &first) << "destroying a runtime that is not current leaves the current one";
    EXPECT_EQ(Runtime::current().installDir(), "/install");
  }
  EXPECT_FALSE(Runtime::hasCurrent());
  // With no runtime left, current() throws, so callers that may run without one ask hasCurrent()
  // first.
  EXPECT_THROW(Runtime::current(), std::logic_error);
}

TEST_F(RuntimeFixture, KeepsTheDeviceFacts) {
  lumo::DeviceFacts facts;
  facts.platformName = "IOS";
  facts.preferredLanguages = {"hu-HU", "en"};
  facts.screenWidth = 1536;
  facts.screenHeight = 2048;
  Runtime runtime(loop, facts, "/s", "/i");
  EXPECT_EQ(runtime.device().platformName, "IOS");
  EXPECT_THAT(runtime.device().preferredLanguages, ElementsAre("hu-HU", "en"));
  EXPECT_EQ(runtime.device().screenWidth, 1536);
  EXPECT_FALSE(runtime.device().desktop);
}

TEST_F(RuntimeFixture, ActivationSignalsOnlyOnAChange) {
  Runtime runtime(loop, {}, "/s", "/i");
  std::vector<char> trace;
  runtime.activated.connect([&] { trace.push_back('+'); });
  runtime.deactivated.connect([&] { trace.push_back('-'); });
  EXPECT_TRUE(runtime.active());
  // A runtime starts active, so the first true is no change. Of the six calls only the second,
  // fourth and sixth switch the state, giving '-', '+', '-'.
  for (bool active : {true, false, false, true, true, false}) runtime.setActive(active);
  EXPECT_THAT(trace, ElementsAre('-', '+', '-'));
  EXPECT_FALSE(runtime.active());
}

TEST_F(RuntimeFixture, GarbageCollectionRequestsAreCountedAndAnnounced) {
  Runtime runtime(loop, {}, "/s", "/i");
  int heard = 0;
  runtime.garbageCollectionRequested.connect([&] { ++heard; });
  runtime.requestGarbageCollection();
  runtime.requestGarbageCollection();
  // Requests are not merged: two in a row count twice and are announced twice.
  EXPECT_EQ(runtime.garbageCollectionRequests(), 2);
  EXPECT_EQ(heard, 2);
}

TEST_F(RuntimeFixture, VersionNumberIsTheDottedProjectVersion) {
  EXPECT_THAT(Runtime::versionNumber(), testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
}

TEST_F(RuntimeFixture, HttpWithoutATransportIsALogicError) {
  Runtime runtime(loop, {}, "/s", "/i");
  EXPECT_THROW(runtime.http(), std::logic_error);
}

TEST_F(RuntimeFixture, SoftKeyboardVisibilityFollowsRequests) {
  Runtime runtime(loop, {}, "/s", "/i");
  runtime.showSoftKeyboard(true);
  EXPECT_TRUE(runtime.softKeyboardVisible());
  runtime.showSoftKeyboard(false);
  EXPECT_FALSE(runtime.softKeyboardVisible());
}

}  // namespace
