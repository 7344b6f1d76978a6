// A cart line: its thumbnail, and the selector it opens to change or remove its row,
// after which the cart page shows the edited rows at once.
#include "platform/controls/Label.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/display/Button.hpp"
#include "platform/json/Json.hpp"
#include "src/screens/CartLine.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/MyCartPage.hpp"
#include "src/screens/SelectSizeColor.hpp"
#include "src/screens/StripButton.hpp"
#include "src/screens/StripButtonATC.hpp"
#include "tests/unit/cart/CartFixture.hpp"

#include <gmock/gmock.h>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace json = boost::json;

namespace {

// Opens a cart line's selector with a tap, edits or removes the row there, and compares what the
// page shows with the rows posted to the shop. openLine() taps, answers the stock request and
// empties the list of new actions, so a later newActions() holds only what the test itself caused.
// sentRows() turns the last reqAddToCart into short texts that can be compared in order. The
// stored record has to be edited before startApp(), and openCart() must run before a line can be
// tapped. The last two tests leave the selector alone and check prices and thumbnail downloads.
class CartLineTest : public CartFixture {
 protected:
  static constexpr const char* kStockAnswer =
      R"({"now":"1","reqProdStock":[{"id_product":"10","id_product_attribute":"101","quantity":"5"},
                                    {"id_product":"11","id_product_attribute":"111","quantity":"5"}]})";

  // Taps the line and gives the selector that opened over the page, its product's
  // stock answered.
  std::shared_ptr<SelectSizeColor> openLine(std::size_t index) {
    tapOn(*lines().at(index)->_bgbutton);
    answerAction("reqProdStock", kStockAnswer);
    newActions();
    // The cast gives null when the overlay holds something else or nothing, so callers assert the
    // result before they use it.
    return std::dynamic_pointer_cast<SelectSizeColor>(Game::overlayContent);
  }
  // The rows of the last cart request, as product:combination:quantity.
  std::vector<std::string> sentRows() const {
    std::vector<std::string> rows;
    const json::value options = lastOptions("reqAddToCart");
    const json::value* products = lumo::json::member(options, "products");
    // The marker keeps a request without a product list apart from one that sends an empty list,
    // which gives no rows at all.
    if (products == nullptr || !products->is_array()) return {"<none>"};
    for (const json::value& row : products->as_array()) {
      rows.push_back(lumo::json::toText(lumo::json::member(row, "id_product")) + ":" +
                     lumo::json::toText(lumo::json::member(row, "id_product_attribute")) + ":" +
                     lumo::json::toText(lumo::json::member(row, "quantity")));
    }
    return rows;
  }
};

TEST_F(CartLineTest, ATouchOnTheLineOpensTheSelectorForItsRow) {
  startApp();
  openCart();
  auto selector = openLine(0);
  ASSERT_NE(selector, nullptr) << "the selector opens as the overlay's page";
  EXPECT_TRUE(selector->editing());
  EXPECT_EQ(selector->productId(), "10");
  // The row names only combination 101; colour 1 and size 20 are what the selector has worked out
  // from it.
  EXPECT_EQ(selector->chosenColour(), "1");
  EXPECT_EQ(selector->chosenSize(), "20");
  EXPECT_DOUBLE_EQ(selector->_qtyStepper->value(), 2);
  EXPECT_TRUE(mainScreen().touchable()) << "a full page, not a dialog";
  EXPECT_NE(cartPage(), nullptr) << "the cart page stays under it";
}

TEST_F(CartLineTest, ANewQuantityFromTheSelectorShowsAtOnceAndIsSent) {
  startApp();
  openCart();
  auto selector = openLine(0);
  ASSERT_NE(selector, nullptr);
  selector->_qtyStepper->setValue(3);
  play();
  ASSERT_EQ(selector->addToCartStrip()->name(), "atcwithCS");
  press(*selector->addToCartStrip());
  EXPECT_THAT(newActions(), ElementsAre("reqAddToCart"));
  EXPECT_THAT(sentRows(), ElementsAre("10:101:3", "11:111:1"));
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[0]->_qty->text(), "3");
  // Three dresses at 1270 and one shirt at 635 make 4445 gross, and the carrier's 990 brings the
  // sum to 5435.
  EXPECT_EQ(cartPage()->placeOrderButton()->text(), "PlaceOrder 5435 Ft") << "3175 + 635 + 635 + 990 delivery";
  EXPECT_EQ(Game::overlay->numChildren(), 0) << "the selector took itself off";
}

TEST_F(CartLineTest, RemovingTheLineFromTheSelectorShowsAtOnceAndIsSent) {
  startApp();
  openCart();
  auto selector = openLine(1);
  ASSERT_NE(selector, nullptr);
  press(*selector->removeStrip());
  EXPECT_THAT(newActions(), ElementsAre("reqAddToCart"));
  EXPECT_THAT(sentRows(), ElementsAre("10:101:2"));
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0]->_pname->text(), "Dress");
}

TEST_F(CartLineTest, ALineOfAProductGoneFromTheCatalogueCanBeRemoved) {
  // Product 10 is in the catalogue and 404 is not, so only the second line lacks its product.
  setStoredRows({cartRow("10", "101", "2"), cartRow("404", "999", "1")});
  startApp();
  openCart();
  auto selector = openLine(1);
  ASSERT_NE(selector, nullptr);
  press(*selector->removeStrip());
  EXPECT_THAT(sentRows(), ElementsAre("10:101:2"));
  ASSERT_EQ(lines().size(), 1u);
  // The answer repeats the cart with its one remaining row as a record instead of an array, and
  // the page must still show one line afterwards.
  answerPost(R"({"reqUpdateChart":{"ok":true,"id_cart":"77"},"reqAddToCart":{"ok":true,"id_cart":"77"},
                 "reqCarts":{"answer":{"carts":{"cart":{"id":"77","associations":{"cart_rows":{"cart_row":
                   {"id_product":"10","id_product_attribute":"101","quantity":"2"}}}}}}}})");
  ASSERT_EQ(lines().size(), 1u);
  tapOn(*cartPage()->placeOrderButton());
  // The actions were last read inside openLine(), so this list also holds the removal's
  // reqAddToCart; that is why the check is Contains and not ElementsAre.
  EXPECT_THAT(newActions(), Contains("reqPlaceOrder")) << "without the missing product the order goes out";
}

TEST_F(CartLineTest, RowsThatCannotBeOrderedSaySoAndCountNothing) {
  struct Case {
    const char* name;
    const char* quantity;
    const char* netPrice;
  } cases[] = {{"no pieces", "0", "500"}, {"fewer than none", "-1", "500"}, {"part of a piece", "0.5", "500"},
               {"no quantity", "", "500"}, {"price not a number", "1", "on request"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setStoredRows({cartRow("10", "101", "2"), cartRow("11", "111", c.quantity)});
    // Each case spoils either the quantity or the price. The price is set every time because
    // stored_ keeps its changes from one pass to the next.
    stored_["products"].as_object()["11"].as_object()["my_price"] = c.netPrice;
    startApp();
    openCart();
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[1]->_price->text(), CartLine::kNotOrderable);
    // The dress row gives 1000 x 2 = 2000 net, and the spoilt shirt row adds nothing.
    EXPECT_DOUBLE_EQ(cartPage()->netTotal(), 2000) << "only the first line counts";
    EXPECT_EQ(lines()[0]->_price->text(), "1270 Ft");
  }
}

TEST_F(CartLineTest, LinesAskForTheirThumbnailsByProductAndPicture) {
  startApp();
  openCart();
  std::vector<std::string> downloads;
  // Thumbnails are fetched with plain downloads while shop requests are posts, so posts are left
  // out of the list.
  for (const auto& request : http_.pending())
    if (!request.isPost) downloads.push_back(request.url);
  // The combination's first picture, else the product's own.
  EXPECT_THAT(downloads, Contains("http://shop.test/img/p/1/0/-/5/5/10-55-home_default.jpg"));
  EXPECT_THAT(downloads, Contains("http://shop.test/img/p/1/1/-/7/11-7-home_default.jpg"));
  EXPECT_EQ(lines()[0]->pictureId(), "10-55");
  EXPECT_EQ(lines()[1]->pictureId(), "11-7");
}

}  // namespace
