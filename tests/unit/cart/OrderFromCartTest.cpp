// Placing the order from the cart page, the answers that rebuild the page, and what
// the shopper sees when an answer is refused, lost or unreadable.
#include "platform/controls/Label.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Button.hpp"
#include "platform/json/Json.hpp"
#include "src/screens/CartLine.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/MyCartPage.hpp"
#include "src/screens/StripButton.hpp"
#include "tests/unit/cart/CartFixture.hpp"

#include <gmock/gmock.h>

#include <functional>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace json = boost::json;

namespace {

// Places orders from the cart page and feeds back the shop's answers to see what happens to the
// page, the stored cart and the message. openCartAndOrder() brings a test to the point where the
// order is posted and the progress indicator covers the screen; answerPost() or losePost() then
// ends the wait. Accepted orders empty the cart, while refused, lost or unreadable ones must leave
// it as it was and let the shopper press again. The tests at the end check how answers about
// carriers, carts and addresses rebuild a page already on show.
class OrderFromCartTest : public CartFixture {
 protected:
  void openCartAndOrder() {
    startApp();
    openCart();
    ASSERT_NE(cartPage(), nullptr);
    // A tap through the stage, not a direct press, so anything lying over the strip would catch it
    // as it does for a shopper.
    tapOn(*cartPage()->placeOrderButton());
    // Reading the actions here also uses them up, so a test's next newActions() starts after this
    // order. A failed assertion leaves only this helper, not the test that called it.
    ASSERT_THAT(newActions(), ElementsAre("reqPlaceOrder"));
  }
  json::value storedCart() const {
    const json::value file = storedSettings();
    const json::value* cart = lumo::json::member(file, "currCart");
    // The text "absent" keeps a record without the key apart from one whose cart is null, which is
    // what an accepted order has to leave behind.
    return cart != nullptr ? *cart : json::value("absent");
  }
};

double number(const json::value& options, const char* name) { return lumo::json::toNumber(lumo::json::member(options, name)); }

TEST_F(OrderFromCartTest, TheOrderCarriesThePagesTotalsAndLines) {
  openCartAndOrder();
  const json::value options = lastOptions("reqPlaceOrder");
  EXPECT_EQ(number(options, "total_products"), 2500);
  EXPECT_EQ(number(options, "total_products_wt"), 3175);
  EXPECT_EQ(number(options, "total_paid"), 3175 + 990);
  // The delivery price is added unchanged to both sums: 3175 + 990 = 4165 with tax and 2500 + 990
  // = 3490 without.
  EXPECT_EQ(number(options, "total_paid_tax_excl"), 2500 + 990);
  EXPECT_EQ(number(options, "id_carrier"), 12);
  EXPECT_EQ(lumo::json::toText(lumo::json::member(options, "order_module")), "cashondelivery");
  EXPECT_EQ(lumo::json::toText(lumo::json::member(options, "id_address_deliv")), "31");
  EXPECT_EQ(lumo::json::toText(lumo::json::member(options, "id_cart")), "77");
  const json::value* products = lumo::json::member(options, "products");
  ASSERT_TRUE(products != nullptr && products->is_array());
  ASSERT_EQ(products->as_array().size(), 2u);
  // The ordered rows carry the gross price of one piece, 1270 for net 1000, not the row's total
  // for two.
  EXPECT_EQ(number(products->as_array()[0], "unit_price_tax_incl"), 1270);
  EXPECT_EQ(Game::progressLayer->numChildren(), 2) << "the indicator blocks the screen meanwhile";
}

TEST_F(OrderFromCartTest, ASecondPressBeforeTheAnswerSendsNoSecondOrder) {
  openCartAndOrder();
  // These must be taps on the stage: press() sends the event straight to the strip and would pass
  // by the backdrop that is being tested.
  tapOn(*cartPage()->placeOrderButton());
  tapOn(*cartPage()->placeOrderButton());
  EXPECT_THAT(newActions(), IsEmpty()) << "the indicator's backdrop takes the presses";
}

TEST_F(OrderFromCartTest, AnAcceptedOrderEmptiesTheCartAndShowsTheCategories) {
  openCartAndOrder();
  // Counts as placed because ok is true, valid is "1" and the order has an id.
  answerPost(R"({"reqPlaceOrder":{"ok":true,"answer":{"order":{"valid":"1","id":"4","id_cart":"77"}}},
                 "reqOrders":[{"id":"4","id_cart":"77"}]})");
  EXPECT_EQ(message(), "CartSendOk");
  EXPECT_EQ(Game::progressLayer->numChildren(), 0);
  EXPECT_NE(categoryScreen(), nullptr);
  EXPECT_TRUE(storedCart().is_null());
  EXPECT_EQ(lumo::json::toText(lumo::json::member(storedSettings(), "currCartId")), "");
  // The cart id is cleared in the running app as well as in storage, so the finished cart 77 is
  // not used again.
  EXPECT_EQ(Game::currCartId, "");

  dismissMessage();
  // Opening the cart again shows that the emptied cart is treated like one that was never filled.
  openCart();
  EXPECT_EQ(message(), "Your cart is empty.");
}

TEST_F(OrderFromCartTest, ARefusedOrderChangesNothing) {
  openCartAndOrder();
  // Taken while the order is still waiting, so the comparison after the answer covers the whole
  // stored cart and not just its number of rows.
  const json::value cartBefore = storedCart();
  answerPost(R"({"reqPlaceOrder":{"ok":false,"answer":{"order":{"valid":"0"},"error":"the cart was ordered already"}}})");
  EXPECT_EQ(message(), "There was an error processing. Please contact us.");
  EXPECT_EQ(Game::progressLayer->numChildren(), 0);
  ASSERT_NE(cartPage(), nullptr) << "the cart page stays";
  EXPECT_EQ(lines().size(), 2u);
  EXPECT_EQ(storedCart(), cartBefore);

  dismissMessage();
  tapOn(*cartPage()->placeOrderButton());
  EXPECT_THAT(newActions(), ElementsAre("reqPlaceOrder")) << "the shopper can press again";
}

// Every answer that names no placed order leaves the cart and says so.
struct RefusalCase {
  const char* name;
  const char* answer;
};

class RefusedOrderTest : public OrderFromCartTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedOrderTest, KeepsTheCartAndTellsTheShopper) {
  openCartAndOrder();
  const json::value cartBefore = storedCart();
  answerPost(GetParam().answer);
  EXPECT_EQ(message(), "There was an error processing. Please contact us.");
  EXPECT_EQ(Game::progressLayer->numChildren(), 0);
  ASSERT_NE(cartPage(), nullptr);
  EXPECT_EQ(storedCart(), cartBefore);
  EXPECT_EQ(lines().size(), 2u);
}

// Each case fails on a single point and is otherwise a good answer: ok is false, valid is "0", the
// id is absent, or the id is empty. An order therefore counts as placed only when all of these are
// right.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOrderTest,
    testing::Values(RefusalCase{"NotOk", R"({"reqPlaceOrder":{"ok":false,"answer":{"order":{"valid":"1","id":"4"}}}})"},
                    RefusalCase{"NotValid", R"({"reqPlaceOrder":{"ok":true,"answer":{"order":{"valid":"0","id":"4"}}}})"},
                    RefusalCase{"OkWithoutOrderId", R"({"reqPlaceOrder":{"ok":true,"answer":{"order":{"valid":"1"}}}})"},
                    RefusalCase{"OkWithEmptyOrderId",
                                R"({"reqPlaceOrder":{"ok":true,"answer":{"order":{"valid":"1","id":""}}}})"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// What keeps an order from being sent is told, and nothing is sent.
struct UnsentCase {
  const char* name;
  std::function<void(json::object&)> change;  // of the stored record
  const char* message;
};

class UnsentOrderTest : public OrderFromCartTest, public testing::WithParamInterface<UnsentCase> {};

TEST_P(UnsentOrderTest, TellsWhyAndSendsNothing) {
  // The change has to come before startApp(), which starts the app on stored_.
  GetParam().change(stored_);
  startApp();
  openCart();
  ASSERT_NE(cartPage(), nullptr);
  tapOn(*cartPage()->placeOrderButton());
  EXPECT_THAT(newActions(), IsEmpty());
  EXPECT_EQ(message(), GetParam().message);
  EXPECT_EQ(Game::progressLayer->numChildren(), 0);
}

// All four choices are still made in these cases, so the strip offers the order and the tap gets
// as far as the checks of price and quantity. Problems with the delivery price and with a row each
// have a message of their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnsentOrderTest,
    testing::Values(
        UnsentCase{"NoDeliveryPrice", [](json::object& s) { s["deliveries"] = json::object{}; }, Game::kNoDeliveryPrice},
        UnsentCase{"DeliveryPriceNotANumber",
                   [](json::object& s) { s["deliveries"] = json::object{{"12", {{"price", "ask us"}}}}; },
                   Game::kNoDeliveryPrice},
        UnsentCase{"QuantityZero",
                   [](json::object& s) {
                     // Both rows are written out because the whole list is replaced; the first
                     // stays orderable and the second has quantity 0, so one bad row is enough to
                     // hold back the order.
                     s["currCart"].as_object()["associations"].as_object()["cart_rows"] = json::object{
                         {"cart_row", json::array{{{"id_product", "10"}, {"id_product_attribute", "101"}, {"quantity", "2"}},
                                                  {{"id_product", "11"}, {"id_product_attribute", "111"}, {"quantity", "0"}}}}};
                   },
                   Game::kRemoveUnorderable},
        UnsentCase{"PriceNotANumber",
                   [](json::object& s) { s["products"].as_object()["11"].as_object()["my_price"] = "on request"; },
                   Game::kRemoveUnorderable}),
    [](const testing::TestParamInfo<UnsentCase>& info) { return std::string(info.param.name); });

// A lost request and an answer that is not the order's both end the wait with a message.
struct UnansweredCase {
  const char* name;
  // When true, the request ends with a network error and the answer text is not used.
  bool lost;
  const char* answer;
};

class UnansweredOrderTest : public OrderFromCartTest, public testing::WithParamInterface<UnansweredCase> {};

TEST_P(UnansweredOrderTest, NothingBlocksTheScreenAndTheShopperIsTold) {
  openCartAndOrder();
  if (GetParam().lost) {
    losePost(lumo::net::Outcome::NetworkError);
  } else {
    answerPost(GetParam().answer);
  }
  EXPECT_EQ(Game::progressLayer->numChildren(), 0);
  // A different message from that of a refusal: here the shop has not said anything about the
  // order.
  EXPECT_EQ(message(), Game::kNoAnswerMessage);
  ASSERT_NE(cartPage(), nullptr);
  EXPECT_EQ(lines().size(), 2u) << "the cart is as it was";
  dismissMessage();
  tapOn(*cartPage()->placeOrderButton());
  EXPECT_THAT(newActions(), ElementsAre("reqPlaceOrder")) << "the page takes presses again";
}

// The last case is well-formed JSON without a reqPlaceOrder member, so being able to parse the
// answer is not enough to end the wait quietly.
INSTANTIATE_TEST_SUITE_P(Cases, UnansweredOrderTest,
                         testing::Values(UnansweredCase{"Lost", true, ""},
                                         UnansweredCase{"NotJson", false, "<html>Bad gateway</html>"},
                                         UnansweredCase{"WithoutTheOrdersMember", false, R"({"now":"1"})"}),
                         [](const testing::TestParamInfo<UnansweredCase>& info) { return std::string(info.param.name); });

TEST_F(OrderFromCartTest, TheShopConstantsAreAskedForOnlyWhileNoCountriesAreStored) {
  startApp();
  openCart();
  EXPECT_THAT(newActions(), IsEmpty());
  // Leaves the cart page first, so the next openCart() shows it afresh and looks for the countries
  // again.
  Game::showlastProd();
  Game::settings.as_object().erase("countries");
  openCart();
  EXPECT_THAT(newActions(), ElementsAre("reqConstantsAndVariables"));
  EXPECT_TRUE(lastOptions("reqConstantsAndVariables").is_null()) << "sent without options";
}

TEST_F(OrderFromCartTest, TheCarriersAskedForByThePageShowOnItWhenTheyArrive) {
  // Missing countries are what trigger the request; without carriers and deliveries the page
  // starts with an empty carrier row.
  stored_.erase("countries");
  stored_.erase("carriers");
  stored_.erase("deliveries");
  startApp();
  openCart();
  EXPECT_THAT(newActions(), ElementsAre("reqConstantsAndVariables"));
  EXPECT_THAT(stripNames(cartPage()->_seldev), IsEmpty());
  EXPECT_EQ(cartPage()->placeOrderButton()->name(), "plsSelDel");
  // Both carriers arrive but only 12 has a price. Both still get a strip, and the first becomes
  // the default, which completes the four choices.
  answerPost(R"({"loadCountries":{"country":[{"id":"143"}]},
                 "reqCarriers":{"carrier":[{"id":"12","name":"Courier"},{"id":"13","name":"Post"}]},
                 "reqDeliveries":{"deliveries":{"delivery":[{"id_carrier":"12","price":"990","name":"Courier"}]}}})");
  EXPECT_THAT(stripNames(cartPage()->_seldev), ElementsAre("seldev&12", "seldev&13"));
  EXPECT_THAT(marked(cartPage()->_seldev), ElementsAre("seldev&12"));
  EXPECT_EQ(cartPage()->placeOrderButton()->name(), "PlaceOrder");
}

TEST_F(OrderFromCartTest, ARowOfAProductGoneFromTheCatalogueShowsAndIsNeverOrdered) {
  setStoredRows({cartRow("10", "101", "2"), cartRow("404", "999", "1")});
  startApp();
  openCart();
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[1]->_pname->text(), CartLine::kMissingProduct);
  EXPECT_EQ(lines()[1]->_price->text(), "");
  EXPECT_EQ(lines()[1]->_qty->text(), "1");
  EXPECT_TRUE(lines()[1]->_bgbutton->touchable()) << "the line still opens, so the row can be removed";
  EXPECT_DOUBLE_EQ(cartPage()->netTotal(), 2000);
  // Only the dresses count: net 2000 is 2540 gross, and 990 for delivery makes 3530.
  EXPECT_EQ(cartPage()->placeOrderButton()->text(), "PlaceOrder 3530 Ft");

  tapOn(*cartPage()->placeOrderButton());
  EXPECT_THAT(newActions(), IsEmpty()) << "no order names a product without a price";
  EXPECT_EQ(message(), Game::kRemoveMissingProducts);
}

TEST_F(OrderFromCartTest, ANewlyStoredCartRebuildsTheShownPage) {
  startApp();
  openCart();
  // Handed straight to the function that takes in answers, with no request before it, so the page
  // must follow the stored cart and not a press of its own.
  Game::aa_loaded(lumo::json::parseOr(R"({"reqCarts":{"answer":{"carts":{"cart":
      {"id":"78","associations":{"cart_rows":{"cart_row":{"id_product":"11","id_product_attribute":"111","quantity":"3"}}}}}}}})"));
  play();
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0]->_qty->text(), "3");
  // Three shirts at net 500 are 1500, or 1905 gross, and 990 for delivery makes 2895.
  EXPECT_EQ(cartPage()->placeOrderButton()->text(), "PlaceOrder 2895 Ft");
}

TEST_F(OrderFromCartTest, TheAnswerToANewAddressShowsItAsAStrip) {
  startApp();
  openCart();
  // Called directly, without the address dialog, so only the handling of the answer is tested.
  Game::reqAddNewAddress({{"alias", "Cottage"}});
  answerPost(R"({"reqAddNewAddress":{"ok":true,"answer":{"address":{"id":"33","alias":"Cottage"}}}})");
  // Address 33 joins after the existing ones, and the strip for a new address stays last.
  EXPECT_THAT(stripNames(cartPage()->_invaddresses), ElementsAre("selinvAddr&31", "selinvAddr&32", "selinvAddr&33", "newinvAddr"));
  EXPECT_EQ(Game::progressLayer->numChildren(), 0);
  EXPECT_EQ(message(), "");
}

}  // namespace
