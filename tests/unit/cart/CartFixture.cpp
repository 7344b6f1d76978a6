/*
 * Sets up a small shop with two products in the cart and lets cart tests drive the app through
 * taps and server answers. The constructor fills stored_, the settings record that startApp hands
 * to the app, so setStoredRows has to come before startApp to have an effect. After that,
 * openCart, press and tapOn act on the screens, newActions and lastOptions read what was posted,
 * and answerPost, answerAction and losePost settle waiting requests. newActions keeps its place in
 * seenRequests_, so posts it has reported are not reported again.
 */
#include "tests/unit/cart/CartFixture.hpp"

#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Event.hpp"
#include "platform/json/Json.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/screens/CartLine.hpp"
#include "src/screens/CenteredLabelBox.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/MyCartPage.hpp"
#include "src/screens/StripButton.hpp"


namespace json = boost::json;

namespace {

json::object named(const char* name) { return {{"language", json::array{json::value(name)}}}; }

// Wraps bare ids as records: {"1","2"} becomes [{"id":"1"},{"id":"2"}].
json::array records(std::initializer_list<const char*> ids) {
  json::array list;
  for (const char* id : ids) list.push_back(json::object{{"id", id}});
  return list;
}

// A product of two colours (values 1 and 2) and two sizes (20 and 21) in one combination.
json::object product(const char* id, const char* netPrice, const char* name, const char* picture,
                     const char* combination) {
  return {{"id", id},
          {"active", true},
          {"my_price", netPrice},
          {"price", netPrice},
          {"reference", "R-"},
          {"idi", picture},
          {"name", named(name)},
          {"associations",
           {{"categories", json::array{"3"}},
            {"images", json::array{picture}},
            {"product_option_values", {{"product_option_value", records({"1", "2", "20", "21"})}}},
            {"combinations", {{"combination", records({combination})}}}}}};
}

// The group decides what a value is: "Red" is in group 2, which the stored "po" marks as the
// colour group, and "M" is in group 1, which it does not.
json::object optionValue(const char* id, const char* group, const char* name) {
  return {{"id", id}, {"id_attribute_group", group}, {"name", named(name)}};
}

// Only id, alias and city differ between addresses, so a test has to tell 31 and 32 apart by
// those.
json::object address(const char* id, const char* alias, const char* city) {
  return {{"id", id},          {"alias", alias},        {"company", ""},      {"firstname", "Anna"},
          {"lastname", "Kiss"}, {"address1", "Fő utca 1"}, {"address2", ""},  {"postcode", "1011"},
          {"city", city},       {"phone_mobile", "+36201234567"}};
}

}  // namespace

CartFixture::CartFixture() {
  // The members refer to each other by id and must be changed together. Product 10 has combination
  // 101, which "pac" resolves to values 1 and 20 (Red, M), and its stock is under "10_101".
  // Combination 111 lists its size before its colour and has no pictures in "pai", so both orders
  // and the empty case are covered.
  stored_ = {
      {"categories", json::array{nullptr, category("2", "1", "1", "Women"), category("3", "2", "1", "Dresses")}},
      {"products", {{"10", product("10", "1000", "Dress", "5", "101")}, {"11", product("11", "500", "Shirt", "7", "111")}}},
      {"pai", {{"101", json::array{"55"}}, {"111", json::array{}}}},
      {"pac", {{"101", json::array{"1", "20"}}, {"111", json::array{"21", "2"}}}},
      {"pov",
       {{"1", optionValue("1", "2", "Red")},
        {"2", optionValue("2", "2", "Blue")},
        {"20", optionValue("20", "1", "M")},
        {"21", optionValue("21", "1", "L")}}},
      {"po", {{"1", {{"id", "1"}, {"is_color_group", "0"}}}, {"2", {{"id", "2"}, {"is_color_group", "1"}}}}},
      {"stock", {{"10_101", 5}, {"11_111", 5}}},
      {"customer", {{"id_customer", "5"}, {"secure_key", "k"}, {"firstname", "Anna"}, {"lastname", "Kiss"}}},
      {"address", json::array{address("31", "Home", "Budapest"), address("32", "Office", "Szeged")}},
      {"countries", json::array{{{"id", "143"}}}},
      {"carriers", {{"carrier", json::array{{{"id", "12"}, {"name", "Courier"}}, {{"id", "13"}, {"name", "Post"}}}}}},
      {"deliveries", {{"12", {{"price", "990"}, {"name", "Courier"}}}, {"13", {{"price", "0"}, {"name", "Post"}}}}},
      {"currCartId", "77"},
      {"currCart", {{"id", "77"}, {"associations", {{"cart_rows", {{"cart_row", json::array{}}}}}}}},
      {"selDelivAddr", ""},
      {"selInvAddr", ""},
      {"selDeliv", ""},
      {"selPayment", ""},
  };
  // Two pieces at 1000 and one at 500 make a net 2500 for the goods. The call needs currCart to be
  // in stored_ already.
  setStoredRows({cartRow("10", "101", "2"), cartRow("11", "111", "1")});
}

void CartFixture::startApp() {
  // Matches the highest product id in the stored record.
  Game::maxProdId = 11;
  start(stored_);
  // Answers every waiting request with an empty object. An answer may lead to further requests, so
  // the list is looked at afresh on each pass until nothing waits.
  while (!http_.pending().empty()) {
    http_.answer(http_.pending().front().id, "{}");
    play();
  }
  // The result is dropped on purpose: it moves the mark past the posts of the start, so a test's
  // first newActions lists only what the test caused.
  newActions();
}

json::object CartFixture::cartRow(const std::string& product, const std::string& combination,
                                  const std::string& quantity) {
  return {{"id_product", product}, {"id_product_attribute", combination}, {"quantity", quantity}};
}

void CartFixture::setStoredRows(const json::array& rows) {
  json::value& cartRows = stored_["currCart"].as_object()["associations"].as_object()["cart_rows"];
  // A single row is stored as a bare object and any other number as an array, so one row gives
  // {"cart_row":{...}} while none or two give {"cart_row":[...]}. Code reading the cart has to
  // cope with both shapes.
  cartRows = rows.size() == 1 ? json::object{{"cart_row", rows.front()}} : json::object{{"cart_row", rows}};
}

void CartFixture::openCart() {
  tapOn(*mainScreen()._stores->getChildAt(0));
}

// The raw pointer does not keep the page alive, so fetch it again after a step that may replace
// the page.
MyCartPage* CartFixture::cartPage() const { return mainScreen().shownCartPage().get(); }

std::vector<CartLine*> CartFixture::lines() const {
  std::vector<CartLine*> found;
  // Children of other types are skipped, and the lines come in the list's child order. The cart
  // must be open, since the page is used without a null check.
  for (const auto& child : cartPage()->_cartlist->children())
    if (auto* line = dynamic_cast<CartLine*>(child.get())) found.push_back(line);
  return found;
}

std::vector<StripButton*> CartFixture::strips(const std::shared_ptr<lumo::ScrollContainer>& scroller) const {
  std::vector<StripButton*> found;
  for (const auto& child : scroller->children())
    if (auto* strip = dynamic_cast<StripButton*>(child.get())) found.push_back(strip);
  return found;
}

std::vector<std::string> CartFixture::stripNames(const std::shared_ptr<lumo::ScrollContainer>& scroller) const {
  std::vector<std::string> names;
  for (StripButton* strip : strips(scroller)) names.push_back(strip->name());
  return names;
}

std::vector<std::string> CartFixture::marked(const std::shared_ptr<lumo::ScrollContainer>& scroller) const {
  std::vector<std::string> names;
  for (StripButton* strip : strips(scroller))
    if (strip->selected()) names.push_back(strip->name());
  return names;
}

// Sends the event straight to the button, so its position, and anything lying over it, plays no
// part; tapOn goes through screen coordinates instead.
void CartFixture::press(lumo::DisplayObject& button) {
  button.dispatchEventWith(lumo::Event::TRIGGERED, true);
  play();
}

void CartFixture::tapOn(const lumo::DisplayObject& object) {
  // Bounds are read only after a layout, or the tap could go to an old position. It lands in the
  // middle: x 10 and width 100 give 60.
  layOut();
  const lumo::Rectangle bounds = object.getBounds(nullptr);
  tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
}

// Returns the first label found in the message layer. An empty result can mean no message or one
// without text.
std::string CartFixture::message() const {
  for (const auto& child : Game::messageLayer->children())
    if (auto* label = dynamic_cast<CenteredLabelBox*>(child.get())) return label->text();
  return "";
}

void CartFixture::dismissMessage() {
  // Waits out the tap guard time before tapping. The tap goes to a fixed point, so it does not
  // depend on where the message is laid out.
  play(Game::kMessageTapGuardMs);
  tap(10, 10);
}

std::vector<std::string> CartFixture::newActions() {
  std::vector<std::string> actions;
  const auto& requests = http_.requests();
  // The mark moves past requests that are not posts too, so a GET followed by two posts gives two
  // actions, and a second call straight after gives none.
  for (; seenRequests_ < requests.size(); ++seenRequests_) {
    if (!requests[seenRequests_].isPost) continue;
    const json::value sent = lumo::json::parseOr(requests[seenRequests_].data, nullptr);
    actions.push_back(lumo::json::toText(lumo::json::member(sent, "action")));
  }
  return actions;
}

json::value CartFixture::lastOptions(const std::string& action) const {
  const auto& requests = http_.requests();
  // Searches from the newest request back, so a repeated action yields its latest options. Null
  // means either that no such post was made or that it carried no options.
  for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
    if (!request->isPost) continue;
    const json::value sent = lumo::json::parseOr(request->data, nullptr);
    if (lumo::json::toText(lumo::json::member(sent, "action")) != action) continue;
    const json::value* options = lumo::json::member(sent, "options");
    return options != nullptr ? *options : json::value(nullptr);
  }
  return nullptr;
}

std::optional<lumo::net::HttpTransport::RequestId> CartFixture::oldestPost() const {
  for (const auto& request : http_.pending())
    if (request.isPost) return request.id;
  // ADD_FAILURE marks the test as failed but does not stop it, so the callers check for the empty
  // result and then answer nothing.
  ADD_FAILURE() << "no post is waiting for an answer";
  return std::nullopt;
}

void CartFixture::answerPost(const std::string& answer) {
  if (const auto post = oldestPost()) http_.answer(*post, answer);
  play();
}

void CartFixture::answerAction(const std::string& action, const std::string& answer) {
  // The wanted post may be sent only after some delay, so up to ten rounds are tried with
  // play(1000) between them before the test is failed.
  for (int turn = 0; turn < 10; ++turn) {
    for (const auto& request : http_.pending()) {
      const json::value sent = lumo::json::parseOr(request.data, nullptr);
      if (!request.isPost || lumo::json::toText(lumo::json::member(sent, "action")) != action) continue;
      http_.answer(request.id, answer);
      play();
      // Leaves at once, because answering changes the list of waiting requests that the loop is
      // walking through.
      return;
    }
    play(1000);
  }
  ADD_FAILURE() << "no " << action << " request was sent";
}

void CartFixture::losePost(lumo::net::Outcome outcome) {
  if (const auto post = oldestPost()) http_.fail(*post, outcome);
  play();
}

json::value CartFixture::storedSettings() const {
  // Lets waiting writes land first, so the file shows the latest store call. A missing file is
  // read as empty text, which is no JSON and so gives a null root.
  Game::flushSettings();
  const json::value root = lumo::json::parseOr(lumo::fileio::readFile(storage_ / "prefs.conf").value_or(""), nullptr);
  const json::value* data = lumo::json::member(root, "data");
  return data != nullptr ? *data : json::value(nullptr);
}
