// Many connections held open by idle or slow peers cost the shop no threads: a new client
// is answered at once beside them, and beyond the connection cap the connection that has
// waited on its peer longest is closed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RawConnection.hpp"
#include "ShopHarness.hpp"

namespace {

// More than there are worker threads, so that a shop giving each connection a thread of
// its own would make the new client wait for the held ones to time out.
constexpr int kHeld = 300;

// The parameter: over HTTPS. Over HTTPS the silent half never shakes hands.
class HeldConnectionsTest : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Schemes, HeldConnectionsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Https" : "Http"; });

TEST_P(HeldConnectionsTest, ANewClientIsAnsweredWhileMoreConnectionsThanWorkersAreHeld) {
  ShopHarness shop{{.https = GetParam(), .arguments = {"--workers", "16"}}};
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < kHeld; ++i) {
    const bool trickles = i % 2 == 1;
    held.push_back(std::make_unique<RawConnection>(
        shop.url(), trickles ? RawConnection::Tls::Handshake : RawConnection::Tls::NoHandshake));
    ASSERT_TRUE(held.back()->connected()) << i;
    if (trickles) {
      ASSERT_TRUE(held.back()->send("POST /appservice/App.php HTTP/1.1\r\nX-Slow: 1\r\n")) << i;
    }
  }
  auto client = shop.newClient();
  client->set_read_timeout(3, 0);  // well below the shop's idle and header limits
  const auto result = client->Post("/appservice/App.php", httplib::Params{{"data", R"({"test":1})"}});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  for (int i = 0; i < kHeld; ++i) EXPECT_FALSE(held[static_cast<std::size_t>(i)]->shopSpoke()) << i;
}

TEST_P(HeldConnectionsTest, BeyondTheCapTheConnectionWaitingLongestCloses) {
  constexpr int kCap = 8;
  ShopHarness shop{{.https = GetParam(), .arguments = {"--max-connections", std::to_string(kCap)}}};
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < kCap; ++i) {
    idle.push_back(std::make_unique<RawConnection>(shop.url()));
    ASSERT_TRUE(idle.back()->connected()) << i;
  }
  auto client = shop.newClient();
  client->set_read_timeout(3, 0);
  const auto result = client->Post("/appservice/App.php", httplib::Params{{"data", R"({"test":1})"}});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_TRUE(idle.front()->shopSpeaksWithin(2000)) << "the oldest idle connection stays open";
  for (int i = 1; i < kCap; ++i) EXPECT_FALSE(idle[static_cast<std::size_t>(i)]->shopSpoke()) << i;
}

}  // namespace
