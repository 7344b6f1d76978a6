// Carts (every row sent replaces the stored rows) and addresses.
#include <gtest/gtest.h>

#include "ShopHarness.hpp"
#include "server/AddressService.hpp"

namespace {

using Row = std::tuple<std::int64_t, std::int64_t, int>;  // product, combination, quantity

// Ids travel as text and the quantity as a number: {3, 41, 2} becomes "3", "41" and 2. An empty
// list gives an empty array, which is how a test empties a cart.
boost::json::array rowList(const std::vector<Row>& rows) {
  boost::json::array list;
  for (const auto& [product, combination, quantity] : rows) {
    list.push_back(boost::json::object{{"id_product", std::to_string(product)},
                                       {"id_product_attribute", std::to_string(combination)},
                                       {"quantity", quantity}});
  }
  return list;
}

// The harness is a plain member, so each test starts with its own shop, and counts over the whole
// cart table see only that test's carts.
class CartTest : public ::testing::Test {
 protected:
  // Combinations of different products that have stock.
  std::vector<std::pair<std::int64_t, std::int64_t>> combinations(int count) {
    std::vector<std::pair<std::int64_t, std::int64_t>> found;
    // Grouping gives one combination per product, so two picks never share a product and the
    // second combination is never valid for the first product. The stock of at least 5 covers the
    // largest quantity these tests send. The result is shorter than count when too few products
    // qualify, and the callers index it directly.
    auto rows = shop.db().prepare(
        "SELECT id_product, MIN(id) FROM combination WHERE quantity >= 5 GROUP BY id_product "
        "ORDER BY id_product LIMIT ?");
    rows.bind(1, count);
    while (rows.step()) found.emplace_back(rows.integer(0), rows.integer(1));
    return found;
  }
  // An empty cartId asks for a new cart, while a filled one names the cart whose rows are to be
  // replaced.
  boost::json::object addToCart(const ShopHarness::Customer& customer, const std::string& cartId,
                                const std::vector<Row>& rows) {
    return shop.request("reqAddToCart", ShopHarness::as(customer, {{"id_cart", cartId},
                                                                   {"products", rowList(rows)},
                                                                   {"id_lang", 7},
                                                                   {"id_currency", 4},
                                                                   {"id_carrier", ""},
                                                                   {"id_address_inv", ""},
                                                                   {"id_address_deliv", ""}}));
  }
  // Stops at "cart_rows" instead of "cart_row" because an emptied cart carries an empty text here,
  // where a filled one carries an object.
  static const boost::json::value* cartRows(const boost::json::object& answer) {
    return ShopHarness::path(answer, {"reqCarts", "answer", "carts", "cart", "associations", "cart_rows"});
  }

  ShopHarness shop;
};

// Follows one cart through creation, replacement and emptying, carrying the id from the first
// answer into the later requests.
TEST_F(CartTest, FirstRowStartsACartAndLaterRowsReplaceIt) {
  const auto anna = shop.registerCustomer("anna@example.hu");
  const auto picks = combinations(2);
  const auto [p1, c1] = picks[0];
  const auto [p2, c2] = picks[1];

  const auto created = addToCart(anna, "", {{p1, c1, 2}});
  // The member name tells the two outcomes apart: "reqNewCart" for a cart just created,
  // "reqUpdateChart" for one that existed. An answer must not hold both.
  ASSERT_TRUE(created.contains("reqNewCart"));
  EXPECT_FALSE(created.contains("reqUpdateChart"));
  EXPECT_TRUE(created.contains("reqAddToCart") && created.contains("reqOrders"));
  const auto* cart = ShopHarness::path(created, {"reqCarts", "answer", "carts", "cart"});
  ASSERT_TRUE(cart && cart->is_object()) << "one cart is sent as the record itself";
  const std::string cartId = ShopHarness::text(cart->at("id"));
  EXPECT_EQ(ShopHarness::text(created.at("reqNewCart").at("id_cart")), cartId);
  const auto* single = ShopHarness::path(cart->as_object(), {"associations", "cart_rows", "cart_row"});
  ASSERT_TRUE(single && single->is_object()) << "one row is sent as the row itself";
  EXPECT_EQ(single->at("id_product"), boost::json::value(std::to_string(p1)));
  // The quantity was sent as the number 2 and comes back as text.
  EXPECT_EQ(single->at("quantity"), "2");

  // The first row is sent again beside the new one. Replacing leaves two rows, whereas appending
  // would leave three.
  const auto updated = addToCart(anna, cartId, {{p1, c1, 2}, {p2, c2, 1}});
  EXPECT_TRUE(updated.contains("reqUpdateChart"));
  EXPECT_FALSE(updated.contains("reqNewCart"));
  const auto* rows = ShopHarness::path(cartRows(updated)->as_object(), {"cart_row"});
  ASSERT_TRUE(rows && rows->is_array());
  EXPECT_EQ(rows->as_array().size(), 2u);
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM cart_row WHERE id_cart = ?", cartId), 2);

  const auto emptied = addToCart(anna, cartId, {});
  EXPECT_EQ(ShopHarness::text(*cartRows(emptied)), "");
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM cart_row WHERE id_cart = ?", cartId), 0);
  // Emptying removes the rows but keeps the cart record, and neither later request has started a
  // second cart.
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM cart"), 1);
}

TEST_F(CartTest, RefusesForeignCartsWrongKeysAndInvalidRows) {
  const auto anna = shop.registerCustomer("anna@example.hu");
  const auto bela = shop.registerCustomer("bela@example.hu");
  const auto picks = combinations(2);
  const auto [p1, c1] = picks[0];
  const auto [p2, c2] = picks[1];
  const auto annasCart = ShopHarness::text(addToCart(anna, "", {{p1, c1, 1}}).at("reqNewCart").at("id_cart"));

  // Bela's id is paired with Anna's key: a key that exists but belongs to another customer must
  // not open the cart.
  auto forgedKey = bela;
  forgedKey.key = anna.key;
  struct Case {
    const char* what;
    ShopHarness::Customer customer;
    std::string cart;
    std::vector<Row> rows;
  };
  // Each case breaks one rule and keeps the other values valid, so a refusal points to that rule.
  // In the third case both ids exist, but c2 belongs to p2. The first two send p2 with quantity 5,
  // so a wrongly accepted request would show in the stored product and quantity checked at the
  // end.
  const std::vector<Case> cases = {
      {"someone else's cart", bela, annasCart, {{p2, c2, 5}}},
      {"wrong secure key", forgedKey, annasCart, {{p2, c2, 5}}},
      {"combination of another product", anna, annasCart, {{p1, c2, 1}}},
      {"unknown product", anna, annasCart, {{999999, c1, 1}}},
      {"negative quantity", anna, annasCart, {{p1, c1, -1}}},
      {"unknown cart", anna, "424242", {{p1, c1, 1}}},
  };
  for (const auto& c : cases) {
    const auto answer = addToCart(c.customer, c.cart, c.rows);
    // The refusal still answers the member that takes the app's progress indicator down.
    const auto* refusal = ShopHarness::path(answer, {"reqUpdateChart", "ok"});
    EXPECT_TRUE(refusal && *refusal == false) << c.what;
    for (const char* member : {"reqNewCart", "reqAddToCart"}) {
      EXPECT_FALSE(answer.contains(member)) << c.what << ": " << member;
    }
  }
  EXPECT_FALSE(addToCart(forgedKey, annasCart, {{p2, c2, 5}}).contains("reqCarts")) << "no carts for a wrong key";
  // The right key with bad rows differs from a wrong key: the rows are refused, yet the customer
  // still receives the carts.
  const auto refusedRows = addToCart(anna, annasCart, {{p1, c2, 1}});
  const auto* kept = ShopHarness::path(refusedRows, {"reqCarts", "answer", "carts", "cart", "id"});
  ASSERT_NE(kept, nullptr) << "a known customer gets the cart as it stands";
  EXPECT_EQ(ShopHarness::text(*kept), annasCart);
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM cart"), 1);
  // After all the refusals the stored row must still be the original one, quantity 1 of p1.
  EXPECT_EQ(shop.scalar("SELECT quantity FROM cart_row WHERE id_cart = ?", annasCart), 1);
  EXPECT_EQ(shop.scalar("SELECT id_product FROM cart_row WHERE id_cart = ?", annasCart), p1);
}

class AddressTest : public ::testing::Test {
 protected:
  // A complete address that is accepted as it stands, with only the mobile number filled. Each
  // call builds a new object, so a test can alter its copy freely.
  static boost::json::object address() {
    return {{"id_country", 143}, {"id_state", 0},      {"alias", "Otthon"},      {"id_manufacturer", 0},
            {"id_supplier", 0},  {"id_warehouse", 0},  {"deleted", 0},           {"lastname", "Kovács"},
            {"firstname", "Anna"}, {"address1", "Fő utca 1."}, {"address2", ""}, {"postcode", "1011"},
            {"city", "Budapest"}, {"phone_mobile", "+36 20 123 4567"}, {"phone", ""}};
  }
  ShopHarness shop;
};

TEST_F(AddressTest, StoresAValidAddressAndListsIt) {
  const auto anna = shop.registerCustomer("anna@example.hu");
  const auto answer = shop.request("reqAddNewAddress", ShopHarness::as(anna, address()));
  ASSERT_EQ(answer.at("reqAddNewAddress").at("ok"), true);
  const auto& stored = answer.at("reqAddNewAddress").at("answer").at("address").as_object();
  EXPECT_FALSE(ShopHarness::text(stored.at("id")).empty());
  for (const char* member : {"alias", "firstname", "lastname", "address1", "address2", "postcode", "city",
                             "phone", "phone_mobile"}) {
    EXPECT_EQ(stored.at(member), address().at(member)) << member;
  }
  // Neither member was sent: the company falls back to an empty text, and the country name comes
  // from id_country 143.
  EXPECT_EQ(stored.at("company"), "");
  EXPECT_EQ(stored.at("country"), "Magyarország");
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM address WHERE id_customer = ? AND city = 'Budapest'", anna.id), 1);

  const auto one = shop.request("reqUserUpdate", ShopHarness::as(anna, {}));
  EXPECT_TRUE(ShopHarness::path(one, {"reqAddress", "address"})->is_object()) << "one address alone";
  // The same address is sent a second time and is stored again, not merged, which turns the single
  // record into a list of two.
  shop.request("reqAddNewAddress", ShopHarness::as(anna, address()));
  const auto two = shop.request("reqUserUpdate", ShopHarness::as(anna, {}));
  EXPECT_EQ(ShopHarness::path(two, {"reqAddress", "address"})->as_array().size(), 2u);
}

TEST_F(AddressTest, RefusesInvalidAddresses) {
  const auto anna = shop.registerCustomer("anna@example.hu");
  // Every entry changes one member of the valid address. The mobile numbers miss the accepted
  // length on both sides: "123" has three digits and the long one sixteen.
  const std::vector<std::pair<std::string, boost::json::value>> changes = {
      {"firstname", ""},     {"lastname", ""},           {"address1", ""},        {"postcode", ""},
      {"city", ""},          {"alias", ""},              {"phone_mobile", "123"}, {"phone_mobile", "+36 20 12 34 56 78 90 12"},
      {"id_country", 9999},  {"city", boost::json::string(500, 'x')},
  };
  for (const auto& [member, value] : changes) {
    auto options = address();
    options[member] = value;
    const auto answer = shop.request("reqAddNewAddress", ShopHarness::as(anna, options));
    EXPECT_EQ(answer.at("reqAddNewAddress").at("ok"), false) << member << " = " << boost::json::serialize(value);
  }
  // One of the two phone members is enough, so an empty mobile number passes when the home number
  // is usable.
  auto homePhoneOnly = address();
  homePhoneOnly["phone_mobile"] = "";
  homePhoneOnly["phone"] = "06 1 234 5678";
  EXPECT_EQ(shop.request("reqAddNewAddress", ShopHarness::as(anna, homePhoneOnly)).at("reqAddNewAddress").at("ok"), true);
  // The ten refused addresses left no row behind, so only the home-phone address is counted.
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM address"), 1);
}

TEST_F(AddressTest, RefusesAWrongSecureKey) {
  const auto anna = shop.registerCustomer("anna@example.hu");
  auto forged = anna;
  forged.key = std::string(32, '0');
  // The second set of options names no customer at all, and is refused in the same way as a wrong
  // key.
  for (const auto& options : {ShopHarness::as(forged, address()), address()}) {
    const auto answer = shop.request("reqAddNewAddress", options);
    EXPECT_EQ(answer.at("reqAddNewAddress").at("ok"), false);
    EXPECT_FALSE(answer.contains("reqAddress"));
  }
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM address"), 0);
}

// The cases sit on the length limits: "1234" passes and "123" does not, and thirteen digits after
// "00" pass where fourteen without a prefix fail. A leading plus does not count as a digit, so
// "+123" is too short, and a second plus is refused. Spaces between digits are accepted.
TEST(PhoneCheckTest, AcceptsWhatTheClientAccepts) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"+36201234567", true},    {"+36 20 123 4567", true}, {"06 20 123 4567", true},
      {"1234", true},            {"00" + std::string(13, '5'), true}, {"123", false},
      {std::string(14, '5'), false}, {"+123", false},      {"+36+201234567", false},
      {"", false},               {"phone", false},
  };
  for (const auto& [phone, usable] : cases) {
    EXPECT_EQ(lumo::shop::AddressService::usablePhone(phone), usable) << phone;
  }
}

}  // namespace
