/*
 * Sets up a small shop in the shared Game state, puts a selector on a page of the test stage and
 * plays the server's part through a scripted transport. Stock, cart and customer go into
 * Game::settings first; an open call then creates selector_, which the strip readers and option
 * taps dereference unchecked. Requests are found again by the "action" in their JSON body, and
 * settle() drives loop and parser so that an answer takes effect. The destructor empties the Game
 * state, which would otherwise reach the next test.
 */
#include "tests/unit/selector/SelectorFixture.hpp"

#include "platform/controls/LayoutGroup.hpp"
#include "platform/json/Json.hpp"
#include "platform/net/AnswerParser.hpp"
#include "src/screens/StripButtonATC.hpp"
#include "src/utils/ReadData.hpp"
#include "tests/support/TestStorage.hpp"

#include <algorithm>

namespace json = boost::json;

namespace {

json::value ids(std::initializer_list<const char*> list) {
  json::array records;
  for (const char* id : list) records.push_back(json::object{{"id", id}});
  // A list of one collapses to the bare record: ids({"21"}) gives {"id":"21"}, while
  // ids({"101","1"}) gives an array of two. An empty list stays an empty array.
  return records.size() == 1 ? records[0] : json::value(records);
}

json::object product(const char* id, std::initializer_list<const char*> values,
                     std::initializer_list<const char*> combinations) {
  return json::object{
      {"id", id},
      {"my_price", "1000"},
      {"name", json::object{{"language", json::array{std::string("Product ") + id}}}},
      {"associations",
       json::object{{"product_option_values", json::object{{"product_option_value", ids(values)}}},
                    {"combinations", json::object{{"combination", ids(combinations)}}}}},
  };
}

json::object optionValue(const char* group, const char* colour, const char* name) {
  return json::object{{"id_attribute_group", group}, {"color", colour},
                      {"name", json::object{{"language", json::array{name}}}}};
}

}  // namespace

SelectorFixture::SelectorFixture() : storage_(lumo::testsupport::makeTempFolder("lumo-selector")) {
  lumo::testsupport::prepareController(storage_, "http://shop.test:8080");
  // The stock answers go through the store, which keeps its file in this test's folder.
  runtime_.reset();
  // The reset above destroys the previous runtime before this one is built; assignment alone would
  // construct the new one while the old still existed.
  runtime_ = std::make_unique<lumo::Runtime>(loop_, lumo::DeviceFacts{}, storage_, storage_);
  runtime_->setHttp(&http_);
  Game::layoutBuilder = layouts_.builder;
  // Replaces the whole record, so there is no customer, cart or stock until a test adds them. The
  // tables chain by id: combination "12" lists "102" and "1" in "pac", "pov" puts "102" in group
  // "2", and "po" marks group "2" as the colour group. The order inside a "pac" entry therefore
  // says nothing about which value is the colour.
  Game::settings = json::object{
      {"products", json::object{{"8", product("8", {"101", "102", "1", "2"}, {"11", "12", "13", "14"})},
                                {"9", product("9", {"101", "1"}, {"21"})},
                                {"7", product("7", {"101", "102"}, {"31", "32"})}}},
      {"po", json::object{{"1", json::object{{"is_color_group", "0"}}}, {"2", json::object{{"is_color_group", "1"}}}}},
      {"pov", json::object{{"1", optionValue("1", "", "S")},
                           {"2", optionValue("1", "", "M")},
                           {"101", optionValue("2", "#C62828", "Red")},
                           {"102", optionValue("2", "#1E88E5", "Blue")}}},
      {"pac", json::object{{"11", json::array{"1", "101"}},
                           {"12", json::array{"102", "1"}},
                           {"13", json::array{"2", "101"}},
                           {"14", json::array{"2", "102"}},
                           {"21", json::array{"1", "101"}},
                           {"31", json::array{"101"}},
                           {"32", json::array{"102"}}}},
  };
  stage_->addChild(page_);
}

SelectorFixture::~SelectorFixture() {
  stage_->removeChildren(true);
  // Null when the test never opened a selector.
  if (selector_) selector_->dispose();
  selector_.reset();
  Game::readfromnet.clear();
  Game::settings = json::object{};
  Game::layoutBuilder.reset();
  // A write still on its way would bring the folder back for the next test.
  Game::flushSettings();
  std::filesystem::remove_all(storage_);
}

void SelectorFixture::signIn() {
  Game::settings.as_object()["customer"] = json::object{{"id_customer", "5"}, {"secure_key", "k"}};
}

// Replaces the whole map. Keys join product and combination with an underscore, as in "8_11",
// which is the form openEditing() splits.
void SelectorFixture::setStock(json::object stock) { Game::settings.as_object()["stock"] = std::move(stock); }

void SelectorFixture::setCart(json::array rows) {
  Game::settings.as_object()["currCartId"] = "40";
  // The cart id appears both here and in "currCartId", and the two must agree. A single row stays
  // an array here, unlike single records in the catalogue.
  Game::settings.as_object()["currCart"] =
      json::object{{"id", "40"}, {"associations", json::object{{"cart_rows", json::object{{"cart_row", std::move(rows)}}}}}};
}

std::shared_ptr<SelectSizeColor> SelectorFixture::openAdding(const std::string& productId) {
  selector_ = std::make_shared<SelectSizeColor>(productId);
  page_->addChild(selector_);
  return selector_;
}

std::shared_ptr<SelectSizeColor> SelectorFixture::openEditingAwaitingStock(const json::value& line) {
  const std::string productId = lumo::json::toText(lumo::json::member(line, "id_product"));
  selector_ = std::make_shared<SelectSizeColor>(productId);
  page_->addChild(selector_);
  selector_->setup(line);
  return selector_;
}

// Turns the stock map into the answer's records: key "8_11" becomes product "8", combination "11".
// Entries of other products are sent too. A key without an underscore would land whole in both
// fields, because npos + 1 wraps to 0. With no stock map the answer carries no records.
std::shared_ptr<SelectSizeColor> SelectorFixture::openEditing(const json::value& line) {
  openEditingAwaitingStock(line);
  json::array records;
  if (const json::value* stock = lumo::json::member(Game::settings, "stock"); stock != nullptr && stock->is_object()) {
    for (const auto& entry : stock->get_object()) {
      const std::string key = entry.key();
      records.push_back(json::object{{"id_product", key.substr(0, key.find('_'))},
                                     {"id_product_attribute", key.substr(key.find('_') + 1)},
                                     {"quantity", entry.value()}});
    }
  }
  answerStock(records);
  return selector_;
}

std::optional<lumo::net::HttpTransport::RequestId> SelectorFixture::pendingStockRequest() const {
  for (const auto& request : http_.pending()) {
    const json::value sent = lumo::json::parseOr(request.data, nullptr);
    if (lumo::json::toText(lumo::json::member(sent, "action")) == "reqProdStock") return request.id;
  }
  // Marks the test failed without stopping it; callers get nullopt, skip their answer and still
  // settle.
  ADD_FAILURE() << "no stock request is waiting";
  return std::nullopt;
}

void SelectorFixture::answerStock(const json::array& records) {
  // An answer's store call replaces settings with the stored record: the record the
  // test set up in memory is stored first.
  Game::aa_readwriteSOL(Game::settings.as_object());
  // From here calls() counts only what the answer brings about, not calls made while opening.
  Game::screenCalls.clear();
  json::object answer{{"now", "1"}};
  // The shop leaves the member out when it holds no stock for the product.
  if (!records.empty()) answer["reqProdStock"] = records;
  if (const auto request = pendingStockRequest()) http_.answer(*request, json::serialize(answer));
  settle();
}

// Unlike answerStock(), this neither stores the settings nor clears the recorded screen calls.
void SelectorFixture::loseStock() {
  if (const auto request = pendingStockRequest()) http_.fail(*request, lumo::net::Outcome::NetworkError);
  settle();
}

void SelectorFixture::settle() {
  // Turns and flushes alternate because a turn may give the parser work and a parsed answer needs
  // a further turn to be dispatched. The number of rounds is fixed.
  for (int turn = 0; turn < 3; ++turn) {
    loop_.advance(0);
    lumo::net::AnswerParser::shared().flush();
  }
  // The transport looks for the next request's turn every second.
  loop_.advance(ReadData::turnCheckMs);
  loop_.advance(0);
}

std::vector<std::string> SelectorFixture::stockRequests() const {
  std::vector<std::string> products;
  // Goes through requests() rather than pending(), so answered requests count as well, and
  // repeated products stay in the list.
  for (const auto& request : http_.requests()) {
    json::value sent = lumo::json::parseOr(request.data, nullptr);
    if (lumo::json::toText(lumo::json::member(sent, "action")) != "reqProdStock") continue;
    products.push_back(lumo::json::toText(lumo::json::walk(sent, {"options", "id"})));
  }
  return products;
}


void SelectorFixture::tapOn(const lumo::DisplayObject& object) {
  // Lays the selector's groups out first, as the next frame would.
  if (selector_ && selector_->parent() != nullptr) selector_->getBounds(nullptr);
  const lumo::Rectangle bounds = object.getBounds(nullptr);
  // Taps the centre: x 20 and width 100 give 70.
  tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
}

void SelectorFixture::tapOption(const std::string& buttonName) {
  // Colours are searched before sizes, and only the first match is tapped.
  for (const auto& group : {selector_->_layoutColor, selector_->_layoutSize}) {
    if (auto button = group->getChildByName(buttonName)) {
      tapOn(*button);
      return;
    }
  }
  ADD_FAILURE() << "no option button " << buttonName;
}

std::string SelectorFixture::stripText() const { return selector_->addToCartStrip()->text(); }

std::string SelectorFixture::stripName() const { return selector_->addToCartStrip()->name(); }

// Refers to the strip's own record, so copy it before an action that may change the strip.
const json::object& SelectorFixture::stripRecord() const { return selector_->addToCartStrip()->object.as_object(); }

std::vector<json::value> SelectorFixture::cartRequests() const {
  std::vector<json::value> options;
  for (const auto& request : http_.requests()) {
    json::value sent = lumo::json::parseOr(request.data, nullptr);
    if (lumo::json::toText(lumo::json::member(sent, "action")) != "reqAddToCart") continue;
    const json::value* o = lumo::json::member(sent, "options");
    // A request without options still adds a null, which keeps the list's size equal to the number
    // of cart requests.
    options.push_back(o != nullptr ? *o : json::value(nullptr));
  }
  return options;
}

// Counts exact matches of the whole string.
int SelectorFixture::calls(const std::string& call) const {
  return static_cast<int>(std::count(Game::screenCalls.begin(), Game::screenCalls.end(), call));
}
