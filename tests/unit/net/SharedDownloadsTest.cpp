#include "platform/net/FakeTransport.hpp"
#include "platform/net/SharedDownloads.hpp"
#include "platform/runtime/ManualClock.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumo::net::FakeTransport;
using lumo::net::HttpResult;
using lumo::net::Outcome;
using lumo::net::SharedDownloads;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr const char* kPicture = "http://s/img/c/3-appCateg2.jpg";

struct SharedDownloadsTest : testing::Test {
  lumo::ManualClock clock;
  lumo::EventLoop loop{clock};
  FakeTransport fake{loop};
  SharedDownloads shared{fake, loop};
  std::vector<std::string> heard;
  FakeTransport::Completion record(const std::string& name) {
    return [this, name](const HttpResult& r) { heard.push_back(name + ":" + r.body); };
  }
  // Counts downloads ever started for the address, ended ones included, because the fake keeps its
  // request history. That tells a joined download from a repeated one.
  std::size_t downloadsOf(const std::string& url) const {
    std::size_t n = 0;
    for (const auto& request : fake.requests()) n += !request.isPost && request.url == url;
    return n;
  }
};

TEST_F(SharedDownloadsTest, OneAddressIsDownloadedOnceForEveryoneWaiting) {
  shared.download(kPicture, record("a"));
  shared.download(kPicture, record("b"));
  shared.download("http://s/img/c/4-appCateg2.jpg", record("other"));
  ASSERT_EQ(fake.pending().size(), 2u);
  EXPECT_EQ(shared.inFlight(), 2u);
  // The first pending entry is the picture that a and b share; the other address was asked for
  // after it.
  fake.answer(fake.pending()[0].id, "jpeg");
  loop.runOnce();
  EXPECT_THAT(heard, ElementsAre("a:jpeg", "b:jpeg"));

  shared.download(kPicture, record("later"));
  EXPECT_EQ(downloadsOf(kPicture), 2u) << "a download that has ended is not reused";
}

TEST_F(SharedDownloadsTest, AFailureReachesEveryCallerAndACallerMayAskAgainFromItsCompletion) {
  shared.download(kPicture, [this](const HttpResult& r) {
    heard.push_back(r.outcome == Outcome::IoError ? "failed" : "answered");
    // Asking from inside the completion must start a new download, not join the one just ending.
    // That makes two in total: one shared by both callers, one for the retry.
    shared.download(kPicture, record("again"));
  });
  shared.download(kPicture, record("b"));
  fake.fail(fake.pending()[0].id, Outcome::IoError);
  loop.runOnce();
  EXPECT_THAT(heard, ElementsAre("failed", "b:"));
  EXPECT_EQ(downloadsOf(kPicture), 2u);
  EXPECT_EQ(fake.pending().size(), 1u);
}

TEST_F(SharedDownloadsTest, TheDownloadIsCancelledOnlyWhenNoCallerIsLeftAtTheEndOfTheTurn) {
  const auto a = shared.download(kPicture, record("a"));
  const auto b = shared.download(kPicture, record("b"));
  shared.cancel(a);
  loop.runOnce();
  EXPECT_EQ(fake.pending().size(), 1u) << "b still waits";

  // A redraw drops its loader and makes a new one for the same picture in one turn.
  shared.cancel(b);
  // c joins the download b has just left, so the total stays at one and no second request is made.
  shared.download(kPicture, record("c"));
  loop.runOnce();
  ASSERT_EQ(fake.pending().size(), 1u);
  EXPECT_EQ(downloadsOf(kPicture), 1u);
  fake.answer(fake.pending()[0].id, "jpeg");
  loop.runOnce();
  EXPECT_THAT(heard, ElementsAre("c:jpeg"));

  const auto d = shared.download(kPicture, record("d"));
  shared.cancel(d);
  loop.runOnce();
  EXPECT_THAT(fake.pending(), IsEmpty()) << "nobody wants it any more";
  EXPECT_EQ(shared.inFlight(), 0u);
}

// A large post (one whose answer may hold the catalogue) goes on as a large post.
TEST_F(SharedDownloadsTest, PostsPassThroughAsTheirKindAndCanBeCancelled) {
  shared.postForm("http://s/appservice/App.php", "{}", record("one"));
  shared.postLargeForm("http://s/appservice/App.php", "{}", record("two"));
  const auto third = shared.postForm("http://s/appservice/App.php", "{}", record("three"));
  EXPECT_EQ(fake.pending().size(), 3u) << "equal posts are separate requests";
  EXPECT_FALSE(fake.pending()[0].large);
  EXPECT_TRUE(fake.pending()[1].large);
  EXPECT_FALSE(fake.pending()[2].large);
  shared.cancel(third);
  EXPECT_EQ(fake.pending().size(), 2u);
  fake.answer(fake.pending()[0].id, "{\"a\":1}");
  loop.runOnce();
  EXPECT_THAT(heard, ElementsAre("one:{\"a\":1}"));
}

}  // namespace
