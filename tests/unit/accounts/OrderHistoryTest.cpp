/*
 * Checks how raw order records in Game::settings become the sorted, typed list of OrderHistory and
 * how the signed-in account page shows it. Some tests call OrderHistory directly; the others sign
 * in, open the page through Game::showMyAccount() and read the labels of its rows. Tapping a row
 * adds a view of that order's lines as the last child of the page's order area, where the tests
 * look for it. Orders are stored before the page is opened, and the expected figures follow from
 * the JSON at the top or inside the test.
 */
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Button.hpp"
#include "src/Game.hpp"
#include "src/OrderHistory.hpp"
#include "src/screens/MyAccountPage.hpp"
#include "src/screens/OrderHistoryList.hpp"
#include "src/screens/OrderLineRow.hpp"
#include "src/screens/OrderLinesView.hpp"
#include "src/screens/OrderRow.hpp"
#include "tests/unit/accounts/AccountsFixture.hpp"

#include <gmock/gmock.h>

namespace json = boost::json;
using testing::ElementsAre;

namespace {

// Two orders of cart 7 and cart 9 as the shop lists them, and one from a shop that
// sends only the members the app always relied on.
constexpr const char* kOrders = R"({
  "7": {"id": "30", "id_cart": "7", "date_add": "2026-11-02 09:15:00", "reference": "KQWERTYUI",
        "current_state": "4", "total_shipping": "1490.000000", "total_paid": "39670.000000",
        "associations": {"order_rows": {"order_row": [
          {"product_id": "8", "product_attribute_id": "81", "product_quantity": "2",
           "product_name": "Ruha", "unit_price_tax_incl": "12700.000000"},
          {"product_id": "99", "product_attribute_id": "0", "product_quantity": "1",
           "product_name": "Gone coat", "unit_price_tax_incl": "12780.000000"}]}}},
  "9": {"id": "31", "id_cart": "9", "date_add": "2026-12-24 18:00:00", "reference": "ABCDEFGHI",
        "current_state": "1", "total_shipping": "0.000000", "total_paid": "5000.000000",
        "associations": {"order_rows": {"order_row":
          {"product_id": "8", "product_quantity": "1", "unit_price_tax_incl": "5000.000000"}}}},
  "3": {"id_cart": "3"}
})";

class OrderHistoryTest : public AccountsFixture {
 protected:
  void storeOrders(const char* orders = kOrders) {
    // as_object() throws unless the settings already hold an object, so the fixture must have set
    // them up by now.
    json::object& settings = Game::settings.as_object();
    settings["orders"] = json::parse(orders);
    settings["products"] = json::parse(R"({"8": {"id": "8", "name": {"language": ["Nyári ruha", "Summer dress"]}}})");
    settings["pac"] = json::parse(R"({"81": ["1", "11"]})");
    settings["pov"] = json::parse(R"({"1": {"id": "1", "name": {"language": ["M", "M"]}},
                                      "11": {"id": "11", "name": {"language": ["Piros", "Red"]}}})");
  }
  // Can return null when the page did not open, so callers assert on the result before using it.
  std::shared_ptr<MyAccountPage> openAccount() {
    Game::showMyAccount();
    play();
    return page<MyAccountPage>();
  }
  // The cast filters the children because the list can also hold a plain label, as it does when
  // there are no orders.
  std::vector<std::shared_ptr<OrderRow>> rowsOn(const MyAccountPage& account) const {
    std::vector<std::shared_ptr<OrderRow>> rows;
    for (const auto& child : account.orders()->orders()->children())
      if (auto row = std::dynamic_pointer_cast<OrderRow>(child)) rows.push_back(row);
    return rows;
  }
  // Emits the key code these tests use as the back key, then plays on so the screens have reacted
  // before the next check.
  void back() {
    runtime_->keyDown.emit(27);
    play();
  }
};

TEST_F(OrderHistoryTest, OrdersComeNewestFirstWithTheirPiecesAndTotals) {
  storeOrders();
  const std::vector<OrderHistory::Order> orders = OrderHistory::stored();
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[0].cartId, "9");
  EXPECT_EQ(orders[1].cartId, "7");
  EXPECT_EQ(orders[2].cartId, "3");
  // The time of day is cut off: "2026-11-02 09:15:00" leaves the date alone.
  EXPECT_EQ(orders[1].date, "2026-11-02");
  EXPECT_EQ(orders[1].reference, "KQWERTYUI");
  EXPECT_EQ(orders[1].stateKey, "OrderStateShipped");
  // Pieces are the summed quantities, not the number of lines: 2 + 1 = 3.
  EXPECT_EQ(orders[1].pieces, 3);
  EXPECT_EQ(orders[1].delivery, 1490);
  EXPECT_EQ(orders[1].totalPaid, 39670);
  // A line of a product still in the catalogue takes its shown name and options; one that
  // left it keeps the name the order carries.
  ASSERT_EQ(orders[1].lines.size(), 2u);
  // The order itself says "Ruha"; the catalogue's name wins while product 8 is still there.
  EXPECT_EQ(orders[1].lines[0].name, "Nyári ruha");
  EXPECT_EQ(orders[1].lines[0].options, "M, Piros");
  EXPECT_EQ(orders[1].lines[0].unitPrice, 12700);
  EXPECT_EQ(orders[1].lines[1].name, "Gone coat");
  // One row alone arrives as the record itself.
  ASSERT_EQ(orders[0].lines.size(), 1u);
  EXPECT_EQ(orders[0].pieces, 1);
}

// Without a date, the order id decides; without either, the stored order stays.
TEST_F(OrderHistoryTest, OrdersWithoutADateGoByTheirIdAfterTheDatedOnes) {
  // Returns the cart ids in listed order. The records come as a list here, while stored() above
  // reads a map keyed by cart.
  const auto carts = [](const char* orders) {
    std::vector<std::string> ids;
    for (const auto& order : OrderHistory::of(json::parse(orders))) ids.push_back(order.cartId);
    return ids;
  };
  // Cart 4 leads through its date although its id 2 is the lowest. Ids compare as numbers, so 12
  // comes before 4, which a text comparison would turn round. Cart 3 has neither and ends up last.
  EXPECT_THAT(carts(R"([{"id_cart":"1","id":"4"},{"id_cart":"2","id":"12"},{"id_cart":"3"},
                        {"id_cart":"4","id":"2","date_add":"2026-01-01 00:00:00"}])"),
              ElementsAre("4", "2", "1", "3"));
}

// "abc" is no amount and the single line has no quantity, name or price, so a dash must stand
// where a 0 would look like a real figure.
TEST_F(OrderHistoryTest, AnOrderWithMissingMembersShowsDashesAndNoMadeUpFigures) {
  storeOrders(R"({"3": {"id_cart": "3", "total_paid": "abc",
                        "associations": {"order_rows": {"order_row": [{"product_id": "77"}]}}}})");
  signIn();
  auto account = openAccount();
  ASSERT_NE(account, nullptr);
  const auto rows = rowsOn(*account);
  ASSERT_EQ(rows.size(), 1u);
  for (const auto& label : {rows[0]->_date, rows[0]->_reference, rows[0]->_pieces, rows[0]->_total, rows[0]->_state})
    EXPECT_EQ(label->text(), OrderHistory::DASH);

  tapOn(*rows[0]->_bgbutton);
  auto lines = std::dynamic_pointer_cast<OrderLinesView>(account->orders()->children().back());
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->_delivery->text(), OrderHistory::DASH);
  EXPECT_EQ(lines->_total->text(), OrderHistory::DASH);
  auto line = std::dynamic_pointer_cast<OrderLineRow>(lines->_lines->children().front());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->_pname->text(), OrderHistory::DASH);
  // Quantity and price are dashed separately, and no currency follows a missing price.
  EXPECT_EQ(line->_qtyPrice->text(), std::string(OrderHistory::DASH) + " × " + OrderHistory::DASH);
}

// The signed-in page lists the orders; a tap opens an order's lines, whose close button
// and the back key take them away and leave the page.
TEST_F(OrderHistoryTest, TheAccountPageListsTheOrdersAndOpensAnOrdersLines) {
  storeOrders();
  signIn();
  auto account = openAccount();
  ASSERT_NE(account, nullptr);
  const auto rows = rowsOn(*account);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->_reference->text(), "ABCDEFGHI");
  EXPECT_EQ(rows[1]->_date->text(), "2026-11-02");
  // The count is part of the text key: 2 + 1 pieces look up "3Pieces".
  EXPECT_EQ(rows[1]->_pieces->text(), Game::l.getLang("3Pieces"));
  EXPECT_EQ(rows[1]->_total->text(), "39670 Ft");
  EXPECT_EQ(rows[1]->_state->text(), Game::l.getLang("OrderStateShipped"));
  // A larger y lies further down the stage, so the rows stand below the user's details.
  EXPECT_GT(rows[1]->getBounds(nullptr).y, account->_userInfos->getBounds(nullptr).y);

  tapOn(*rows[1]->_bgbutton);
  auto lines = std::dynamic_pointer_cast<OrderLinesView>(account->orders()->children().back());
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->_title->text(), Game::l.getLang("OrderTitle") + " KQWERTYUI");
  // Joining the three labels with "|" makes an empty one visible: "Gone coat" has attribute 0 and
  // no options, hence the double bar.
  std::vector<std::string> shown;
  for (const auto& child : lines->_lines->children())
    if (auto line = std::dynamic_pointer_cast<OrderLineRow>(child))
      shown.push_back(line->_pname->text() + "|" + line->_pov->text() + "|" + line->_qtyPrice->text());
  EXPECT_THAT(shown, ElementsAre("Nyári ruha|M, Piros|2 × 12700 Ft", "Gone coat||1 × 12780 Ft"));
  EXPECT_EQ(lines->_delivery->text(), "1490 Ft");
  EXPECT_EQ(lines->_total->text(), "39670 Ft");

  tapOn(*lines->_close);
  // The test's own pointer keeps the view alive after it is closed, so its missing parent can
  // still be checked.
  EXPECT_EQ(lines->parent(), nullptr);
  EXPECT_EQ(page<MyAccountPage>(), account);

  // The first back key closes just the lines, the second one the page itself.
  tapOn(*rows[0]->_bgbutton);
  back();
  EXPECT_EQ(page<MyAccountPage>(), account);
  EXPECT_FALSE(std::dynamic_pointer_cast<OrderLinesView>(account->orders()->children().back()));
  back();
  EXPECT_EQ(page<MyAccountPage>(), nullptr);
}

TEST_F(OrderHistoryTest, SignedInWithoutOrdersThePageSaysSo) {
  signIn();
  auto account = openAccount();
  ASSERT_NE(account, nullptr);
  EXPECT_TRUE(rowsOn(*account).empty());
  // The list is not left blank: its one child is a label with the message.
  const auto& shown = account->orders()->orders()->children();
  ASSERT_EQ(shown.size(), 1u);
  auto none = std::dynamic_pointer_cast<lumo::Label>(shown.front());
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->text(), Game::l.getLang("NoOrdersYet"));
}

}  // namespace
