// Peers that abuse the connection: trickling headers, bodies beyond the limit in either
// form, over plain HTTP and HTTPS alike, and the big but honest forms (a full cart) that
// must still get through.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>

#include "RawConnection.hpp"
#include "ShopHarness.hpp"

namespace {

// Drives the shop over raw sockets with slow and oversized requests, then checks a large cart and
// the modes of the database files. The fixture starts the shop with this body limit and short time
// limits, and the form sizes in the tests are derived from the same constant. lengthPost and
// chunkedPost wrap one form in the two ways HTTP can frame a body. RawConnection sends the bytes
// and collects the answer until the shop closes, which the Connection: close header asks for.
constexpr std::size_t kBodyLimit = 64 * 1024;

std::string chunkedPost(const std::string& body) {
  std::string request =
      "POST /appservice/App.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n";
  constexpr std::size_t kChunk = 4000;
  // A body of 65436 bytes becomes 16 pieces of 4000 (size line fa0) and a last one of 1436 (59c),
  // as substr clips at the end.
  for (std::size_t at = 0; at < body.size(); at += kChunk) {
    const auto piece = body.substr(at, kChunk);
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    request += size + piece + "\r\n";
  }
  // The chunk of size zero ends the body; without it the shop would go on waiting for more.
  return request + "0\r\n\r\n";
}

std::string lengthPost(const std::string& body) {
  return "POST /appservice/App.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A form whose field "data" is the test request, padded with a second field to `size` bytes.
std::string formOfSize(std::size_t size) {
  std::string form = "data=%7B%22test%22%3A1%7D&pad=";
  // The text before the padding is 30 bytes long, so a size of 4000 adds 3970. The size must be at
  // least 30, or the unsigned subtraction wraps around.
  form.append(size - form.size(), 'x');
  return form;
}

// The parameter: over HTTPS.
class ConnectionAbuseTest : public ::testing::TestWithParam<bool> {
 protected:
  ShopHarness shop{{.https = GetParam(),
                    .arguments = {"--header-time-limit-ms", "300", "--body-time-limit-ms", "300", "--body-limit",
                                  std::to_string(kBodyLimit)}}};
};

INSTANTIATE_TEST_SUITE_P(Schemes, ConnectionAbuseTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Https" : "Http"; });

TEST_P(ConnectionAbuseTest, DropsAConnectionThatTricklesItsHeader) {
  RawConnection slow(shop.url());
  ASSERT_TRUE(slow.connected());
  ASSERT_TRUE(slow.send("POST /appservice/App.php HTTP/1.1\r\n"));
  // One header line every 100 ms for up to 5 s: the shop gives up long before.
  int linesSent = 0;
  while (linesSent < 50 && !slow.shopSpoke() && slow.send("X-Slow: " + std::to_string(linesSent) + "\r\n")) {
    ++linesSent;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_LT(linesSent, 50);
  slow.readToEnd();
  EXPECT_FALSE(slow.send("X-Slow: after\r\n\r\n") && slow.send("X-Slow: after\r\n\r\n"));
  EXPECT_EQ(shop.request("reqConstantsAndVariables", {}).count("reqCarriers"), 1u);
}

TEST_P(ConnectionAbuseTest, DropsABodyThatTricklesIn) {
  RawConnection slow(shop.url());
  ASSERT_TRUE(slow.connected());
  const std::string form = formOfSize(4000);
  ASSERT_TRUE(slow.send(lengthPost(form).substr(0, lengthPost(form).size() - form.size())));
  std::size_t sent = 0;
  while (sent < form.size() && !slow.shopSpoke() && slow.send(form.substr(sent, 40))) {
    sent += 40;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_LT(sent, form.size());
}

TEST_P(ConnectionAbuseTest, OneBodyLimitForLengthAndChunks) {
  struct Case {
    const char* name;
    std::string request;
    const char* status;
  };
  const Case cases[] = {
      {"length, under", lengthPost(formOfSize(kBodyLimit - 100)), "HTTP/1.1 200"},
      {"chunks, under", chunkedPost(formOfSize(kBodyLimit - 100)), "HTTP/1.1 200"},
      {"length, over", lengthPost(formOfSize(kBodyLimit + 1)), "HTTP/1.1 413"},
      {"chunks, over", chunkedPost(formOfSize(kBodyLimit + 1)), "HTTP/1.1 413"},
      {"chunks, far over", chunkedPost(formOfSize(40 * kBodyLimit)), "HTTP/1.1 413"},
  };
  for (const auto& c : cases) {
    RawConnection connection(shop.url());
    ASSERT_TRUE(connection.connected()) << c.name;
    connection.send(c.request);
    const std::string answer = connection.readToEnd();
    EXPECT_EQ(answer.substr(0, 12), c.status) << c.name;
    if (std::string(c.status).ends_with("200")) {
      EXPECT_NE(answer.find("{\"test\":1"), std::string::npos) << c.name;
    }
  }
}

// Clients that ask before they send a big body (curl does beyond 1 KB) hear "continue"
// at once, or the refusal when the body would be too long, and never wait for a timeout.
TEST_P(ConnectionAbuseTest, AnswersAnExpectedContinueBeforeTheBody) {
  struct Case {
    const char* name;
    std::size_t size;
    const char* first;
  };
  const Case cases[] = {{"within the limit", 4000, "HTTP/1.1 100"},
                        {"beyond the limit", kBodyLimit + 1, "HTTP/1.1 413"}};
  for (const auto& c : cases) {
    RawConnection connection(shop.url());
    ASSERT_TRUE(connection.connected()) << c.name;
    const std::string form = formOfSize(c.size);
    std::string header = lengthPost(form).substr(0, lengthPost(form).size() - form.size());
    header.insert(header.find("\r\n") + 2, "Expect: 100-continue\r\n");
    ASSERT_TRUE(connection.send(header)) << c.name;
    ASSERT_TRUE(connection.shopSpeaksWithin(500)) << c.name;
    if (std::string(c.first).ends_with("413")) {
      EXPECT_EQ(connection.readToEnd().substr(0, 12), c.first) << c.name;
      continue;
    }
    connection.send(form);
    const std::string answer = connection.readToEnd();
    EXPECT_EQ(answer.substr(0, 12), c.first) << c.name;
    EXPECT_NE(answer.find("HTTP/1.1 200"), std::string::npos) << c.name;
    EXPECT_NE(answer.find("{\"test\":1"), std::string::npos) << c.name;
  }
}

// Far beyond the HTTP library's own form limit (8 KB), well within the shop's.
TEST(BigFormTest, SavesACartOfTwoHundredRows) {
  ShopHarness shop;
  const auto anna = shop.registerCustomer("anna@example.hu");
  boost::json::array rows;
  auto combinations = shop.db().prepare("SELECT id_product, id FROM combination ORDER BY id LIMIT 200");
  while (combinations.step()) {
    rows.push_back(boost::json::object{{"id_product", std::to_string(combinations.integer(0))},
                                       {"id_product_attribute", std::to_string(combinations.integer(1))},
                                       {"quantity", 1}});
  }
  // Stops the test if the catalogue has too few combinations to build the big form.
  ASSERT_EQ(rows.size(), 200u);
  const auto answer = shop.request("reqAddToCart", ShopHarness::as(anna, {{"id_cart", ""}, {"products", rows}}));
  const auto* created = ShopHarness::path(answer, {"reqNewCart", "ok"});
  ASSERT_TRUE(created && *created == true) << boost::json::serialize(answer).substr(0, 300);
  const auto cart = ShopHarness::text(answer.at("reqNewCart").at("id_cart"));
  // Counts the stored rows, so a cart that was accepted but cut short would fail.
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM cart_row WHERE id_cart = ?", cart), 200);
}

// A TLS handshake that never comes is given up within the header's limit, as a header is.
TEST(HandshakeTest, DropsAConnectionThatNeverShakesHands) {
  ShopHarness shop{{.https = true, .arguments = {"--header-time-limit-ms", "300"}}};
  RawConnection stalled(shop.url(), RawConnection::Tls::NoHandshake);
  ASSERT_TRUE(stalled.connected());
  EXPECT_TRUE(stalled.shopSpeaksWithin(3000));
}

TEST(DatabaseFileTest, KeepsTheDatabaseFilesToItsOwnUser) {
  ShopHarness shop;
  shop.registerCustomer("anna@example.hu");
  for (const char* name : {"shop.db", "shop.db-wal"}) {
    struct stat status {};
    ASSERT_EQ(stat((shop.folder() / name).c_str(), &status), 0) << name;
    EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
  }
}

}  // namespace
