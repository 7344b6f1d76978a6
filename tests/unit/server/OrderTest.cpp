// Placing an order: ownership, recomputed totals, one order per cart, stock taken.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <latch>
#include <set>
#include <thread>

#include "ShopHarness.hpp"
#include "server/CartService.hpp"

namespace {

// Rounds to a whole amount with halves going up: a net of 999 gives 1268.73, plus 0.5, floored to
// 1269.
double addTax(double net) { return std::floor(net * 1.27 + 0.5); }

// Each test gets a fresh fixture, hence a shop and database of its own, so the tests may count
// whole tables and expect exact numbers.
class OrderTest : public ::testing::Test {
 protected:
  // One cart line. `net` is the price of a single unit before tax, not of the whole line.
  struct Line {
    std::int64_t product;
    std::int64_t combination;
    int quantity;
    double net;
  };

  // Leaves Anna signed up with an address and a filled, still unordered cart. Its contents match
  // `lines`, which order() relies on to build a request the shop accepts.
  void SetUp() override {
    anna = shop.registerCustomer("anna@example.hu");
    address = addAddress(anna);
    // Picks the lowest suitable combination of each of two products. At least 5 in stock covers
    // the quantities ordered here, and a `my_price` that differs from `price` makes a total
    // computed from the wrong column show up.
    auto rows = shop.db().prepare(
        "SELECT c.id_product, MIN(c.id), p.my_price FROM combination c JOIN product p ON p.id = c.id_product "
        "WHERE c.quantity >= 5 AND p.price <> p.my_price GROUP BY c.id_product ORDER BY c.id_product LIMIT 2");
    // The first line gets quantity 2 and the second 1. PlacesTheOrderOnceWithRecomputedTotals has
    // these two numbers written into its expectations.
    int quantity = 2;
    while (rows.step()) {
      lines.push_back({rows.integer(0), rows.integer(1), quantity--, std::strtod(rows.text(2).c_str(), nullptr)});
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests can index lines[0]
    // and lines[1] without checking.
    ASSERT_EQ(lines.size(), 2u);
    cartId = fillCart(anna, lines);
  }

  // Returns the new address's id as text, the form in which order requests carry it. An answer
  // without the expected members makes at() throw, which fails the test.
  std::string addAddress(const ShopHarness::Customer& customer) {
    const auto answer = shop.request(
        "reqAddNewAddress",
        ShopHarness::as(customer, {{"id_country", 143}, {"alias", "Otthon"}, {"lastname", "Kovács"},
                                   {"firstname", "Anna"}, {"address1", "Fő utca 1."}, {"address2", ""},
                                   {"postcode", "1011"}, {"city", "Budapest"}, {"phone_mobile", "+36201234567"},
                                   {"phone", ""}}));
    return ShopHarness::text(answer.at("reqAddNewAddress").at("answer").at("address").at("id"));
  }

  // An empty `id_cart` asks for a new cart, and the answer then comes under "reqNewCart" instead
  // of the request's own name. Changing an open cart is answered under "reqUpdateChart".
  std::string fillCart(const ShopHarness::Customer& customer, const std::vector<Line>& cartLines) {
    boost::json::array rows;
    for (const auto& l : cartLines) {
      rows.push_back(boost::json::object{{"id_product", std::to_string(l.product)},
                                         {"id_product_attribute", std::to_string(l.combination)},
                                         {"quantity", l.quantity}});
    }
    const auto answer = shop.request("reqAddToCart", ShopHarness::as(customer, {{"id_cart", ""}, {"products", rows}}));
    return ShopHarness::text(answer.at("reqNewCart").at("id_cart"));
  }

  // The order request as the client builds it, with carrier 12 (delivery price 1490).
  boost::json::object order(const ShopHarness::Customer& customer, const std::string& cart) const {
    // The net sum stays unrounded and tax is added once to the whole. Rounding per unit could
    // differ: two units at net 1 give addTax(2) = 3, while addTax(1) twice gives only 2.
    double net = 0;
    boost::json::array products;
    for (const auto& l : lines) {
      net += l.net * l.quantity;
      products.push_back(boost::json::object{
          {"id_product", std::to_string(l.product)}, {"id_product_attribute", std::to_string(l.combination)},
          {"quantity", std::to_string(l.quantity)},  {"name", "x"}, {"reference", "x"},
          {"product_price", l.net}, {"unit_price_tax_incl", addTax(l.net)}, {"unit_price_tax_excl", l.net}});
    }
    // Delivery counts the same with and without tax, so it is added after addTax and never taxed.
    const double delivery = 1490;
    // Both address ids come from the fixture, whoever the customer is. An order meant to succeed
    // for another customer needs them replaced, as the concurrent test does.
    return ShopHarness::as(customer, {
        {"id_address_deliv", address}, {"id_address_inv", address}, {"id_cart", cart}, {"id_currency", 4},
        {"id_lang", 0}, {"id_carrier", 12}, {"order_module", "bankwire"}, {"order_payment", "Elektronikus Bank"},
        {"total_paid", addTax(net) + delivery}, {"total_paid_real", addTax(net) + delivery},
        {"total_products", net}, {"total_products_wt", addTax(net)}, {"id_status", 0},
        {"total_discounts", 0}, {"total_discounts_tax_incl", 0}, {"total_discounts_tax_excl", 0},
        {"total_paid_tax_incl", addTax(net) + delivery}, {"total_paid_tax_excl", net + delivery},
        {"total_shipping", delivery}, {"total_shipping_tax_incl", delivery}, {"total_shipping_tax_excl", delivery},
        {"products", products}});
  }

  std::int64_t stockOf(const Line& l) {
    return shop.scalar("SELECT quantity FROM combination WHERE id = ?", l.combination);
  }
  // Writes to the database directly, past the service, so a test can set up an exact shortage.
  void setStock(const Line& l, std::int64_t quantity) {
    shop.db().prepare("UPDATE combination SET quantity = ? WHERE id = ?").bindAll(quantity, l.combination).run();
  }

  // Success needs both the "ok" flag and an order record whose "valid" is the text "1". path()
  // gives nullptr when a refusal carries no such record, which counts as not accepted.
  static bool accepted(const boost::json::object& answer) {
    const auto* valid = ShopHarness::path(answer, {"reqPlaceOrder", "answer", "order", "valid"});
    return answer.at("reqPlaceOrder").at("ok") == true && valid && *valid == "1";
  }

  ShopHarness shop;
  ShopHarness::Customer anna;
  std::string address;
  // order() builds products and totals from this list, so it has to match the cart being ordered,
  // unless a mismatch is what the test wants.
  std::vector<Line> lines;
  std::string cartId;
};

TEST_F(OrderTest, PlacesTheOrderOnceWithRecomputedTotals) {
  // The seeded stock is only known to be at least 5, so the test compares against the value read
  // before the order.
  const auto before0 = stockOf(lines[0]);
  const auto before1 = stockOf(lines[1]);
  const auto first = shop.request("reqPlaceOrder", order(anna, cartId));
  ASSERT_TRUE(accepted(first)) << boost::json::serialize(first);
  const auto& orders = first.at("reqOrders").as_array();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(ShopHarness::text(orders[0].at("id_cart")), cartId);

  // The literal 2 and 1 are the quantities SetUp assigned, written out so that the expected total
  // does not depend on order().
  const double net = lines[0].net * 2 + lines[1].net;
  auto stored = shop.db().prepare(
      "SELECT total_products, total_products_wt, total_shipping, total_paid, payment FROM orders WHERE id_cart = ?");
  ASSERT_TRUE(stored.bind(1, cartId).step());
  // The net total is an unrounded floating-point sum, so it gets a tolerance. The totals after it
  // are whole numbers once addTax has rounded, and are compared exactly.
  EXPECT_NEAR(stored.real(0), net, 1e-6);
  EXPECT_EQ(stored.real(1), addTax(net));
  EXPECT_EQ(stored.real(2), 1490);
  EXPECT_EQ(stored.real(3), addTax(net) + 1490);
  EXPECT_EQ(stored.text(4), "Elektronikus Bank");
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM order_detail"), 2);
  EXPECT_EQ(stockOf(lines[0]), before0 - 2);
  EXPECT_EQ(stockOf(lines[1]), before1 - 1);

  // A repeated tap or a retried request: refused, still one order, stock taken once.
  const auto second = shop.request("reqPlaceOrder", order(anna, cartId));
  EXPECT_EQ(second.at("reqPlaceOrder").at("ok"), false);
  EXPECT_FALSE(accepted(second));
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM orders"), 1);
  EXPECT_EQ(stockOf(lines[0]), before0 - 2);

  // The ordered cart is no longer listed as open, and changing it starts a new cart.
  const auto refresh = shop.request("reqUserUpdate", ShopHarness::as(anna, {}));
  EXPECT_EQ(ShopHarness::text(*ShopHarness::path(refresh, {"reqCarts", "answer", "carts"})), "");
  // The empty product list would clear the cart if the shop still treated it as open. The two rows
  // counted below show that the ordered cart kept its contents.
  const auto changed = shop.request("reqAddToCart", ShopHarness::as(anna, {{"id_cart", cartId}, {"products", boost::json::array{}}}));
  EXPECT_TRUE(changed.contains("reqNewCart"));
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM cart_row WHERE id_cart = ?", cartId), 2);
}

TEST_F(OrderTest, RefusesTamperedTotalsAndLines) {
  // Each number is added to the correct value of that one member, leaving the rest consistent. For
  // instance -1490 turns total_shipping into 0, as if delivery were free.
  const std::vector<std::pair<std::string, double>> tampered = {
      {"total_paid", -1},          {"total_paid_real", -100},   {"total_products", -1},
      {"total_products_wt", -1},   {"total_paid_tax_incl", 1},  {"total_paid_tax_excl", -500},
      {"total_shipping", -1490},   {"total_shipping_tax_incl", 10}, {"total_discounts", 100},
  };
  for (const auto& [member, change] : tampered) {
    auto options = order(anna, cartId);
    options[member] = lumo::json::toNumber(options.at(member)) + change;
    const auto answer = shop.request("reqPlaceOrder", options);
    EXPECT_EQ(answer.at("reqPlaceOrder").at("ok"), false) << member;
  }
  // A total that is absent must be refused too, not taken as agreeing with the shop's own sum.
  auto missing = order(anna, cartId);
  missing.erase("total_paid");
  EXPECT_EQ(shop.request("reqPlaceOrder", missing).at("reqPlaceOrder").at("ok"), false);

  // The totals still cover both lines, so only the product list disagrees with the cart.
  auto fewerLines = order(anna, cartId);
  fewerLines["products"].as_array().pop_back();
  EXPECT_EQ(shop.request("reqPlaceOrder", fewerLines).at("reqPlaceOrder").at("ok"), false);

  // The stock of at least 5 would cover this quantity, so the refusal has to come from the
  // mismatch with the cart's 2.
  auto moreOfOne = order(anna, cartId);
  moreOfOne["products"].as_array()[0].as_object()["quantity"] = "5";
  EXPECT_EQ(shop.request("reqPlaceOrder", moreOfOne).at("reqPlaceOrder").at("ok"), false);

  for (const auto& [member, value] : std::vector<std::pair<std::string, boost::json::value>>{
           {"id_carrier", 999}, {"order_module", "free"}, {"id_address_deliv", ""}, {"id_cart", ""}}) {
    auto options = order(anna, cartId);
    options[member] = value;
    EXPECT_EQ(shop.request("reqPlaceOrder", options).at("reqPlaceOrder").at("ok"), false) << member;
  }
  // The same cart served for every attempt above, so a single one slipping through would leave a
  // row here.
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM orders"), 0);
}

TEST_F(OrderTest, RefusesSomeoneElsesCartAddressOrKey) {
  const auto bela = shop.registerCustomer("bela@example.hu");
  const auto belasAddress = addAddress(bela);

  // Bela signs in with his own valid key but names Anna's cart.
  EXPECT_EQ(shop.request("reqPlaceOrder", order(bela, cartId)).at("reqPlaceOrder").at("ok"), false);

  auto foreignAddress = order(anna, cartId);
  foreignAddress["id_address_inv"] = belasAddress;
  EXPECT_EQ(shop.request("reqPlaceOrder", foreignAddress).at("reqPlaceOrder").at("ok"), false);

  // Anna's customer id goes with a key that is valid, but for Bela.
  auto forged = order(anna, cartId);
  forged["secure_key"] = bela.key;
  const auto forgedAnswer = shop.request("reqPlaceOrder", forged);
  EXPECT_EQ(forgedAnswer.at("reqPlaceOrder").at("ok"), false);
  // A refused key must not bring back the customer's order list, which a successful order returns.
  EXPECT_FALSE(forgedAnswer.contains("reqOrders"));

  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM orders"), 0);
  // The untouched request still succeeds, so the refusals were caused by the changed members and
  // did not use up the cart.
  EXPECT_TRUE(accepted(shop.request("reqPlaceOrder", order(anna, cartId))));
}

TEST_F(OrderTest, RefusesALineBeyondItsStockAndTakesNothing) {
  // One unit short on the first line only: 1 in stock for 2 ordered. The second line could be
  // served, so its unchanged stock shows that an order is taken whole or not at all.
  setStock(lines[0], lines[0].quantity - 1);
  const auto before1 = stockOf(lines[1]);
  const auto refusedAnswer = shop.request("reqPlaceOrder", order(anna, cartId));
  EXPECT_EQ(refusedAnswer.at("reqPlaceOrder").at("ok"), false);
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM orders"), 0);
  EXPECT_EQ(stockOf(lines[0]), lines[0].quantity - 1);
  EXPECT_EQ(stockOf(lines[1]), before1);

  // The boundary case: stock exactly equal to the quantity is enough and ends at 0.
  setStock(lines[0], lines[0].quantity);
  EXPECT_TRUE(accepted(shop.request("reqPlaceOrder", order(anna, cartId))));
  EXPECT_EQ(stockOf(lines[0]), 0);
}

// Customers order the same lines at once: the stock of the first line covers two orders.
TEST_F(OrderTest, ConcurrentOrdersNeverSellMoreThanTheStock) {
  struct Buyer {
    ShopHarness::Customer customer;
    std::string address;
    std::string cart;
  };
  std::vector<Buyer> buyers;
  // Carts are filled one after another before the stock is lowered, so the threads compete only in
  // placing the order.
  for (int i = 0; i < 6; ++i) {
    auto customer = shop.registerCustomer("buyer" + std::to_string(i) + "@example.hu");
    auto at = addAddress(customer);
    auto cart = fillCart(customer, lines);
    buyers.push_back({customer, at, cart});
  }
  // With 2 per order this is 5 units: two orders take 4, and the 1 left cannot serve a third. The
  // second line's 100 units never run short, so only the first line limits the result.
  setStock(lines[0], 2 * lines[0].quantity + 1);
  setStock(lines[1], 100);

  std::atomic<int> placed = 0;
  // Holds every thread until all have built their client, so that the requests overlap instead of
  // trickling in.
  std::latch ready(static_cast<std::ptrdiff_t>(buyers.size()));
  std::vector<std::thread> threads;
  for (const auto& buyer : buyers) {
    auto options = order(buyer.customer, buyer.cart);
    // The cart and key are the buyer's, so the addresses must be too, or the order would be
    // refused for a reason other than stock.
    options["id_address_deliv"] = options["id_address_inv"] = buyer.address;
    threads.emplace_back([this, options, &placed, &ready] {
      const auto client = shop.newClient();
      ready.arrive_and_wait();
      if (accepted(ShopHarness::request(*client, "reqPlaceOrder", options))) ++placed;
    });
  }
  for (auto& thread : threads) thread.join();

  // Two of the six succeed. The order count and both stocks must agree with that, so a refused
  // order that still took units would show.
  EXPECT_EQ(placed, 2);
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM orders"), 2);
  EXPECT_EQ(stockOf(lines[0]), 1);
  EXPECT_EQ(stockOf(lines[1]), 100 - 2 * lines[1].quantity);
}

TEST_F(OrderTest, RefusesAnEmptyCart) {
  const auto emptied = shop.request("reqAddToCart", ShopHarness::as(anna, {{"id_cart", cartId}, {"products", boost::json::array{}}}));
  ASSERT_TRUE(emptied.contains("reqUpdateChart"));
  // With no lines, order() sends no products and only the delivery price as total. The request
  // then agrees with the emptied cart, leaving the emptiness itself as the reason to refuse.
  lines.clear();
  EXPECT_EQ(shop.request("reqPlaceOrder", order(anna, cartId)).at("reqPlaceOrder").at("ok"), false);
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM orders"), 0);
}

}  // namespace

namespace {

// The order history reads each order's reference, state and lines from the orders list.
TEST_F(OrderTest, ListedOrdersCarryTheirReferenceStateAndLines) {
  const auto placed = shop.request("reqPlaceOrder", order(anna, cartId));
  ASSERT_TRUE(accepted(placed)) << boost::json::serialize(placed);
  const auto& listed = placed.at("reqOrders").as_array().at(0).as_object();
  const std::string reference = ShopHarness::text(listed.at("reference"));
  EXPECT_EQ(reference.size(), 9u);
  EXPECT_EQ(reference.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << reference;
  EXPECT_EQ(ShopHarness::text(listed.at("current_state")), "1");  // a bank transfer awaits its payment
  const auto& rows = listed.at("associations").at("order_rows").at("order_row").as_array();
  ASSERT_EQ(rows.size(), 2u);
  // Rows are compared by position, so the listing has to keep the order in which the cart was
  // filled.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(ShopHarness::text(rows[i].at("product_id")), std::to_string(lines[i].product));
    EXPECT_EQ(ShopHarness::text(rows[i].at("product_attribute_id")), std::to_string(lines[i].combination));
    EXPECT_EQ(ShopHarness::text(rows[i].at("product_quantity")), std::to_string(lines[i].quantity));
    // The listed price is text and holds the taxed price of one unit, not of the line.
    EXPECT_EQ(std::strtod(ShopHarness::text(rows[i].at("unit_price_tax_incl")).c_str(), nullptr), addTax(lines[i].net));
    EXPECT_FALSE(ShopHarness::text(rows[i].at("product_name")).empty());
  }
  // Every order id has a reference of its own.
  std::set<std::string> references;
  // The set drops duplicates, so two ids sharing a reference would leave it with fewer than 2000
  // entries.
  for (std::int64_t id = 1; id <= 2000; ++id) references.insert(lumo::shop::CartService::orderReference(id));
  EXPECT_EQ(references.size(), 2000u);
}

}  // namespace
