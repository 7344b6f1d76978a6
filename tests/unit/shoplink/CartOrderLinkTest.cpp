// The cart, addresses, the shop's constants and the order, from the app's senders to the
// shop's tables and back into the settings record.
#include "ShopLink.hpp"

#include "platform/runtime/FileIO.hpp"
#include "src/Game.hpp"

#include <gmock/gmock.h>

namespace {

namespace json = boost::json;
using ::testing::Contains;
using ::testing::ElementsAre;

// The order test expects the accepted total to be the taxed net plus this price, so the pair must
// match the shop's carrier row for id 12.
constexpr const char* kCarrier = "12";
constexpr double kCarrierPrice = 1490;

// Drives the app's senders against a running shop and then compares three places that must agree:
// the app's memory, its settings record and the shop's tables. The constructor runs before every
// test body, so each test starts with a loaded catalogue, a signed-in customer and two
// combinations to put in a cart.
class CartOrderLinkTest : public ShopLink {
 protected:
  CartOrderLinkTest() {
    firstLoad();
    registerCustomer();
    picks_ = stockedCombinations(2);
  }

  // Read from the settings record and not from Game::currCartId, so that the tests can hold one
  // against the other. It is empty once an order has been accepted.
  std::string cartId() { return settingText({"currCartId"}); }
  // Counts lines, not pieces: two of one combination and one of another give 2, not 3. It looks up
  // the cart by the id the app stored, so it is meant for the time a cart is open.
  std::int64_t rowsInShopCart() { return shop_.scalar("SELECT COUNT(*) FROM cart_row WHERE id_cart = ?", cartId()); }
  // The stored cart's rows as a list, whichever form the shop sent.
  json::array storedRows() const {
    // setting() gives a null pointer for a path that is not there, which becomes an empty list. A
    // lone line may come as a bare object and is wrapped into a list of one, so callers can check
    // the size without caring about the form.
    const json::value* rows = setting({"currCart", "associations", "cart_rows", "cart_row"});
    if (rows == nullptr) return {};
    return rows->is_array() ? rows->as_array() : json::array{*rows};
  }
  // A cart of two lines, an address, the shop's constants and the four choices made.
  void readyToOrder() {
    // Leaves two cart lines and one address in the shop, counts that the secure key test relies
    // on. The constants are fetched before the choice is made, because the carriers and delivery
    // prices come with them.
    addToCart(picks_[0], 2);
    addToCart(picks_[1], 1);
    addAddress();
    fetchShopConstants();
    chooseForOrder(kCarrier, "cashondelivery");
  }

  // Product id first, combination id second, both as texts.
  std::vector<std::pair<std::string, std::string>> picks_;
};

TEST_F(CartOrderLinkTest, AddingStartsACartAndLaterAdditionsUpdateIt) {
  // ElementsAre compares the whole recorded list in order, so the calls left by loading and
  // registration in the constructor have to be dropped first.
  Game::screenCalls.clear();
  addToCart(picks_[0], 2);
  EXPECT_THAT(Game::screenCalls,
              ElementsAre("showProgressInd()", "hideProgressInd()", "showCart()", "removeOverlay()",
                          "refresh(mycart)"));
  ASSERT_FALSE(cartId().empty());
  // The cart id is kept in three places, and a sender or screen reading any one of them must see
  // the same cart.
  EXPECT_EQ(Game::currCartId, cartId());
  EXPECT_EQ(settingText({"currCart", "id"}), cartId());
  EXPECT_EQ(shop_.scalar("SELECT id_customer FROM cart WHERE id = ?", cartId()),
            std::stoll(settingText({"customer", "id_customer"})));
  json::array rows = storedRows();
  ASSERT_EQ(rows.size(), 1u);
  // The ids are compared as JSON strings, so an id stored as a number would fail here. The
  // quantity goes through toNumber instead, which checks its value and not its JSON type.
  EXPECT_EQ(rows[0].at("id_product"), json::value(picks_[0].first));
  EXPECT_EQ(rows[0].at("id_product_attribute"), json::value(picks_[0].second));
  EXPECT_EQ(lumo::json::toNumber(rows[0].at("quantity")), 2);
  expectStoredAsInMemory();

  const std::string firstCart = cartId();
  Game::screenCalls.clear();
  addToCart(picks_[1], 1);
  // A later addition names the open cart and sends the full list of lines, here 2, not just the
  // new one.
  EXPECT_EQ(lastPosted().at("options").at("id_cart"), json::value(firstCart));
  EXPECT_EQ(lastPosted().at("options").at("products").as_array().size(), 2u);
  EXPECT_THAT(Game::screenCalls,
              ElementsAre("showProgressInd()", "hideProgressInd()", "showCart()", "removeOverlay()",
                          "refresh(mycart)"));
  EXPECT_EQ(cartId(), firstCart);
  EXPECT_EQ(storedRows().size(), 2u);
  EXPECT_EQ(rowsInShopCart(), 2);
  expectStoredAsInMemory();

  // The selector removes a line from the in-memory rows and sends the rest.
  Game::getCartItems()->erase(Game::getCartItems()->begin());
  // The shop replaces the cart's lines with the ones sent and does not merge them: after the erase
  // one line goes out, and the count in cart_row falls from 2 to 1.
  Game::reqAddToCart();
  settle();
  EXPECT_EQ(rowsInShopCart(), 1);
  ASSERT_EQ(storedRows().size(), 1u);
  EXPECT_EQ(storedRows()[0].at("id_product"), json::value(picks_[1].first));
  // Three requests so far, all answered from the same cart row.
  EXPECT_EQ(shop_.scalar("SELECT COUNT(*) FROM cart"), 1);
}

TEST_F(CartOrderLinkTest, AProductTakenOffSaleIsRefusedAndTheCartStaysAsTheShopHasIt) {
  addToCart(picks_[0], 2);
  // Copied by value, because setting() points into the live record, which the next request may
  // change.
  const json::value cart = *setting({"currCart"});
  // Changed in the shop's table only, after the app loaded its catalogue. The app still takes the
  // product for one on sale, so the refusal has to come from the shop.
  shop_.db().prepare("UPDATE product SET active = 0 WHERE id = ?").bind(1, picks_[1].first).run();

  Game::screenCalls.clear();
  addToCart(picks_[1], 1);
  EXPECT_THAT(Game::screenCalls, ElementsAre("showProgressInd()", "hideProgressInd()", "refresh(mycart)"))
      << "the indicator comes down and the cart page is not opened";
  // The refused line must also be gone from the app's own record, not just be missing in the shop.
  EXPECT_EQ(*setting({"currCart"}), cart);
  EXPECT_EQ(rowsInShopCart(), 1);
  expectStoredAsInMemory();
}

TEST_F(CartOrderLinkTest, SigningInOnAFreshStartBringsTheOpenCartBack) {
  addToCart(picks_[0], 2);
  addToCart(picks_[1], 1);
  addAddress();
  const json::value cart = *setting({"currCart"});
  const std::string id = cartId();

  // A bare settings record stands for a new installation without customer or cart.
  // Game::currCartId is static and is cleared by hand, so the id checked below can only come from
  // the sign-in answer.
  lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
  Game::currCartId.clear();
  restart();
  signIn(kPassword);
  EXPECT_EQ(cartId(), id);
  EXPECT_EQ(Game::currCartId, id);
  EXPECT_EQ(*setting({"currCart"}), cart);
  // The address was added before the settings were wiped, so it too has to return with the
  // sign-in.
  EXPECT_EQ(setting({"address"})->as_array().size(), 1u);
  expectStoredAsInMemory();
}

TEST_F(CartOrderLinkTest, NewAddressesJoinTheListAndARefreshBringsTheSameList) {
  Game::screenCalls.clear();
  addAddress();
  EXPECT_THAT(Game::screenCalls,
              ElementsAre("showProgressInd()", "refresh(mycart)", "hideProgressInd()", "removeOverlay()"));
  ASSERT_EQ(setting({"address"})->as_array().size(), 1u);
  // A number in the path picks a position in a list; "0" is the first address.
  EXPECT_EQ(settingText({"address", "0", "city"}), "Budapest");
  EXPECT_EQ(settingText({"address", "0", "id"}),
            std::to_string(shop_.scalar("SELECT id FROM address WHERE city = 'Budapest'")));
  expectStoredAsInMemory();

  // The second call gives a second entry, both in the stored list and in the shop's table.
  addAddress();
  ASSERT_EQ(setting({"address"})->as_array().size(), 2u);
  const json::value added = *setting({"address"});

  Game::reqUserUpdate();
  settle();
  // The list built up one answer at a time must equal, in content and order, the list that a full
  // refresh sends.
  EXPECT_EQ(*setting({"address"}), added);
  EXPECT_EQ(shop_.scalar("SELECT COUNT(*) FROM address"), 2);
  expectStoredAsInMemory();
}

TEST_F(CartOrderLinkTest, ShopConstantsBringCountriesCarriersAndDeliveryPrices) {
  fetchShopConstants();
  // Object comparison ignores the order of members but not extra ones, so this also shows that the
  // request carries no options.
  EXPECT_EQ(lastPosted(), json::value({{"lang", "hu"}, {"action", "reqConstantsAndVariables"}}));

  EXPECT_EQ(static_cast<std::int64_t>(setting({"countries"})->as_array().size()),
            shop_.scalar("SELECT COUNT(*) FROM country WHERE active = 1"));
  EXPECT_EQ(static_cast<std::int64_t>(setting({"carriers", "carrier"})->as_array().size()),
            shop_.scalar("SELECT COUNT(*) FROM carrier WHERE active = 1"));
  auto carriers = shop_.db().prepare("SELECT id, name, price FROM carrier WHERE active = 1");
  std::size_t count = 0;
  while (carriers.step()) {
    ++count;
    const std::string id = std::to_string(carriers.integer(0));
    // Deliveries are keyed by carrier id, and the price stays the text of the shop's table, such
    // as "0.000000", not a number.
    EXPECT_EQ(*setting({"deliveries", id}), json::value({{"price", carriers.text(2)}, {"name", carriers.text(1)}}));
  }
  // The loop proves that no active carrier is missing; the equal count proves that there is no
  // entry beyond them.
  EXPECT_EQ(setting({"deliveries"})->as_object().size(), count);
  expectStoredAsInMemory();
}

TEST_F(CartOrderLinkTest, AnOrderIsAcceptedOnceAndTheSameOrderSentAgainIsRefused) {
  readyToOrder();
  const std::string orderedCart = cartId();
  // Taken before sending, since the accepted order sets currCart to null.
  const double net = cartNetTotal();
  ASSERT_GT(net, 0);

  Game::screenCalls.clear();
  // The second request waits in the queue and reaches the shop after the first was stored.
  Game::reqPlaceOrder(net);
  // Both requests are made before settle() lets any answer in, so they describe the same cart.
  Game::reqPlaceOrder(net);
  settle();

  // This is the second request. It still names the cart and both lines, although the first answer
  // has emptied the stored cart by now.
  const json::value sent = lastPosted().at("options");
  EXPECT_EQ(sent.at("id_cart"), json::value(orderedCart));
  // Only the goods are taxed here and the carrier's price is added as it is: a net of 1000 gives
  // addTax(1000) + 1490.
  EXPECT_EQ(lumo::json::toNumber(sent.at("total_paid")), Game::addTax(net) + kCarrierPrice);
  EXPECT_EQ(sent.at("products").as_array().size(), 2u);
  // The two indicators come first because both requests were made at once. The next five calls up
  // to refresh(mycart) belong to the accepted order, and the last three to the refused one, which
  // opens no page.
  EXPECT_THAT(Game::screenCalls,
              ElementsAre("showProgressInd()", "showProgressInd()", "hideProgressInd()", "removeOverlay()",
                          "addMessage(CartSendOk)", "showlastProd()", "refresh(mycart)", "hideProgressInd()",
                          "removeOverlay()",
                          "addMessage(There was an error processing. Please contact us.)"));

  // The cart stays in the record as a JSON null. A removed member would make setting() return a
  // null pointer, which must not be dereferenced.
  EXPECT_TRUE(setting({"currCart"})->is_null());
  EXPECT_EQ(cartId(), "");
  EXPECT_EQ(Game::currCartId, "");
  // The stored order is filed under the id of the cart it came from.
  EXPECT_NE(setting({"orders", orderedCart}), nullptr);
  EXPECT_EQ(settingText({"selDeliv"}), kCarrier) << "the choices stay for the next order";
  expectStoredAsInMemory();

  EXPECT_EQ(shop_.scalar("SELECT COUNT(*) FROM orders"), 1);
  auto order = shop_.db().prepare("SELECT id_cart, total_paid, module FROM orders");
  ASSERT_TRUE(order.step());
  EXPECT_EQ(std::to_string(order.integer(0)), orderedCart);
  // The total has been through the shop's table, so it is compared with the small tolerance of
  // EXPECT_DOUBLE_EQ, unlike the exact check of the sent value above.
  EXPECT_DOUBLE_EQ(order.real(1), Game::addTax(net) + kCarrierPrice);
  EXPECT_EQ(order.text(2), "cashondelivery");

  // The next addition starts a new cart.
  addToCart(picks_[0], 1);
  EXPECT_FALSE(cartId().empty());
  EXPECT_NE(cartId(), orderedCart);
}

TEST_F(CartOrderLinkTest, PickupWithoutChargeAndBankTransferAreAccepted) {
  addToCart(picks_[0], 1);
  addAddress();
  fetchShopConstants();
  // Stops the test early if the seed gives carrier 14 a price, because the totals below count on
  // zero shipping.
  ASSERT_EQ(settingText({"deliveries", "14", "price"}), "0.000000");
  chooseForOrder("14", "bankwire");
  const double net = cartNetTotal();

  Game::screenCalls.clear();
  Game::reqPlaceOrder(net);
  settle();
  EXPECT_EQ(lumo::json::toNumber(lastPosted().at("options").at("total_shipping")), 0);
  // The payment has two names: the module "bankwire" that was chosen and the readable one sent as
  // order_payment. The order row must keep both, each in its own column.
  EXPECT_EQ(lastPosted().at("options").at("order_payment"), json::value("Elektronikus Bank"));
  EXPECT_THAT(Game::screenCalls, Contains("addMessage(CartSendOk)"));
  auto order = shop_.db().prepare("SELECT id_carrier, module, payment, total_shipping, total_paid FROM orders");
  ASSERT_TRUE(order.step());
  EXPECT_EQ(order.integer(0), 14);
  EXPECT_EQ(order.text(1), "bankwire");
  EXPECT_EQ(order.text(2), "Elektronikus Bank");
  EXPECT_EQ(order.real(3), 0);
  // With shipping at 0 the total is the taxed net alone.
  EXPECT_DOUBLE_EQ(order.real(4), Game::addTax(net));
  expectStoredAsInMemory();
}

TEST_F(CartOrderLinkTest, AWrongSecureKeyChangesNothingAndTakesTheIndicatorDown) {
  readyToOrder();
  json::object forged = setting({"customer"})->as_object();
  // Only the key differs from the registered customer. The id and the other fields stay valid, so
  // the refusals below are due to the key.
  forged["secure_key"] = std::string(32, '0');
  Game::aa_readwriteSOL(json::object{{"customer", forged}});
  // Taken after the changed key is stored, so the key itself does not count as a difference later.
  const json::value before = storedRecord();
  const double net = cartNetTotal();

  Game::screenCalls.clear();
  addToCart(picks_[0], 3);
  addAddress();
  Game::reqPlaceOrder(net);
  settle();

  EXPECT_EQ(storedRecord(), before) << "nothing stored";
  // Two lines and one address are what readyToOrder() left; the attempt to add 3 more pieces and a
  // second address must not show.
  EXPECT_EQ(shop_.scalar("SELECT COUNT(*) FROM cart_row WHERE id_cart = ?", cartId()), 2);
  EXPECT_EQ(shop_.scalar("SELECT COUNT(*) FROM address"), 1);
  EXPECT_EQ(shop_.scalar("SELECT COUNT(*) FROM orders"), 0);
  // One group for each of the three requests. A refused cart only takes the indicator down, a
  // refused address runs the same calls as an accepted one, and only the refused order tells the
  // shopper.
  EXPECT_THAT(Game::screenCalls,
              ElementsAre("showProgressInd()", "hideProgressInd()",
                          "showProgressInd()", "refresh(mycart)", "hideProgressInd()", "removeOverlay()",
                          "showProgressInd()", "hideProgressInd()", "removeOverlay()",
                          "addMessage(There was an error processing. Please contact us.)"));
}

}  // namespace
