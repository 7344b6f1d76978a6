/*
 * Drives the client's global Game state against an in-process shop and reads back what was sent
 * and stored. A step such as signIn calls a Game request function and then settle, which turns the
 * event loop until the queue, the wire and the answer parser are idle. Requests pass through the
 * recording transport, where posted finds them, while setting reads the in-memory record and
 * storedRecord the file. Since Game is static, the constructor resets it and the destructor
 * empties its queue for the next test.
 */
#include "ShopLink.hpp"

#include "platform/net/AnswerParser.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/Game.hpp"
#include "src/utils/ReadData.hpp"
#include "tests/support/StoredForm.hpp"
#include "tests/support/TestStorage.hpp"

#include <chrono>
#include <thread>

namespace {

namespace json = boost::json;

constexpr auto kLongestSettle = std::chrono::seconds(20);

}  // namespace

ShopLink::ShopLink() : ShopLink(ShopHarness::Options{}) {}

// Members are built in declaration order and each wraps an earlier one: the loop needs the clock,
// curl the loop, the recorder curl.
ShopLink::ShopLink(ShopHarness::Options shopOptions)
    : shop_(shopOptions),
      storage_(lumo::testsupport::makeTempFolder("lumo-shoplink")),
      loop_(clock_),
      curl_(loop_),
      transport_(curl_),
      runtime_(loop_, lumo::DeviceFacts{}, storage_, storage_) {
  runtime_.setHttp(&transport_);
  lumo::testsupport::resetController(storage_, shop_.url());
  // The settings file must be in place before the aa_readwriteSOL call that follows.
  lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
  Game::aa_readwriteSOL();
  Game::settleLanguage();
}

ShopLink::~ShopLink() {
  Game::readfromnet.clear();
  // Flushed while the folder still exists; the error_code overload below keeps a failed removal
  // from throwing out of the destructor.
  Game::flushSettings();
  std::error_code ignored;
  std::filesystem::remove_all(storage_, ignored);
}

void ShopLink::settle() {
  const auto deadline = std::chrono::steady_clock::now() + kLongestSettle;
  // An answer can have left the wire and still be with the parser, so an empty queue and zero in
  // flight are not enough to stop.
  auto busy = [this] {
    return !Game::readfromnet.empty() || curl_.inFlight() > 0 || lumo::net::AnswerParser::shared().unanswered() > 0;
  };
  while (busy() && std::chrono::steady_clock::now() < deadline) {
    loop_.runOnce();
    std::this_thread::yield();
  }
  // Reached on idle or after the deadline; these checks tell a timeout from a finished exchange.
  ASSERT_TRUE(Game::readfromnet.empty()) << "requests still queued";
  ASSERT_EQ(curl_.inFlight(), 0u) << "requests still on the wire";
}

std::vector<boost::json::value> ShopLink::posted() const {
  std::vector<json::value> out;
  // A body that does not parse becomes null instead of being dropped, so indexes match the order
  // of the posts.
  for (const std::string& data : transport_.posts()) out.push_back(lumo::json::parseOr(data, nullptr));
  return out;
}

boost::json::value ShopLink::lastPosted() const {
  return transport_.posts().empty() ? json::value(nullptr) : posted().back();
}

boost::json::value ShopLink::storedRecord() const {
  // Flush first, so that the file read next reflects the current settings.
  Game::flushSettings();
  json::value root = lumo::json::parseOr(lumo::fileio::readFile(Game::settingsFile()).value_or(""), nullptr);
  const json::value* data = lumo::json::member(root, "data");
  return data != nullptr ? *data : json::value(nullptr);
}

void ShopLink::expectStoredAsInMemory() const { EXPECT_EQ(storedRecord(), lumo::testsupport::storedForm(Game::settings)); }

const boost::json::value* ShopLink::setting(std::initializer_list<std::string_view> path) const {
  return lumo::json::walk(Game::settings, path);
}

std::string ShopLink::settingText(std::initializer_list<std::string_view> path) const {
  const json::value* v = setting(path);
  // A missing path and a value that is not a string, such as the number 5, both give empty text.
  return v != nullptr && v->is_string() ? std::string(v->get_string()) : std::string();
}

void ShopLink::restart() {
  // Memory is cleared before the reload, so what a test sees afterwards comes from the file and
  // not from leftovers.
  Game::settings = json::object{};
  Game::l = Lang{};
  Game::lang = "en";
  Game::firstLoaded = false;
  Game::aa_readwriteSOL();
  Game::settleLanguage();
}

void ShopLink::firstLoad() {
  Game::reqFirstLoad();
  settle();
}

void ShopLink::registerCustomer(const std::string& password) {
  Game::createNewCustomer({{"passwd", password},
                           {"lastname", "Kovács"},
                           {"firstname", "Anna"},
                           {"email", kEmail},
                           {"id_lang", "2"},
                           {"id_group", "1"},
                           {"id_gender", "1"},
                           {"id_country", "1"},
                           {"birthday", "1990-05-17"}});
  settle();
}

void ShopLink::signIn(const std::string& password) {
  Game::reqLogin({{"email", kEmail}, {"passw", password}});
  settle();
}

void ShopLink::addToCart(const std::pair<std::string, std::string>& combination, int quantity) {
  const json::value* product = setting({"products", combination.first});
  ASSERT_NE(product, nullptr) << "product " << combination.first << " is not in the catalogue";
  // A copy, so the chosen combination and quantity do not alter the catalogue entry in the
  // settings.
  json::object choice = product->as_object();
  choice["ipa"] = combination.second;
  choice["qty"] = quantity;
  Game::reqAddToCart(&choice);
  settle();
}

void ShopLink::addAddress() {
  Game::reqAddNewAddress(newAddress());
  settle();
}

void ShopLink::fetchShopConstants() {
  Game::reqConstantsAndVariables();
  settle();
}

void ShopLink::chooseForOrder(const std::string& carrier, const std::string& payment) {
  const std::string address = settingText({"address", "0", "id"});
  Game::aa_readwriteSOL(json::object{
      {"selDeliv", carrier}, {"selDelivAddr", address}, {"selInvAddr", address}, {"selPayment", payment}});
}

double ShopLink::cartNetTotal() const {
  double net = 0;
  if (const json::array* rows = Game::getCartItems()) {
    for (const json::value& row : *rows) {
      // The price is looked up by product id alone: two rows of 3 and 1 pieces at net 10 and 4 add
      // up to 34. No cart gives 0.
      net += Game::calcPrice(lumo::json::toText(lumo::json::member(row, "id_product"))) *
             lumo::json::toNumber(lumo::json::member(row, "quantity"));
    }
  }
  return net;
}

std::vector<std::pair<std::string, std::string>> ShopLink::stockedCombinations(int count) {
  std::vector<std::pair<std::string, std::string>> found;
  // One row per product, its lowest combination id with at least 5 in stock; fewer than `count`
  // pairs come back when fewer products qualify.
  auto rows = shop_.db().prepare(
      "SELECT id_product, MIN(id) FROM combination WHERE quantity >= 5 GROUP BY id_product "
      "ORDER BY id_product LIMIT ?");
  rows.bind(1, count);
  while (rows.step()) found.emplace_back(std::to_string(rows.integer(0)), std::to_string(rows.integer(1)));
  return found;
}

boost::json::object ShopLink::newAddress() const {
  // The customer id comes from the store, so it is empty text until a customer record is there.
  return {{"id_customer", settingText({"customer", "id_customer"})},
          {"id_country", 143},
          {"id_state", 0},
          {"alias", "Otthon"},
          {"id_manufacturer", 0},
          {"id_supplier", 0},
          {"id_warehouse", 0},
          {"deleted", 0},
          {"lastname", "Kovács"},
          {"firstname", "Anna"},
          {"address1", "Fő utca 1."},
          {"address2", ""},
          {"postcode", "1011"},
          {"city", "Budapest"},
          {"phone_mobile", "+36 20 123 4567"},
          {"phone", ""}};
}
