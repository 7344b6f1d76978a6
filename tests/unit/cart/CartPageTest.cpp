// The cart page: its lines, the four choices with their defaults and marks, the
// place-order strip, and when it is rebuilt.
#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/Button.hpp"
#include "platform/json/Json.hpp"
#include "src/screens/AddressEdit.hpp"
#include "src/screens/CartLine.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/MyCartPage.hpp"
#include "src/screens/StripButton.hpp"
#include "tests/unit/cart/CartFixture.hpp"

#include <gmock/gmock.h>

#include <optional>

using testing::ElementsAre;
using testing::IsEmpty;

namespace json = boost::json;

namespace {

// Checks the cart page built from the stored record: its lines and totals, the rows of strips for
// addresses, carriers and payment, and the strip that places the order. Most tests start the app,
// open the cart, press or tap strips and then compare the marks with two records, the live
// Game::settings and the one read back from storage. A press changes the live record at once, and
// the stored one follows at the next refresh. The parameterised tests further down need no running
// app: they fill Game::settings by hand and call the page's text functions directly.
class CartPageTest : public CartFixture {};

// Works on the live settings as well as on the record from storedSettings(), so a test can compare
// the same key in both.
std::string stored(const json::value& record, const char* key) { return lumo::json::toText(lumo::json::member(record, key)); }

TEST_F(CartPageTest, TwoLinesShowGrossUnitPricesAndTheButtonTheGrossTotal) {
  startApp();
  openCart();
  ASSERT_NE(cartPage(), nullptr) << "the bottom bar's cart button shows the cart page in the content area";
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[0]->_pname->text(), "Dress");
  // A line shows the price of one piece: net 1000 becomes 1270 gross, although the row holds two
  // pieces.
  EXPECT_EQ(lines()[0]->_price->text(), "1270 Ft");
  EXPECT_EQ(lines()[0]->_qty->text(), "2");
  EXPECT_EQ(lines()[0]->_pov->text(), "Red, M");
  EXPECT_EQ(lines()[1]->_pname->text(), "Shirt");
  EXPECT_EQ(lines()[1]->_price->text(), "635 Ft");
  EXPECT_EQ(lines()[1]->_qty->text(), "1");
  EXPECT_EQ(lines()[1]->_pov->text(), "L, Blue");
  EXPECT_FALSE(lines()[0]->_delprod->visible());

  // Net sum of the rows: 1000 x 2 + 500 x 1 = 2500, which is 3175 gross.
  EXPECT_DOUBLE_EQ(cartPage()->netTotal(), 2500);
  ASSERT_NE(cartPage()->placeOrderButton(), nullptr);
  // The first carrier is the default: its 990 come on top of the products' 3175.
  EXPECT_EQ(cartPage()->placeOrderButton()->text(), "PlaceOrder 4165 Ft");
  EXPECT_EQ(cartPage()->placeOrderButton()->name(), "PlaceOrder");
  EXPECT_EQ(cartPage()->totals()->text(), "ProductsTotal 3175 Ft\nDeliveryPrice 990 Ft\nSumToPay 4165 Ft");
  EXPECT_TRUE(cartPage()->contains(cartPage()->placeOrderButton().get()));
  // The strip's top edge lies its own height above 400, the same edge at which the scrolling list
  // has to end.
  EXPECT_DOUBLE_EQ(cartPage()->placeOrderButton()->y(), 400 - MyCartPage::PLACE_ORDER_HEIGHT);
  EXPECT_EQ(message(), "") << "no message after the refresh";
}

TEST_F(CartPageTest, TheLinesAndChoicesStandInTheScrollerInTheirOrder) {
  startApp();
  openCart();
  MyCartPage& page = *cartPage();
  std::vector<lumo::DisplayObject*> parts;
  for (const auto& child : page._cartitems->children()) parts.push_back(child.get());
  // The lines and the totals are two parts, and four headings with a scroller each add eight. The
  // assertion stops the test here if the count differs, since the indexes below would otherwise
  // run past the end.
  ASSERT_EQ(parts.size(), 10u);
  EXPECT_EQ(parts[0], page._cartlist.get());
  EXPECT_EQ(parts[1], page.totals().get());
  // The label sits inside another object and it is that parent which stands in the list, so the
  // parent is compared; the other headings are built alike.
  EXPECT_EQ(parts[2], page._delAddrLabel->parent());
  EXPECT_EQ(parts[3], page._deladdresses.get());
  EXPECT_EQ(parts[4], page._invAddrLabel->parent());
  EXPECT_EQ(parts[5], page._invaddresses.get());
  EXPECT_EQ(parts[6], page._delivLabel->parent());
  EXPECT_EQ(parts[7], page._seldev.get());
  EXPECT_EQ(parts[8], page._payLabel->parent());
  EXPECT_EQ(parts[9], page._selpay.get());

  // A strip's name joins the choice and the id with an ampersand, so address 31 appears as
  // seldelAddr&31 in one row and as selinvAddr&31 in the other. The strip for a new address
  // carries no id and comes last.
  EXPECT_THAT(stripNames(page._deladdresses), ElementsAre("seldelAddr&31", "seldelAddr&32", "newdelAddr"));
  EXPECT_THAT(stripNames(page._invaddresses), ElementsAre("selinvAddr&31", "selinvAddr&32", "newinvAddr"));
  EXPECT_THAT(stripNames(page._seldev), ElementsAre("seldev&12", "seldev&13"));
  EXPECT_THAT(stripNames(page._selpay), ElementsAre("selpay&cashondelivery", "selpay&bankwire"));
  EXPECT_EQ(strips(page._invaddresses)[0]->text(), "Home\n Anna Kiss\nFő utca 1 \n1011 Budapest");
  EXPECT_EQ(strips(page._invaddresses)[2]->text(), "newaddress");
  EXPECT_EQ(strips(page._selpay)[1]->text(), "Elektronikus Bank");
  EXPECT_EQ(strips(page._seldev)[0]->text(), "Courier");
  EXPECT_DOUBLE_EQ(page._cartitems->height(), 400 - MyCartPage::PLACE_ORDER_HEIGHT)
      << "with a delivery address the list ends above the place-order strip";
}

TEST_F(CartPageTest, DefaultsMarkTheFirstOfEachRowAndAreWrittenAtRefresh) {
  startApp();
  openCart();
  MyCartPage& page = *cartPage();
  EXPECT_THAT(marked(page._invaddresses), ElementsAre("selinvAddr&31"));
  EXPECT_THAT(marked(page._deladdresses), ElementsAre("seldelAddr&31"));
  EXPECT_THAT(marked(page._seldev), ElementsAre("seldev&12"));
  EXPECT_THAT(marked(page._selpay), ElementsAre("selpay&cashondelivery"));
  // Read back from storage and not from Game::settings, which shows that the defaults were written
  // as well as marked.
  const json::value file = storedSettings();
  EXPECT_EQ(stored(file, "selInvAddr"), "31");
  EXPECT_EQ(stored(file, "selDelivAddr"), "31");
  EXPECT_EQ(stored(file, "selDeliv"), "12");
  EXPECT_EQ(stored(file, "selPayment"), "cashondelivery");
  EXPECT_THAT(newActions(), IsEmpty()) << "choices are local: the server is not told";
}

TEST_F(CartPageTest, StoredChoicesAreKeptAndMarked) {
  // The invoice address, carrier and payment are each the second of their row, so falling back to
  // the first would show up as a wrong mark. The two addresses differ, so a mix-up of the rows
  // would show too.
  stored_["selInvAddr"] = "32";
  stored_["selDelivAddr"] = "31";
  stored_["selDeliv"] = "13";
  stored_["selPayment"] = "bankwire";
  startApp();
  openCart();
  MyCartPage& page = *cartPage();
  EXPECT_THAT(marked(page._invaddresses), ElementsAre("selinvAddr&32"));
  EXPECT_THAT(marked(page._deladdresses), ElementsAre("seldelAddr&31"));
  EXPECT_THAT(marked(page._seldev), ElementsAre("seldev&13"));
  EXPECT_THAT(marked(page._selpay), ElementsAre("selpay&bankwire"));
}

TEST_F(CartPageTest, TheOtherAddressOnlyTakesTheMarkAndIsWrittenAtTheNextRefresh) {
  startApp();
  openCart();
  MyCartPage& page = *cartPage();
  // Strip 0 holds the mark by default. Pressing the unmarked strip 1 only moves the mark, while
  // pressing a marked strip opens its address page.
  press(*strips(page._invaddresses)[1]);
  EXPECT_THAT(marked(page._invaddresses), ElementsAre("selinvAddr&32"));
  EXPECT_THAT(marked(page._deladdresses), ElementsAre("seldelAddr&31")) << "the delivery row is a choice of its own";
  EXPECT_EQ(stored(Game::settings, "selInvAddr"), "32");
  EXPECT_EQ(stored(storedSettings(), "selInvAddr"), "31") << "written only at the next refresh";
  EXPECT_EQ(Game::overlay->numChildren(), 0) << "no address page opens";

  // The refresh is what carries the live choice 32 over to storage, where 31 stood until now.
  Game::refreshScreen("mycart");
  EXPECT_EQ(stored(storedSettings(), "selInvAddr"), "32");
}

TEST_F(CartPageTest, TheMarkedAddressOpensItsPageFilledIn) {
  startApp();
  openCart();
  for (const auto& scroller : {cartPage()->_invaddresses, cartPage()->_deladdresses}) {
    // The first address is marked by default, so this press lands on a marked strip and opens the
    // editor instead of moving the mark.
    press(*strips(scroller)[0]);
    auto page = std::dynamic_pointer_cast<AddressEdit>(Game::overlayContent);
    ASSERT_NE(page, nullptr) << "the address page opens";
    EXPECT_EQ(page->_euCity->text(), "Budapest");
    EXPECT_EQ(page->_euAddressName->text(), "Home");
    EXPECT_TRUE(mainScreen().touchable()) << "as a full page, not a dialog";
    // The overlay is cleared between passes, so the page found in the second pass is the one
    // opened from the delivery row.
    Game::removeOverlay();
  }
  EXPECT_THAT(marked(cartPage()->_invaddresses), ElementsAre("selinvAddr&31"));
}

TEST_F(CartPageTest, TheNewAddressStripsOpenAnEmptyDialog) {
  startApp();
  openCart();
  for (const auto& scroller : {cartPage()->_invaddresses, cartPage()->_deladdresses}) {
    // The strip for a new address is the last of its row, however many addresses come before it.
    press(*strips(scroller).back());
    auto page = std::dynamic_pointer_cast<AddressEdit>(Game::overlayContent);
    ASSERT_NE(page, nullptr);
    // Only the country is filled in beforehand; the city stays empty, unlike on the page of an
    // existing address.
    EXPECT_EQ(page->_euCountry->text(), "Hungary");
    EXPECT_EQ(page->_euCity->text(), "");
    EXPECT_FALSE(mainScreen().touchable()) << "a dialog over the blocked main screen";
    Game::removeOverlay();
  }
}

TEST_F(CartPageTest, CarrierAndPaymentStripsMoveTheirMarks) {
  startApp();
  openCart();
  MyCartPage& page = *cartPage();
  // Both rows start with their first strip marked, so pressing the second one in each shows that
  // the mark moves and does not add up.
  press(*strips(page._seldev)[1]);
  press(*strips(page._selpay)[1]);
  EXPECT_THAT(marked(page._seldev), ElementsAre("seldev&13"));
  EXPECT_THAT(marked(page._selpay), ElementsAre("selpay&bankwire"));
  EXPECT_EQ(stored(Game::settings, "selDeliv"), "13");
  EXPECT_EQ(stored(Game::settings, "selPayment"), "bankwire");
  EXPECT_EQ(cartPage()->placeOrderButton()->name(), "PlaceOrder");
}

TEST_F(CartPageTest, AChoiceNamingAVanishedAddressFallsBackToTheFirstAddress) {
  for (const char* key : {"selInvAddr", "selDelivAddr"}) {
    SCOPED_TRACE(key);
    // Both keys are emptied in each pass because stored_ still holds the 99 of the pass before.
    // One key then names an unknown address and the other holds no choice, and both must end at
    // address 31.
    stored_["selInvAddr"] = "";
    stored_["selDelivAddr"] = "";
    stored_[key] = "99";
    startApp();
    openCart();
    MyCartPage& page = *cartPage();
    EXPECT_THAT(marked(page._invaddresses), ElementsAre("selinvAddr&31"));
    EXPECT_THAT(marked(page._deladdresses), ElementsAre("seldelAddr&31"));
    EXPECT_EQ(stored(storedSettings(), key), "31");

    // The order has to carry the replacement id as well; 99 must not reach the shop although the
    // record started with it.
    tapOn(*page.placeOrderButton());
    EXPECT_THAT(newActions(), ElementsAre("reqPlaceOrder"));
    EXPECT_EQ(stored(lastOptions("reqPlaceOrder"), "id_address_inv"), "31");
    EXPECT_EQ(stored(lastOptions("reqPlaceOrder"), "id_address_deliv"), "31");
    // A refused order ends the wait and leaves the cart in place, and its message is dismissed
    // before the app starts again for the second key.
    answerPost(R"({"reqPlaceOrder":{"ok":false}})");
    dismissMessage();
  }
}

TEST_F(CartPageTest, AChoiceNamingAVanishedAddressWithNoneLeftAsksForOne) {
  stored_["address"] = json::array{};
  stored_["selInvAddr"] = "99";
  stored_["selDelivAddr"] = "98";
  startApp();
  openCart();
  // The carrier still gets its default, so the invoice address is the first choice found missing
  // and names the strip.
  EXPECT_EQ(cartPage()->placeOrderButton()->name(), "plsSelInvAddr");
  // With no address to fall back to, the unknown ids are replaced by empty texts in storage and do
  // not linger there.
  EXPECT_EQ(stored(storedSettings(), "selInvAddr"), "");
  EXPECT_EQ(stored(storedSettings(), "selDelivAddr"), "");
  tapOn(*cartPage()->placeOrderButton());
  EXPECT_THAT(newActions(), IsEmpty());
}

TEST_F(CartPageTest, ARowOfProductZeroAloneShowsAnEmptyPageWithoutMessage) {
  // A row with product id 0 stands for no product. The cart record itself exists, and so the page
  // stays silent here, whereas a null cart brings up the message about an empty cart.
  setStoredRows({cartRow("0", "0", "1")});
  startApp();
  openCart();
  ASSERT_NE(cartPage(), nullptr);
  EXPECT_THAT(lines(), IsEmpty());
  EXPECT_EQ(cartPage()->_cartitems->numChildren(), 0);
  ASSERT_NE(cartPage()->placeOrderButton(), nullptr);
  // The button object still exists when there is nothing to order; it is just not on the page.
  // Check containment, not a null pointer.
  EXPECT_FALSE(cartPage()->contains(cartPage()->placeOrderButton().get())) << "no place-order strip";
  EXPECT_EQ(message(), "");
}

TEST_F(CartPageTest, ACartThatLosesItsLastLineTakesThePlaceOrderStripAway) {
  startApp();
  openCart();
  // Edits the live record of a running app, so the refresh below has to take away a strip that was
  // already on show.
  Game::settings.as_object()["currCart"].as_object()["associations"].as_object()["cart_rows"] =
      json::object{{"cart_row", cartRow("0", "0", "1")}};
  Game::refreshScreen("mycart");
  EXPECT_THAT(lines(), IsEmpty());
  EXPECT_FALSE(cartPage()->contains(cartPage()->placeOrderButton().get()));
}

// The strip lies just above the bottom bar, which the safe area may lift; a page on show
// follows a change of it.
TEST_F(CartPageTest, ThePlaceOrderStripEndsWhereTheBottomBarBegins) {
  startApp();
  openCart();
  // Pairs of top and bottom insets. The second lifts the bar by 48, and the third takes the top
  // back to 0 and the bottom to 20, so the page must also follow an inset that shrinks.
  for (const auto& [top, bottom] : {std::pair{0, 0}, std::pair{30, 48}, std::pair{0, 20}}) {
    SCOPED_TRACE(std::to_string(top) + "," + std::to_string(bottom));
    runtime_->setSafeArea(top, bottom);
    // The page is looked up again after each change, and no pointer from before it is used.
    ASSERT_NE(cartPage(), nullptr);
    const lumo::Rectangle strip = cartPage()->placeOrderButton()->getBounds(nullptr);
    // Strip and bar have different parents, so both are measured with getBounds(nullptr) to get
    // positions that can be compared.
    EXPECT_DOUBLE_EQ(strip.y + strip.height, mainScreen()._buttons->getBounds(nullptr).y);
    EXPECT_DOUBLE_EQ(cartPage()->getBounds(nullptr).y, mainScreen().container->y());
  }
}

TEST_F(CartPageTest, DismissingTheEmptyCartMessageShowsTheCategories) {
  // A null cart is the case that brings up the message; dismissing it is what leads on to the
  // categories.
  stored_["currCart"] = nullptr;
  startApp();
  openCart();
  EXPECT_EQ(message(), "Your cart is empty.");
  ASSERT_NE(cartPage(), nullptr) << "the page is shown, empty";
  EXPECT_EQ(cartPage()->_cartitems->numChildren(), 0);
  dismissMessage();
  EXPECT_EQ(message(), "");
  EXPECT_NE(categoryScreen(), nullptr) << "the categories screen follows";
}

TEST_F(CartPageTest, SignedOutTheCartButtonOpensTheAccountPage) {
  stored_.erase("customer");
  startApp();
  // Drops the calls recorded during the start, so a match can only come from pressing the cart
  // button.
  Game::screenCalls.clear();
  openCart();
  EXPECT_EQ(cartPage(), nullptr);
  EXPECT_THAT(Game::screenCalls, testing::Contains("showMyAccount()"));
}

TEST_F(CartPageTest, NoAddressesLeaveOnlyTheNewAddressStrips) {
  // An array holding a single null must count as no address at all, just like an empty array, and
  // must not produce a blank strip.
  stored_["address"] = json::array{nullptr};
  startApp();
  openCart();
  EXPECT_THAT(stripNames(cartPage()->_invaddresses), ElementsAre("newinvAddr"));
  EXPECT_THAT(stripNames(cartPage()->_deladdresses), ElementsAre("newdelAddr"));
  EXPECT_THAT(marked(cartPage()->_invaddresses), IsEmpty());
  EXPECT_EQ(cartPage()->placeOrderButton()->name(), "plsSelInvAddr");
  tapOn(*cartPage()->placeOrderButton());
  EXPECT_THAT(newActions(), IsEmpty()) << "the prompt does nothing";
}

// The first missing choice names the strip; with all four it offers the order.
struct PlaceOrderCase {
  // Becomes part of the test's name through the generator below, so it must be unique in the list
  // and hold only letters, digits or underscores.
  const char* name;
  std::vector<const char*> chosen;  // keys holding a choice; the others hold ""
  const char* text;
  // No value leaves the whole deliveries record out, which differs from a price of 0: free
  // delivery is still a known price.
  std::optional<json::value> deliveryPrice = json::value("990");  // of the chosen carrier "7"
};

// Texts of the page from a settings record alone, keys shown as themselves.
class CartTextsTest : public testing::Test {
 protected:
  void SetUp() override { Game::l = Lang{}; }
  // Game::settings is shared by all tests of the program, so the record is emptied again to keep
  // it from reaching the next test.
  void TearDown() override { Game::settings = json::object{}; }
};

class PlaceOrderTextTest : public CartTextsTest, public testing::WithParamInterface<PlaceOrderCase> {};

TEST_P(PlaceOrderTextTest, TheFirstMissingChoiceNamesTheStrip) {
  json::object choices;
  // Every key is present and empty first, so a key not listed in the case means no choice, not an
  // absent member.
  for (const char* key : {"selDeliv", "selInvAddr", "selDelivAddr", "selPayment"}) choices[key] = "";
  for (const char* key : GetParam().chosen) choices[key] = "7";
  if (GetParam().deliveryPrice) choices["deliveries"] = json::object{{"7", {{"price", *GetParam().deliveryPrice}}}};
  Game::settings = choices;
  const MyCartPage::PlaceOrderText shown = MyCartPage::placeOrderText(2500);
  EXPECT_EQ(shown.text, GetParam().text);
  // The name is the text up to its first space: "PlaceOrder 4165 Ft" gives "PlaceOrder". A prompt
  // such as "plsSelDel" has no space, find() returns npos and substr() keeps the whole text.
  EXPECT_EQ(shown.name, std::string(GetParam().text).substr(0, std::string(GetParam().text).find(' ')));
}

// The cases pin the order of the checks: carrier, invoice address, delivery address, payment. With
// everything chosen, net 2500 becomes 3175, plus 990 is 4165. A missing or unreadable price leaves
// the bare "PlaceOrder" without an amount.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceOrderTextTest,
    testing::Values(PlaceOrderCase{"NothingChosen", {}, "plsSelDel"},
                    PlaceOrderCase{"CarrierOnly", {"selDeliv"}, "plsSelInvAddr"},
                    PlaceOrderCase{"NoDeliveryAddress", {"selDeliv", "selInvAddr", "selPayment"}, "plsSelDelAddr"},
                    PlaceOrderCase{"NoPayment", {"selDeliv", "selInvAddr", "selDelivAddr"}, "plsSelPayment"},
                    PlaceOrderCase{"NoCarrier", {"selInvAddr", "selDelivAddr", "selPayment"}, "plsSelDel"},
                    PlaceOrderCase{"NoInvoiceAddress", {"selDeliv", "selDelivAddr", "selPayment"}, "plsSelInvAddr"},
                    PlaceOrderCase{"Everything", {"selDeliv", "selInvAddr", "selDelivAddr", "selPayment"},
                                   "PlaceOrder 4165 Ft"},
                    PlaceOrderCase{"FreeDelivery", {"selDeliv", "selInvAddr", "selDelivAddr", "selPayment"},
                                   "PlaceOrder 3175 Ft", json::value(0)},
                    PlaceOrderCase{"NoDeliveryPrice", {"selDeliv", "selInvAddr", "selDelivAddr", "selPayment"},
                                   "PlaceOrder", std::nullopt},
                    PlaceOrderCase{"DeliveryPriceNotANumber", {"selDeliv", "selInvAddr", "selDelivAddr", "selPayment"},
                                   "PlaceOrder", json::value("free")}),
    [](const testing::TestParamInfo<PlaceOrderCase>& info) { return std::string(info.param.name); });

// The totals under the lines: the products always; the delivery and the sum to pay once
// a carrier with a delivery price is chosen.
struct TotalsCase {
  const char* name;
  const char* carrier;
  // Stored under carrier 12 whatever the chosen carrier is, so a case can hold a price that no
  // choice points to.
  std::optional<json::value> deliveryPrice;
  const char* text;
};

class TotalsTextTest : public CartTextsTest, public testing::WithParamInterface<TotalsCase> {};

TEST_P(TotalsTextTest, ShowWhatTheOrderCosts) {
  const TotalsCase& c = GetParam();
  json::object record{{"selDeliv", c.carrier}};
  if (c.deliveryPrice) record["deliveries"] = json::object{{"12", {{"price", *c.deliveryPrice}}}};
  Game::settings = record;
  // 22937 x 1.27 is 29129.99, so this value also shows that the gross sum is rounded to whole
  // forints.
  EXPECT_EQ(MyCartPage::totalsText(22937), c.text) << "a net 22937 is 29130 gross";
}

// With 9050 for delivery the sum is 29130 + 9050 = 38180. A price of 0 still prints all three
// lines, while no carrier, no price or a price that is not a number leaves only the products'
// line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TotalsTextTest,
    testing::Values(TotalsCase{"WithCarrier", "12", json::value("9050"),
                               "ProductsTotal 29130 Ft\nDeliveryPrice 9050 Ft\nSumToPay 38180 Ft"},
                    TotalsCase{"FreeDelivery", "12", json::value(0),
                               "ProductsTotal 29130 Ft\nDeliveryPrice 0 Ft\nSumToPay 29130 Ft"},
                    TotalsCase{"NoCarrier", "", json::value("9050"), "ProductsTotal 29130 Ft"},
                    TotalsCase{"CarrierWithoutPrice", "12", std::nullopt, "ProductsTotal 29130 Ft"},
                    TotalsCase{"PriceNotANumber", "12", json::value("n/a"), "ProductsTotal 29130 Ft"}),
    [](const testing::TestParamInfo<TotalsCase>& info) { return std::string(info.param.name); });

}  // namespace
