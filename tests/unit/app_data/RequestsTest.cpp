/*
 * Checks the bodies that Game's request functions post, and the cart, price, address and language
 * helpers beside them. A test puts a record into Game::settings, calls a function and reads the
 * newest body back from the test transport, or the page calls from Game::screenCalls. Only one
 * request is out at a time, so a test that sends another first empties the queue with drainQueue;
 * otherwise the newest body would still be the earlier one. OrderTest adds a complete, orderable
 * cart, which its failing cases then spoil one point at a time.
 */
#include "AppFixture.hpp"

#include <gmock/gmock.h>

#include <cmath>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

namespace json = boost::json;

// Spliced as raw text into larger JSON strings, so it must stay a complete record. The first name
// is there to show that requests take only the id and the key from the customer.
constexpr const char* customer = R"({"id_customer":"5","secure_key":"s3cr3t","firstname":"Anna"})";

class RequestsTest : public AppFixture {
 protected:
  // Gives a copy, since the parsed request it points into ends with this function. Without options
  // it gives the text "<absent>", which differs from any expected record and so fails the
  // comparison instead of following a null pointer.
  json::value lastOptions() const {
    json::value request = lastPosted();
    const json::value* options = lumo::json::member(request, "options");
    return options != nullptr ? *options : json::value("<absent>");
  }
  // Member names of the last request's options in the order they were written.
  std::vector<std::string> lastOptionNames() const {
    // Order needs its own check because boost::json compares objects without regard to it. The
    // options are held in a named value, as a loop over the members of a temporary would run on
    // after the temporary is gone. They must be a record here.
    std::vector<std::string> names;
    const json::value options = lastOptions();
    for (const auto& member : options.as_object()) names.emplace_back(member.key());
    return names;
  }
};

TEST_F(RequestsTest, TheEnvelopeCarriesLanguageActionAndOptions) {
  Game::lang = "hu";
  // Compared as text, so the order of the members counts too. A request without options leaves the
  // member out altogether instead of sending it empty or null.
  Game::reqConstantsAndVariables();
  EXPECT_EQ(transport_.requests().back().data, R"({"lang":"hu","action":"reqConstantsAndVariables"})");
  Game::reqProdStock("8");
  drainQueue();
  EXPECT_EQ(transport_.requests().back().data, R"({"lang":"hu","action":"reqProdStock","options":{"id":"8"}})");
}

// Each marker has its own source: lastpovUpdate for the first load, lastProdUpdate for the product
// update. A missing, empty or null marker is sent as the number 0. The customer's id and key and a
// stored lastCatMod go with the first load only.
TEST_F(RequestsTest, CatalogueRequestsSendTheirLastUpdateMarkersAndTheCustomer) {
  struct Case {
    const char* settings;
    const char* firstLoad;
    const char* products;
  } cases[] = {
      {"{}", R"({"lastupdate":0})", R"({"lastupdate":0})"},
      {R"({"lastpovUpdate":"","lastProdUpdate":null})", R"({"lastupdate":0})", R"({"lastupdate":0})"},
      {R"({"lastpovUpdate":"t1","lastProdUpdate":"t2","customer":{"id_customer":"5","secure_key":"k"}})",
       R"({"lastupdate":"t1","id_customer":"5","secure_key":"k"})", R"({"lastupdate":"t2"})"},
      {R"({"customer":null})", R"({"lastupdate":0})", R"({"lastupdate":0})"},
      {R"({"lastpovUpdate":"t1","lastCatMod":"2024-05-01"})", R"({"lastupdate":"t1","lastCatMod":"2024-05-01"})",
       R"({"lastupdate":0})"},
  };
  for (const Case& c : cases) {
    Game::settings = json::parse(c.settings);
    Game::reqFirstLoad();
    EXPECT_EQ(lastOptions(), json::parse(c.firstLoad)) << c.settings;
    drainQueue();
    Game::startLoading();
    drainQueue();
    std::vector<json::value> all = posted();
    // With no categories stored, startLoading queues one more request behind the product update,
    // so the update is the last but one; with categories it is the last. The check of the action
    // below guards this choice of index.
    const json::value& productRequest = all[all.size() - (lumo::json::member(Game::settings, "categories") ? 1 : 2)];
    EXPECT_EQ(lumo::json::toText(lumo::json::member(productRequest, "action")), "reqProductsUpdate");
    EXPECT_EQ(*lumo::json::member(productRequest, "options"), json::parse(c.products)) << c.settings;
  }
}

// The first load and a product update may carry the whole catalogue and ask for the
// larger answer limit; a refusal for size is told once a run, however often it recurs,
// and on a very first start the home screen takes the splash's place under the message.
TEST_F(RequestsTest, CatalogueRequestsTakeTheLargeLimitAndATooLargeAnswerIsToldOnce) {
  Game::reqFirstLoad();
  Game::reqProductsUpdate();
  Game::reqConstantsAndVariables();
  // Answered (an empty record would count as no answer and show the home screen now).
  while (!Game::readfromnet.empty()) {
    // The queue moves only with the clock: each round answers what is out, then gives the next
    // request its one-second turn.
    if (transport_.inFlight() > 0) answerOldest(R"({"now":"1"})");
    loop_.advance(1000);
  }
  std::vector<std::pair<std::string, bool>> sent;
  for (const auto& request : transport_.requests())
    sent.emplace_back(lumo::json::toText(lumo::json::member(lumo::json::parseOr(request.data, nullptr), "action")),
                      request.large);
  EXPECT_THAT(sent, ElementsAre(std::pair<std::string, bool>{"reqFirstLoad", true},
                                std::pair<std::string, bool>{"reqProductsUpdate", true},
                                std::pair<std::string, bool>{"reqConstantsAndVariables", false}));

  // Four failures follow, three of them refused for size, yet exactly two page calls may be
  // recorded. Clearing first keeps calls from the answered requests out of that list.
  Game::screenCalls.clear();
  for (int attempt = 0; attempt < 3; ++attempt) {
    Game::reqProductsUpdate();
    // The trailing true marks the answer as refused for size. The failure after the loop comes
    // without it, and since no indicator was up for that request, it adds no message.
    transport_.respondOldest({lumo::net::Outcome::IoError, {}, 200, "answer larger than 1 bytes refused", true});
    pump();
  }
  Game::reqConstantsAndVariables();
  transport_.respondOldest({lumo::net::Outcome::IoError, {}, 0, "no answer"});
  pump();
  EXPECT_THAT(Game::screenCalls, ElementsAre("showCategoriesList()",
                                             std::string("addMessage(") + Game::kAnswerTooLargeMessage + ")"));
}

TEST_F(RequestsTest, CustomerRequestsCarryTheirRecords) {
  // The space before the address and the one after the password must arrive as typed: the record
  // is sent on without trimming.
  Game::reqLogin(json::parse(R"({"email":" a@b.hu","passw":"pw "})").as_object());
  EXPECT_EQ(lastOptions(), json::parse(R"({"email":" a@b.hu","passw":"pw "})"));
  drainQueue();
  Game::createNewCustomer(json::parse(R"({"passwd":"12345678","email":"a@b.hu","id_lang":"2"})").as_object());
  EXPECT_EQ(lastOptions(), json::parse(R"({"passwd":"12345678","email":"a@b.hu","id_lang":"2"})"));
  drainQueue();
  // The pages that send them wait for the answers under the indicator.
  EXPECT_THAT(Game::screenCalls, ElementsAre("showProgressInd()", "showProgressInd()"));
}

// Without a stored customer the refresh sends nothing at all. With one, only the id and the key go
// out; the first name stays behind.
TEST_F(RequestsTest, TheForegroundRefreshAsksForAStoredCustomerOnly) {
  Game::refresh();
  EXPECT_TRUE(transport_.requests().empty());
  Game::settings = json::parse(std::string(R"({"customer":)") + customer + "}");
  Game::refresh();
  ASSERT_EQ(transport_.requests().size(), 1u);
  EXPECT_EQ(lastPosted(), json::parse(R"({"lang":"en","action":"reqUserUpdate",
                                          "options":{"id_customer":"5","secure_key":"s3cr3t"}})"));
}

// The placeholder row with product "0" is dropped, and the real row goes out whole, even with a
// member such as "extra". The choice becomes a row of its own although product "8" is already
// there, because its attribute is "12" and not "11". The two address ids differ, so that mixing up
// invoice and delivery would show.
TEST_F(RequestsTest, AddToCartSendsEveryRowPlusTheNewOne) {
  Game::settings = json::parse(std::string(R"({"customer":)") + customer + R"(,
      "currCartId":"9","selDeliv":"12","selInvAddr":"3","selDelivAddr":"4",
      "currCart":{"id":"9","associations":{"cart_rows":{"cart_row":[
          {"id_product":"0","id_product_attribute":"0","quantity":"1"},
          {"id_product":"8","id_product_attribute":"11","quantity":"2","extra":"kept"}]}}}})");
  // Only id, ipa and qty find their way into the new row, as id_product, id_product_attribute and
  // quantity; the name is not sent. The quantity stays a number beside the text quantities of
  // stored rows.
  json::object choice = json::parse(R"({"id":"8","ipa":"12","qty":1,"name":{}})").as_object();
  Game::reqAddToCart(&choice);
  EXPECT_EQ(lastOptions(), json::parse(R"({"id_cart":"9","products":[
      {"id_product":"8","id_product_attribute":"11","quantity":"2","extra":"kept"},
      {"id_product":"8","id_product_attribute":"12","quantity":1}],
      "id_customer":"5","secure_key":"s3cr3t","id_lang":7,"id_currency":4,
      "id_carrier":"12","id_address_inv":"3","id_address_deliv":"4"})"));
  EXPECT_THAT(lastOptionNames(), ElementsAre("id_cart", "products", "id_customer", "secure_key", "id_lang",
                                             "id_currency", "id_carrier", "id_address_inv", "id_address_deliv"));
  EXPECT_THAT(Game::screenCalls, ElementsAre("showProgressInd()"));
}

// No customer is stored, so the choice is not sent and no indicator goes up; the account page is
// the only page call.
TEST_F(RequestsTest, AddToCartWhileSignedOutOpensTheAccountPage) {
  json::object choice = json::parse(R"({"id":"8","ipa":"11","qty":1})").as_object();
  Game::reqAddToCart(&choice);
  EXPECT_TRUE(transport_.requests().empty());
  EXPECT_THAT(Game::screenCalls, ElementsAre("showMyAccount()"));
}

// Null and an empty list mean different things: null when the cart has no cart_rows record
// (missing, or an empty text), an empty list when the record is there but holds no real row. A
// lone row may stand as a record instead of a list, and a placeholder's id may be the text "0" or
// the number 0.
TEST_F(RequestsTest, CartItemsAreTheInMemoryRowsWithoutPlaceholders) {
  struct Case {
    const char* cart;
    const char* items;  // nullptr: nothing
  } cases[] = {
      {"null", nullptr},
      {"{}", nullptr},
      {R"({"associations":{"cart_rows":""}})", nullptr},
      {R"({"associations":{"cart_rows":{}}})", "[]"},
      {R"({"associations":{"cart_rows":{"cart_row":""}}})", "[]"},
      {R"({"associations":{"cart_rows":{"cart_row":{"id_product":"0"}}}})", "[]"},
      {R"({"associations":{"cart_rows":{"cart_row":{"id_product":"8"}}}})", R"([{"id_product":"8"}])"},
      {R"({"associations":{"cart_rows":{"cart_row":[{"id_product":"0"},{"id_product":"8"},{"id_product":0}]}}})",
       R"([{"id_product":"8"}])"},
  };
  for (const Case& c : cases) {
    Game::settings = json::object{{"currCart", json::parse(c.cart)}};
    json::array* items = Game::getCartItems();
    if (c.items == nullptr) {
      EXPECT_EQ(items, nullptr) << c.cart;
      // The remaining checks follow the pointer, so a case that expects null has to stop here.
      continue;
    }
    ASSERT_NE(items, nullptr) << c.cart;
    EXPECT_EQ(json::value(*items), json::parse(c.items)) << c.cart;
  }
}

// The caller gets a list even for a lone row, but asking for it must not rewrite the cart into
// list form. Clearing that list does not remove the row either: the next call gives it again. Code
// that removes a lone row therefore has to change the cart itself.
TEST_F(RequestsTest, ASingleCartRowStaysARecordInTheInMemoryCart) {
  const json::value cart = json::parse(R"({"associations":{"cart_rows":{"cart_row":{"id_product":"8","quantity":"1"}}}})");
  Game::settings = json::object{{"currCart", cart}};
  json::array* items = Game::getCartItems();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(json::value(*items), json::parse(R"([{"id_product":"8","quantity":"1"}])"));
  EXPECT_EQ(Game::settings, (json::object{{"currCart", cart}})) << "the cart keeps its single-row shape";

  items->clear();  // taking the row out of the new list leaves the cart as it is
  EXPECT_EQ(json::value(*Game::getCartItems()), json::parse(R"([{"id_product":"8","quantity":"1"}])"));
}

TEST_F(RequestsTest, AnEditedRowIsWhatTheNextCartRequestSends) {
  Game::settings = json::parse(std::string(R"({"customer":)") + customer +
                               R"(,"currCart":{"associations":{"cart_rows":{"cart_row":{"id_product":"8","quantity":"1"}}}}})");
  // The cart holds its row as a record, so this list is not the cart's own. A change to a row in
  // it must still reach the next request, although clearing the list would not.
  json::array* items = Game::getCartItems();
  ASSERT_NE(items, nullptr);
  (*items)[0].as_object()["quantity"] = 3;
  // Without a choice no row is added, so the cart goes out as it stands, with the edited quantity
  // as the number 3.
  Game::reqAddToCart();
  // The pointer leads into the copy lastOptions returns, which lives only to the end of this
  // statement, so it cannot be kept for later checks.
  EXPECT_EQ(*lumo::json::member(lastOptions(), "products"), json::parse(R"([{"id_product":"8","quantity":3}])"));

  drainQueue();
  // Once the row is taken out of the cart, the list handed out earlier must not bring it back: the
  // request carries an empty list.
  lumo::json::walkMutable(Game::settings, {"currCart", "associations", "cart_rows"})->as_object().erase("cart_row");
  Game::reqAddToCart();
  EXPECT_EQ(*lumo::json::member(lastOptions(), "products"), json::array{});
}

class OrderTest : public RequestsTest {
 protected:
  // Replaces all settings with what an order needs: customer, both addresses, a carrier with a
  // price, and product "8" at 1000 net. The rows are pasted in as JSON, so a list and a lone
  // record both work; selPayment goes between quotes unescaped and must be plain text.
  void cartWith(const std::string& rows, const char* selPayment = "cashondelivery") {
    Game::settings = json::parse(std::string(R"({"customer":)") + customer + R"(,
        "currCartId":"9","selDeliv":"12","selInvAddr":"3","selDelivAddr":"4","selPayment":")" + selPayment + R"(",
        "address":[{"id":"3"},{"id":"4"}],
        "deliveries":{"12":{"price":"990","name":"Post"}},
        "products":{"8":{"id":"8","my_price":"1000.000000","reference":"R-8","name":{"language":["Dress","Ruha"]}}},
        "currCart":{"id":"9","associations":{"cart_rows":{"cart_row":)" + rows + "}}}}");
  }
};

TEST_F(OrderTest, TheOrderCarriesEveryTotal) {
  cartWith(R"([{"id_product":"8","id_product_attribute":"11","quantity":"2"},{"id_product":"0"}])");
  // The argument is the net total of the goods, here 2 x 1000. With 27 % tax that is 2540; the
  // delivery price of 990 is added untaxed, so the order comes to 2540 + 990 = 3530 with tax and
  // 2000 + 990 = 2990 without. The unit price with tax is 1270.
  Game::reqPlaceOrder(2000);
  // The J delimiter is needed because the label ends in a bracket followed by a quote, which would
  // close a plain raw string. The carrier goes out as the number 12 here, while a cart request
  // sends the stored text "12".
  EXPECT_EQ(lastOptions(), json::parse(R"J({
      "id_address_deliv":"4","id_address_inv":"3","id_cart":"9","id_currency":4,"id_lang":0,
      "id_carrier":12,"order_module":"cashondelivery","order_payment":"Cash on delivery (COD)",
      "total_paid":3530,"total_paid_real":3530,"total_products":2000,"total_products_wt":2540,
      "id_status":0,"total_discounts":0,"total_discounts_tax_incl":0,"total_discounts_tax_excl":0,
      "total_paid_tax_incl":3530,"total_paid_tax_excl":2990,
      "total_shipping":990,"total_shipping_tax_incl":990,"total_shipping_tax_excl":990,
      "products":[{"id_product":"8","id_product_attribute":"11","quantity":"2","name":"Dress","reference":"R-8",
                   "product_price":1000,"unit_price_tax_incl":1270,"unit_price_tax_excl":1000}],
      "id_customer":"5","secure_key":"s3cr3t"})J"));
  EXPECT_THAT(lastOptionNames(),
              ElementsAre("id_address_deliv", "id_address_inv", "id_cart", "id_currency", "id_lang", "id_customer",
                          "id_carrier", "order_module", "order_payment", "total_paid", "total_paid_real",
                          "total_products", "total_products_wt", "id_status", "total_discounts",
                          "total_discounts_tax_incl", "total_discounts_tax_excl", "total_paid_tax_incl",
                          "total_paid_tax_excl", "total_shipping", "total_shipping_tax_incl",
                          "total_shipping_tax_excl", "products", "secure_key"));
  EXPECT_THAT(Game::screenCalls, ElementsAre("showProgressInd()"));
}

TEST_F(OrderTest, PaymentLabelsComeFromTheFixedTable) {
  struct Case {
    const char* module;
    const char* label;
  } cases[] = {{"cashondelivery", "Cash on delivery (COD)"}, {"bankwire", "Elektronikus Bank"}, {"paypal", ""}, {"", ""}};
  // A module the table does not know gets an empty label, and the order is sent all the same. The
  // cart row is a lone record here, so this also covers orders from a cart in that form.
  for (const Case& c : cases) {
    EXPECT_EQ(Game::getPayment(c.module), c.label);
    cartWith(R"({"id_product":"8","quantity":"1"})", c.module);
    Game::reqPlaceOrder(1000);
    EXPECT_EQ(*lumo::json::member(lastOptions(), "order_payment"), json::value(c.label)) << c.module;
    drainQueue();
  }
}

// Each case starts from a complete order and spoils one thing. A cart without real rows is passed
// over silently; any other gap gives one message telling the shopper what to do. The indicator
// must not go up in either case, since no answer would come to take it down.
TEST_F(OrderTest, NothingIsSentWithoutCartLinesOrWhatTheOrderNeeds) {
  struct Case {
    const char* name;
    // Run inside the loop, not while the table is built, because each call replaces the shared
    // settings and only the last would otherwise count.
    std::function<void()> prepare;
    std::vector<std::string> calls;
  } cases[] = {
      {"no cart", [this] { cartWith("[]"); Game::settings.as_object()["currCart"] = nullptr; }, {}},
      {"empty cart", [this] { cartWith("[]"); Game::settings.as_object()["currCart"] = json::object{}; }, {}},
      {"placeholder rows only", [this] { cartWith(R"([{"id_product":"0"},{"id_product":"0"}])"); }, {}},
      {"no delivery price", [this] { cartWith(R"({"id_product":"8","quantity":"1"})"); Game::settings.as_object()["selDeliv"] = "99"; },
       {"addMessage(" + std::string(Game::kNoDeliveryPrice) + ")"}},
      {"delivery without a price", [this] {
         cartWith(R"({"id_product":"8","quantity":"1"})");
         Game::settings.as_object()["deliveries"] = json::parse(R"({"12":{"name":"Post"}})");
       }, {"addMessage(" + std::string(Game::kNoDeliveryPrice) + ")"}},
      {"delivery price not a number", [this] {
         // The price is present but cannot be read as a number, which must end like a missing one
         // instead of putting a meaningless total into the order.
         cartWith(R"({"id_product":"8","quantity":"1"})");
         Game::settings.as_object()["deliveries"] = json::parse(R"({"12":{"price":"free","name":"Post"}})");
       }, {"addMessage(" + std::string(Game::kNoDeliveryPrice) + ")"}},
      {"vanished delivery address", [this] { cartWith(R"({"id_product":"8","quantity":"1"})"); Game::settings.as_object()["selDelivAddr"] = "99"; },
       {"addMessage(" + std::string(Game::kChooseAddress) + ")"}},
      {"vanished invoice address", [this] { cartWith(R"({"id_product":"8","quantity":"1"})"); Game::settings.as_object()["selInvAddr"] = "99"; },
       {"addMessage(" + std::string(Game::kChooseAddress) + ")"}},
      {"quantity below 1", [this] { cartWith(R"({"id_product":"8","quantity":"0"})"); },
       {"addMessage(" + std::string(Game::kRemoveUnorderable) + ")"}},
      {"no quantity", [this] { cartWith(R"({"id_product":"8"})"); },
       {"addMessage(" + std::string(Game::kRemoveUnorderable) + ")"}},
      {"unknown product", [this] { cartWith(R"([{"id_product":"8","quantity":"1"},{"id_product":"77","quantity":"1"}])"); },
       {"addMessage(" + std::string(Game::kRemoveMissingProducts) + ")"}},
  };
  for (const Case& c : cases) {
    Game::screenCalls.clear();
    c.prepare();
    Game::reqPlaceOrder(1000);
    // Counts the requests of the whole test, so one sent by an early case also fails the cases
    // after it.
    EXPECT_TRUE(transport_.requests().empty()) << c.name;
    EXPECT_EQ(Game::screenCalls, c.calls) << c.name;
  }
}

TEST_F(RequestsTest, NewAddressesCarryTheSecureKeyAndShowTheIndicator) {
  Game::settings = json::parse(std::string(R"({"customer":)") + customer + "}");
  // The customer's id is already in the form's record; only the secure key is added from the
  // settings.
  Game::reqAddNewAddress(json::parse(R"({"id_customer":"5","id_country":143,"alias":"Home"})").as_object());
  EXPECT_EQ(lastOptions(), json::parse(R"({"id_customer":"5","id_country":143,"alias":"Home","secure_key":"s3cr3t"})"));
  EXPECT_THAT(Game::screenCalls, ElementsAre("showProgressInd()"));
}

// The cases fit one rule: 4 to 13 digits after an optional leading "+" or "00", with spaces,
// brackets and hyphens ignored. So "001234567890123" passes with 13 digits after its "00", the
// same number with one more digit fails, and a second "+" is refused.
TEST(AddressHelpers, PhoneNumbers) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"+36201234567", true},       {"+36 20 123 4567", true},   {"06 20 123 45 67", true},
      {"1234", true},               {"001234567890123", true},   {"00 1234567890123", true},
      {"123", false},               {"12345678901234", false},   {"+123", false},
      {"+36+201234567", false},     {"", false},                 {"phone", false},
      {"0012345678901234", false},  {"(06) 1-234-567", true},    {"+1234567890123", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Game::checkPhoneNumber(c.text), c.accepted) << c.text;
}

// Empty and null parts leave their separating space behind: the second line begins with one, and
// the third ends with one because address2 is null. An empty text in place of the record, or no
// record at all, gives an empty text.
TEST(AddressHelpers, AddressTextIsFourLines) {
  json::value address = json::parse(R"({"alias":"Home","company":"","firstname":"Anna","lastname":"Kiss",
      "address1":"Fő utca 1","address2":null,"postcode":"1011","city":"Budapest"})");
  EXPECT_EQ(Game::addressText(&address), "Home\n Anna Kiss\nFő utca 1 \n1011 Budapest");
  json::value nothing = "";
  EXPECT_EQ(Game::addressText(&nothing), "");
  EXPECT_EQ(Game::addressText(nullptr), "");
}

TEST_F(RequestsTest, PricesAndTax) {
  // The tax is 27 % and the result is rounded to a whole number: 7874 gives 9999.98 and so 10000,
  // while 10.5 gives 13.335 and so 13.
  struct Tax {
    double net, gross;
  } taxes[] = {{0, 0}, {10000, 12700}, {7874, 10000}, {1000, 1270}, {3000, 3810}, {21, 27}, {10.5, 13}};
  for (const Tax& t : taxes) EXPECT_EQ(Game::addTax(t.net), t.gross) << t.net;
  // NaN passes through and needs isnan, as it never equals anything, not even itself.
  EXPECT_TRUE(std::isnan(Game::addTax(NAN)));

  // An empty or null price counts as 0, but a product with no my_price member gives NaN, so a
  // caller can tell a free product from one without a price.
  Game::settings = json::parse(R"({"products":{"1":{"my_price":"10.500000"},"2":{"my_price":"0.000000"},
                                   "3":{"my_price":""},"4":{"my_price":null},"5":{}}})");
  EXPECT_EQ(Game::calcPrice("1"), 10.5);
  EXPECT_EQ(Game::calcPrice("2"), 0);
  EXPECT_EQ(Game::calcPrice("3"), 0);
  EXPECT_EQ(Game::calcPrice("4"), 0);
  EXPECT_TRUE(std::isnan(Game::calcPrice("5")));
  // Here 10.5 x 2 = 21 gives 26.67, rounded to 27. Taxing each piece first would give 13 + 13 =
  // 26.
  EXPECT_EQ(Game::addTax(Game::calcPrice("1") * 2), 27);  // taxed once, on the total
}

// The value at the end of the path must be truthy in the JavaScript sense: 0, an empty text and
// null are not, an empty list is. A list is entered by its index written as text, so "1" finds the
// second category. A missing member or a plain value on the way gives false, and an empty path
// gives true.
TEST_F(RequestsTest, SettingsHasWalksTruthyMembers) {
  Game::settings = json::parse(R"({"zero":0,"empty":"","products":{"1722":{"id":"1722"}},
      "categories":[null,{"id":"1"}],"currCart":null,"cart2":{},"cart3":{"associations":{"cart_rows":""}},
      "cart4":{"associations":{"cart_rows":{"cart_row":[]}}}})");
  struct Case {
    std::vector<std::string> path;
    bool has;
  } cases[] = {
      {{}, true},
      {{"products", "1722"}, true},
      {{"products", "1723"}, false},
      {{"categories", "1", "id"}, true},
      {{"categories", "0"}, false},
      {{"zero"}, false},
      {{"empty"}, false},
      {{"missing", "deeper", "still"}, false},
      {{"currCart", "associations", "cart_rows", "cart_row"}, false},
      {{"cart2", "associations", "cart_rows", "cart_row"}, false},
      {{"cart3", "associations", "cart_rows", "cart_row"}, false},
      {{"cart4", "associations", "cart_rows", "cart_row"}, true},
      {{"zero", "x"}, false},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& key : c.path) joined += key + "/";
    EXPECT_EQ(Game::settingsHas(c.path), c.has) << joined;
  }
}

// The argument is a number while the stored ids are texts, so the two have to be matched across
// types. An id that is not in the list gives 3, which lies past the end of these two entries; only
// a missing list gives 0.
TEST_F(RequestsTest, LanguagePositions) {
  EXPECT_EQ(Game::getLangArrayItem(2), 0);  // no language list stored
  Game::settings = json::parse(R"({"langs":[{"id":"2"},{"id":"7"}]})");
  EXPECT_EQ(Game::getLangArrayItem(2), 0);
  EXPECT_EQ(Game::getLangArrayItem(7), 1);
  EXPECT_EQ(Game::getLangArrayItem(9), 3);
}

// The position comes from finding Game::lang among the iso_code values of langs, and the same
// position is then read in the record's list. In the last case English stands first in langs, so
// "en" takes entry 0.
TEST_F(RequestsTest, PerLanguageTextsShowTheShownLanguagesEntryElseTheFirstText) {
  const char* shopLanguages = R"({"langs":[{"id":"1","iso_code":"hu"},{"id":"2","iso_code":"en"}]})";
  struct Case {
    const char* settings;
    const char* lang;
    const char* record;
    const char* shown;
  } cases[] = {
      {shopLanguages, "en", R"({"language":["Pulóver","Jumper"]})", "Jumper"},
      {shopLanguages, "hu", R"({"language":["Pulóver","Jumper"]})", "Pulóver"},
      {shopLanguages, "en", R"({"language":["Pulóver"]})", "Pulóver"},             // list shorter than the position
      {shopLanguages, "en", R"({"language":["Pulóver",false]})", "Pulóver"},       // no text there
      {shopLanguages, "hu", R"({"language":[null,"Jumper"]})", "Jumper"},          // first text of the list
      {shopLanguages, "en", R"({"language":"Pulóver"})", "Pulóver"},               // a list of one as its element
      {shopLanguages, "en", R"({"language":[null,false]})", ""},
      {shopLanguages, "en", R"({"other":["x"]})", ""},
      {R"({})", "en", R"({"language":["Pulóver","Jumper"]})", "Pulóver"},          // no language list stored
      {R"({"langs":[{"id":"2","iso_code":"en"},{"id":"1","iso_code":"hu"}]})", "en",
       R"({"language":["Jumper","Pulóver"]})", "Jumper"},                          // the shop's order decides
  };
  for (const Case& c : cases) {
    Game::settings = json::parse(c.settings);
    Game::lang = c.lang;
    const json::value record = json::parse(c.record);
    EXPECT_EQ(Game::shownText(&record), c.shown) << c.lang << " " << c.record;
  }
  EXPECT_EQ(Game::shownText(nullptr), "");
  // Game::lang is shared by the whole test program, and other tests compare bodies that carry
  // "lang":"en".
  Game::lang = "en";
}

}  // namespace
