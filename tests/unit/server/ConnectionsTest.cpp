#include "tests/unit/server/ShopHarness.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// An app on a restart asks for a screenful of pictures at once, each on a connection of
// its own that it keeps alive afterwards. The shop answers the last of them at once,
// not only after the kept-alive connections time out.
TEST(ConnectionsTest, AnswersWhileAsManyConnectionsAsAnAppOpensAreKeptAlive) {
  ShopHarness shop;
  constexpr int kConnections = 40;
  std::vector<std::unique_ptr<httplib::Client>> kept;
  for (int i = 0; i < kConnections; ++i) {
    auto client = std::make_unique<httplib::Client>(shop.url());
    client->set_keep_alive(true);
    client->set_read_timeout(3, 0);  // shorter than the shop's keep-alive wait
    const auto result = client->Post("/appservice/App.php", httplib::Params{{"data", R"({"test":1})"}});
    ASSERT_TRUE(result) << "connection " << i << " got no answer";
    EXPECT_EQ(result->status, 200) << "connection " << i;
    kept.push_back(std::move(client));
  }
}

}  // namespace
