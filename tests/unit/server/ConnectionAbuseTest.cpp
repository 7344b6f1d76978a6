// Peers that abuse the connection: trickling headers, bodies beyond the limit in either
// form, and the big but honest forms (a full cart) that must still get through.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "ShopHarness.hpp"

namespace {

// Drives the shop over raw sockets with slow and oversized requests, then checks a large cart and
// the modes of the database files. The fixture starts the shop with this body limit and short time
// limits, and the form sizes in the tests are derived from the same constant. lengthPost and
// chunkedPost wrap one form in the two ways HTTP can frame a body. RawConnection sends the bytes
// and collects the answer until the shop closes, which the Connection: close header asks for.
constexpr std::size_t kBodyLimit = 64 * 1024;

// A raw loopback connection to the shop, for requests no HTTP client would send.
class RawConnection {
 public:
  // Takes the port from behind the last colon of the URL and connects to loopback whatever the
  // host part says. A failed connect does not throw, so callers must check connected() before
  // sending.
  explicit RawConnection(const std::string& url) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { close(socket_); }
  // The object owns its descriptor; a copy would close the same one a second time.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test process. True means the kernel took all the bytes, not that the shop has
    // read them.
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // True once the shop has answered or closed its side.
  bool shopSpoke() const {
    // A zero timeout makes this a look without waiting. A close by the peer also counts as
    // readable, so it is noticed too.
    pollfd entry{socket_, POLLIN, 0};
    return poll(&entry, 1, 0) > 0;
  }
  // Everything the shop sends until it closes the connection (or 10 s pass).
  std::string readToEnd() {
    std::string all;
    char chunk[4096];
    pollfd entry{socket_, POLLIN, 0};
    // The 10 s wait starts anew before each chunk, so a peer that keeps sending can hold this loop
    // for longer.
    while (poll(&entry, 1, 10000) > 0) {
      const ssize_t got = recv(socket_, chunk, sizeof chunk, 0);
      // Zero is an orderly close and a negative value an error such as a reset; what came before
      // is still returned.
      if (got <= 0) break;
      all.append(chunk, static_cast<std::size_t>(got));
    }
    return all;
  }

 private:
  int socket_;
  bool connected_ = false;
};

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

class ConnectionAbuseTest : public ::testing::Test {
 protected:
  // Each test gets a shop of its own. Both trickling loops would need about 5 s to finish, far
  // more than these 300 ms.
  ShopHarness shop{{.arguments = {"--header-time-limit-ms", "300", "--body-time-limit-ms", "300", "--body-limit",
                                  std::to_string(kBodyLimit)}}};
};

TEST_F(ConnectionAbuseTest, DropsAConnectionThatTricklesItsHeader) {
  RawConnection slow(shop.url());
  ASSERT_TRUE(slow.connected());
  ASSERT_TRUE(slow.send("POST /appservice/App.php HTTP/1.1\r\n"));
  // One header line every 100 ms for up to 5 s: the shop gives up long before.
  int linesSent = 0;
  // The gaps of 100 ms are shorter than the limit of 300 ms, so a limit on each single read would
  // never expire. The loop ends early only if the shop limits the header as a whole.
  while (linesSent < 50 && !slow.shopSpoke() && slow.send("X-Slow: " + std::to_string(linesSent) + "\r\n")) {
    ++linesSent;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_LT(linesSent, 50);
  slow.readToEnd();
  // The first write after the shop's close can still succeed locally. The reset it provokes makes
  // the next one fail, hence two sends.
  EXPECT_FALSE(slow.send("X-Slow: after\r\n\r\n") && slow.send("X-Slow: after\r\n\r\n"));
  EXPECT_EQ(shop.request("reqConstantsAndVariables", {}).count("reqCarriers"), 1u);
}

TEST_F(ConnectionAbuseTest, DropsABodyThatTricklesIn) {
  RawConnection slow(shop.url());
  ASSERT_TRUE(slow.connected());
  const std::string form = formOfSize(4000);
  // Sends the header alone. It announces 4000 bytes, which then follow as 100 pieces of 40 at 50
  // ms each unless the shop steps in.
  ASSERT_TRUE(slow.send(lengthPost(form).substr(0, lengthPost(form).size() - form.size())));
  std::size_t sent = 0;
  while (sent < form.size() && !slow.shopSpoke() && slow.send(form.substr(sent, 40))) {
    sent += 40;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_LT(sent, form.size());
}

TEST_F(ConnectionAbuseTest, OneBodyLimitForLengthAndChunks) {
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
    // The result is not checked, since the shop may refuse a large body and close before all of it
    // is sent.
    connection.send(c.request);
    const std::string answer = connection.readToEnd();
    // The first 12 characters are the protocol and the status code. An empty answer gives an empty
    // string here and fails the comparison.
    EXPECT_EQ(answer.substr(0, 12), c.status) << c.name;
    if (std::string(c.status).ends_with("200")) {
      EXPECT_NE(answer.find("{\"test\":1"), std::string::npos) << c.name;
    }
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

TEST_F(ConnectionAbuseTest, KeepsTheDatabaseFilesToItsOwnUser) {
  shop.registerCustomer("anna@example.hu");
  for (const char* name : {"shop.db", "shop.db-wal"}) {
    struct stat status {};
    ASSERT_EQ(stat((shop.folder() / name).c_str(), &status), 0) << name;
    // The mask drops the file type bits from st_mode; 0600 leaves read and write to the owner and
    // nothing to others.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
  }
}

}  // namespace
