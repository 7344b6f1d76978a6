/*
 * An order is placed in one transaction: the request is checked against the stored cart, the lines
 * are priced from the product table, the client's totals are compared with the results, and only
 * then are the order, its lines and the lowered stock written. Checks that can fail for several
 * causes return a reason, with an empty string meaning success. The first failure ends the attempt
 * before store() and commit(), so the steps after it can rely on all that was checked earlier.
 */
#include "server/OrderService.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "server/AddressService.hpp"
#include "server/RecordShapes.hpp"
#include "server/ShopDatabase.hpp"
#include "server/SqlTransaction.hpp"

namespace lumo::shop {

namespace {

// Net amounts are summed from six-decimal prices; this absorbs the client's float sums.
constexpr double kTolerance = 0.01;

// An amount of 1000.004 matches an expected 1000, while 1000.02 does not. NaN and infinity never
// match.
bool near(double sent, double expected) {
  return std::isfinite(sent) && std::fabs(sent - expected) <= kTolerance;
}

double amount(const boost::json::object& options, std::string_view name) {
  return lumo::json::toNumber(options.if_contains(name));
}

}  // namespace

OrderService::OrderService(ShopDatabase& db, CartService& carts, AddressService& addresses)
    : db_(db), carts_(carts), addresses_(addresses) {}

boost::json::object OrderService::refused(const std::string& reason) {
  return {{"ok", false},
          {"answer", boost::json::object{{"order", boost::json::object{{"valid", "0"}}},
                                         {"error", reason}}}};
}

boost::json::object OrderService::place(std::int64_t customerId, const boost::json::object& options) {
  const auto cartId = RecordShapes::idOf(options.if_contains("id_cart"));
  // Opened before the first check, so that the cart, the prices and the stock are checked in the
  // same transaction that writes the order.
  SqlTransaction transaction(db_);
  if (const auto reason = refusal(customerId, cartId, options); !reason.empty()) return refused(reason);
  double shipping = 0;
  if (const auto reason = carrierPrice(RecordShapes::idOf(options.if_contains("id_carrier")), shipping);
      !reason.empty()) {
    return refused(reason);
  }
  const auto rows = carts_.rows(cartId);
  // Must pass before the totals are compared: it ties the request to the stored cart, from which
  // the prices and the stock are then worked out.
  if (!sameLines(rows, options.if_contains("products"))) return refused("the lines differ from the cart");
  if (!inStock(rows)) return refused("not enough stock");
  const auto orderLines = lines(rows);
  const auto totals = totalsOf(orderLines, shipping);
  if (const auto reason = totalsMismatch(totals, options); !reason.empty()) return refused(reason);
  const auto orderId = store(customerId, cartId, options, orderLines, totals);
  transaction.commit();
  return {{"ok", true},
          {"answer", boost::json::object{{"order", boost::json::object{
                                                        {"valid", "1"},
                                                        {"id", RecordShapes::idText(orderId)},
                                                        {"id_cart", RecordShapes::idText(cartId)},
                                                    }}}}};
}

// Returns the first reason that applies. Ownership is tested before the ordered state, so a
// customer who names someone else's cart learns only that it is unknown.
std::string OrderService::refusal(std::int64_t customerId, std::int64_t cartId,
                                  const boost::json::object& options) {
  if (cartId == 0 || !carts_.belongsTo(cartId, customerId)) return "unknown cart";
  if (carts_.isOrdered(cartId)) return "the cart was ordered already";
  const auto delivery = RecordShapes::idOf(options.if_contains("id_address_deliv"));
  const auto invoice = RecordShapes::idOf(options.if_contains("id_address_inv"));
  if (!addresses_.belongsTo(delivery, customerId) || !addresses_.belongsTo(invoice, customerId)) {
    return "unknown address";
  }
  if (paymentLabel(RecordShapes::textOf(options.if_contains("order_module"))).empty()) {
    return "unknown payment method";
  }
  const auto rows = carts_.rows(cartId);
  // A cart whose rows all have quantity 0 counts as empty, just like one without rows.
  const bool anything = std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.quantity > 0; });
  if (!anything) return "the cart is empty";
  return {};
}

// The result is the reason for refusal; `price` is written only when the carrier exists and is
// active, so the caller must look at the reason first.
std::string OrderService::carrierPrice(std::int64_t carrierId, double& price) {
  auto row = db_.prepare("SELECT price FROM carrier WHERE id = ? AND active = 1");
  if (!row.bind(1, carrierId).step()) return "unknown carrier";
  price = std::strtod(row.text(0).c_str(), nullptr);
  return {};
}

std::vector<OrderService::Line> OrderService::lines(const std::vector<CartService::Row>& rows) {
  std::vector<Line> result;
  // One prepared statement serves all rows, hence the reset at the end of each round. The texts go
  // into the Line before that, because the reset gives up the current row.
  auto product = db_.prepare("SELECT name_hu, reference, my_price FROM product WHERE id = ?");
  for (const auto& row : rows) {
    product.bind(1, row.idProduct).step();
    result.push_back({row, product.text(0), product.text(1), std::strtod(product.text(2).c_str(), nullptr)});
    product.reset();
  }
  return result;
}

// Tax is added to the sum and not line by line, so its rounding enters the total once. Lines of 2
// at 100.5 and 4 at 50.25 make 402 net before tax.
OrderService::Totals OrderService::totalsOf(const std::vector<Line>& lines, double shipping) {
  Totals totals;
  for (const auto& line : lines) totals.products += line.netPrice * static_cast<double>(line.row.quantity);
  totals.productsWt = RecordShapes::addTax(totals.products);
  totals.shipping = shipping;
  return totals;
}

// Shipping is compared as one figure with and without tax. For products of 1000 net and 1270 gross
// and shipping of 990, `total_paid` has to be 2260 and `total_paid_tax_excl` 1990. Discounts have
// to be sent as 0. The first field that differs is named in the reason.
std::string OrderService::totalsMismatch(const Totals& totals, const boost::json::object& options) {
  const double paid = totals.productsWt + totals.shipping;
  const std::pair<const char*, double> expected[] = {
      {"total_products", totals.products},
      {"total_products_wt", totals.productsWt},
      {"total_paid", paid},
      {"total_paid_real", paid},
      {"total_paid_tax_incl", paid},
      {"total_paid_tax_excl", totals.products + totals.shipping},
      {"total_shipping", totals.shipping},
      {"total_shipping_tax_incl", totals.shipping},
      {"total_shipping_tax_excl", totals.shipping},
      {"total_discounts", 0},
      {"total_discounts_tax_incl", 0},
      {"total_discounts_tax_excl", 0},
  };
  for (const auto& [name, value] : expected) {
    if (!near(amount(options, name), value)) return std::string(name) + " does not match";
  }
  return {};
}

// Both lists are sorted as copies, so the order in which the client sends its lines does not
// matter. Duplicates do: cart rows of 2 and 1 for one combination do not equal a single sent line
// of 3.
bool OrderService::sameLines(const std::vector<CartService::Row>& rows, const boost::json::value* sent) {
  if (!sent || !sent->is_array()) return false;
  std::vector<CartService::Row> lines;
  for (const auto& entry : sent->as_array()) {
    if (!entry.is_object()) return false;
    const auto& line = entry.as_object();
    const double quantity = lumo::json::toNumber(line.if_contains("quantity"));
    // NaN and infinity are turned away here because converting them to an integer below would be
    // undefined.
    if (!std::isfinite(quantity)) return false;
    lines.push_back({RecordShapes::idOf(line.if_contains("id_product")),
                     RecordShapes::idOf(line.if_contains("id_product_attribute")),
                     static_cast<std::int64_t>(quantity)});
  }
  auto stored = rows;
  std::sort(stored.begin(), stored.end());
  std::sort(lines.begin(), lines.end());
  return stored == lines;
}

// Runs inside the order's write transaction, so no other order can take the same stock
// between this check and the decrement in store().
bool OrderService::inStock(const std::vector<CartService::Row>& rows) {
  std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> wanted;
  // Rows of one combination are added up first: two rows of 3 need 6, so a stock of 5 is refused
  // although each row alone would fit.
  for (const auto& row : rows) wanted[{row.idProduct, row.idCombination}] += row.quantity;
  auto stock = db_.prepare("SELECT quantity FROM combination WHERE id = ? AND id_product = ?");
  for (const auto& [combination, quantity] : wanted) {
    // The map's key holds the product first, while the query takes the combination first. Matching
    // both also refuses a combination that belongs to another product.
    const bool known = stock.bindAll(combination.second, combination.first).step();
    const bool enough = known && stock.integer(0) >= quantity;
    stock.reset();
    if (quantity > 0 && !enough) return false;
  }
  return true;
}

// Doubles as the list of accepted payment methods: refusal() takes an empty label for an unknown
// method, so a module added here is accepted at once.
std::string OrderService::paymentLabel(const std::string& module) {
  if (module == "cashondelivery") return "Cash on delivery (COD)";
  if (module == "bankwire") return "Elektronikus Bank";
  return {};
}

// Checks nothing itself and relies on place() having done so in the same transaction. The order
// row goes in first because its lines refer to its id.
std::int64_t OrderService::store(std::int64_t customerId, std::int64_t cartId,
                                 const boost::json::object& options, const std::vector<Line>& lines,
                                 const Totals& totals) {
  const std::string module = RecordShapes::textOf(options.if_contains("order_module"));
  db_.prepare(
         "INSERT INTO orders(id_cart, id_customer, id_carrier, id_address_delivery, "
         "id_address_invoice, module, payment, total_products, total_products_wt, total_shipping, "
         "total_paid, valid, date_add) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)")
      .bindAll(cartId, customerId, RecordShapes::idOf(options.if_contains("id_carrier")),
               RecordShapes::idOf(options.if_contains("id_address_deliv")),
               RecordShapes::idOf(options.if_contains("id_address_inv")), module,
               paymentLabel(module), totals.products, totals.productsWt, totals.shipping,
               totals.productsWt + totals.shipping, RecordShapes::now())
      .run();
  // Fetched before the detail lines are inserted, since those inserts create rows of their own.
  const auto orderId = db_.lastInsertId();
  auto detail = db_.prepare(
      "INSERT INTO order_detail(id_order, id_product, id_product_attribute, quantity, name, "
      "reference, unit_price_tax_excl, unit_price_tax_incl) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
  auto stock = db_.prepare("UPDATE combination SET quantity = quantity - ? WHERE id = ?");
  for (const auto& line : lines) {
    detail.bindAll(orderId, line.row.idProduct, line.row.idCombination, line.row.quantity, line.name,
                   line.reference, line.netPrice, RecordShapes::addTax(line.netPrice))
        .run();
    detail.reset();
    // Each line takes its own share, so two lines of 3 lower the stock by 6, the sum that
    // inStock() compared.
    stock.bindAll(line.row.quantity, line.row.idCombination).run();
    stock.reset();
  }
  return orderId;
}

}  // namespace lumo::shop
