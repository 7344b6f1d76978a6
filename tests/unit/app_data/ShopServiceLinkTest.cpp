// The request queue against a real HTTP peer on loopback.
#include "AppFixture.hpp"

#include "platform/net/CurlTransport.hpp"

#include <gmock/gmock.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using ::testing::ElementsAre;

namespace {

namespace json = boost::json;

// A small application service: answers by action, or 503 while it is "down".
class TestShop {
 public:
  // Returns only once the server is running, so a test can send its first request straight away.
  TestShop() {
    // Runs on a server thread while the test reads from its own, hence the lock around the shared
    // lists and the flag.
    server_.Post("/appservice/App.php", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      // Recorded before the check for being down, so requests refused with 503 also show up in
      // received().
      received_.push_back(request.get_param_value("data"));
      contentTypes_.push_back(request.get_header_value("Content-Type"));
      if (down_) {
        response.status = 503;
        return;
      }
      response.set_content(answerTo(json::parse(received_.back())), "application/json");
    });
    // Binding comes before the thread starts, so the free port the system picked is known by the
    // time url() is called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~TestShop() {
    // Stopping makes listen_after_bind return; joining first would wait for ever.
    server_.stop();
    thread_.join();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void setDown(bool down) {
    std::lock_guard lock(mutex_);
    down_ = down;
  }
  // Hands out a copy made under the lock, which stays valid while the server goes on adding
  // requests.
  std::vector<std::string> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  std::vector<std::string> contentTypes() {
    std::lock_guard lock(mutex_);
    return contentTypes_;
  }

 private:
  static std::string answerTo(const json::value& request) {
    std::string action = lumo::json::toText(lumo::json::member(request, "action"));
    // The description holds a JSON newline escape, the path an escaped backslash followed by n.
    // Cutting the two characters \n out of the raw text would turn the path into C:\ew, which no
    // longer parses.
    if (action == "reqFirstLoad")
      return R"({"now":"2026-12-23 12:00:00","reqCategoriesUpdate":[{"id":"2","active":"1","name":{"language":["Dresses"]}}],
                 "reqProductsUpdate":[{"id":"12","active":"1","description":{"language":["<p>Line one\nline two</p>"]},
                   "associations":{"images":{"image":{"id":"31"}},"categories":{"category":{"id":"2"}}}}],
                 "path":"C:\\new"})";
    if (action == "reqProdStock")
      return R"({"reqProdStock":[{"id_product":"12","id_product_attribute":"40","quantity":"7"}]})";
    // Also the answer to a probe, which carries no action.
    return R"({"ok":1})";
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  bool down_ = false;
  std::vector<std::string> received_;
  std::vector<std::string> contentTypes_;
};

class ShopServiceLinkTest : public AppFixture {
 protected:
  ShopServiceLinkTest() : curl_(loop_) {
    runtime_.setHttp(&curl_);
    // shop_ is declared before curl_ and built before this body runs, so its port is already
    // known. On the way out curl_ goes first, while the server is still up.
    Game::shopUrl = shop_.url();
    lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
    Game::aa_readwriteSOL();
  }

  // Polls the transfers until none is open (bounded in real time), then lets the
  // next queued request take its turn on the manual clock.
  void settle() {
    // The transfers need real time, while the queue's timers follow the manual clock, so the limit
    // is taken from the steady clock and holds even if an answer never comes.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      while (curl_.inFlight() > 0 && std::chrono::steady_clock::now() < deadline) loop_.runOnce();
      loop_.advance(1000);
    } while (!Game::readfromnet.empty() && std::chrono::steady_clock::now() < deadline);
    // A failed assertion here ends only this helper; the test itself carries on and is marked as
    // failed.
    ASSERT_EQ(curl_.inFlight(), 0u);
  }

  TestShop shop_;
  lumo::net::CurlTransport curl_;
};

TEST_F(ShopServiceLinkTest, RequestsGoOutAsFormPostsAndTheirAnswersAreStored) {
  Game::reqFirstLoad();
  Game::reqProdStock("12");
  settle();

  std::vector<std::string> received = shop_.received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(json::parse(received[0]), json::parse(R"({"lang":"hu","action":"reqFirstLoad","options":{"lastupdate":0}})"));
  EXPECT_EQ(json::parse(received[1]), json::parse(R"({"lang":"hu","action":"reqProdStock","options":{"id":"12"}})"));
  EXPECT_THAT(shop_.contentTypes(), ElementsAre("application/x-www-form-urlencoded", "application/x-www-form-urlencoded"));

  json::value record = storedRecord();
  // The line break between the two parts of the description is dropped when the answer is stored.
  EXPECT_EQ(*lumo::json::walk(record, {"products", "12", "description", "language", "0"}),
            json::value("<p>Line oneline two</p>"));
  EXPECT_EQ(*lumo::json::walk(record, {"categories", "2", "id"}), json::value("2"));
  // Stock is keyed by product and combination, so 12 and 40 give "12_40", and the quantity text
  // "7" is stored as a number.
  EXPECT_EQ(*lumo::json::walk(record, {"stock", "12_40"}), json::value(7));
  // The time of the update is the answer's own "now", not the local clock.
  EXPECT_EQ(*lumo::json::member(record, "lastProdUpdate"), json::value("2026-12-23 12:00:00"));
}

TEST_F(ShopServiceLinkTest, AServiceThatComesBackIsAskedForTheCatalogueAgain) {
  shop_.setDown(true);
  Game::reqFirstLoad();
  settle();
  EXPECT_TRUE(Game::readfromnet.empty());

  // The settle above has already moved the clock by 1000 ms, and these 4000 bring it to the 5 s of
  // the first probe.
  loop_.advance(4000);  // the first probe goes out at 5 s and fails too
  settle();
  ASSERT_EQ(shop_.received().size(), 2u);
  EXPECT_EQ(shop_.received()[1], R"({"test":1})");

  shop_.setDown(false);
  loop_.advance(4000);  // the next probe is answered: products and, with no categories, the first load
  settle();
  settle();
  std::vector<std::string> actions;
  for (const std::string& data : shop_.received())
    actions.push_back(lumo::json::toText(lumo::json::member(lumo::json::parseOr(data, nullptr), "action")));
  // The two probes have no action and so read as "undefined": one was refused, the other answered.
  // Only after the answered one do the catalogue requests follow.
  EXPECT_THAT(actions, ElementsAre("reqFirstLoad", "undefined", "undefined", "reqProductsUpdate", "reqFirstLoad"));
  EXPECT_NE(lumo::json::walk(storedRecord(), {"categories", "2"}), nullptr);
}

}  // namespace
