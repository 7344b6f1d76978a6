/*
 * Stores shop carts and turns stored carts and orders into JSON records. A cart update is parsed
 * and checked first, then written in one transaction: the cart is kept or a new one created, its
 * rows are replaced, and its carrier, addresses, language and currency are overwritten. The
 * listing side starts from a customer id and runs a nested query for the rows of each cart or
 * order it finds. Once an order names a cart, that cart is closed: updates go to a new one and the
 * open list leaves it out.
 */
#include "server/CartService.hpp"

#include <cmath>

#include "server/AddressService.hpp"
#include "server/RecordShapes.hpp"
#include "server/ShopDatabase.hpp"
#include "server/SqlTransaction.hpp"

namespace lumo::shop {

namespace {

constexpr double kLargestQuantity = 1000;
// Counts entries as sent, including those skipped later for a product id of 0: 200 pass, 201
// refuse the whole update.
constexpr std::size_t kMostRows = 200;

}  // namespace

CartService::CartService(ShopDatabase& db, AddressService& addresses)
    : db_(db), addresses_(addresses) {}

// The checks that can refuse the request all run before the transaction starts, so a refusal
// leaves the stored cart as it was.
std::optional<CartService::Update> CartService::replaceRows(std::int64_t customerId,
                                                            const boost::json::object& options) {
  const auto rowsSent = parseRows(options.if_contains("products"));
  if (!rowsSent) return std::nullopt;
  Update update;
  update.cartId = RecordShapes::idOf(options.if_contains("id_cart"));
  // An id of 0 skips this check and leads to a new cart; an unknown cart or another customer's
  // refuses the request instead.
  if (update.cartId != 0 && !belongsTo(update.cartId, customerId)) return std::nullopt;
  SqlTransaction transaction(db_);
  // An ordered cart keeps its rows, since the order still points to it. The caller must read
  // cartId from the result, as it may differ from the id sent.
  if (update.cartId == 0 || isOrdered(update.cartId)) {
    update.cartId = createCart(customerId);
    update.created = true;
  }
  storeRows(update.cartId, *rowsSent);
  storeChoices(update.cartId, customerId, options);
  transaction.commit();
  return update;
}

// Brings the shapes a client may send to one list. A missing member or a value that counts as
// false gives no rows, which makes replaceRows empty the cart; other values that are neither list
// nor object are refused. One bad entry refuses the whole list, so no cart is stored in part.
std::optional<std::vector<CartService::Row>> CartService::parseRows(const boost::json::value* products) {
  std::vector<Row> rows;
  if (!products) return rows;
  boost::json::array list;
  if (products->is_array()) {
    list = products->as_array();
  } else if (products->is_object()) {
    list.push_back(*products);
  } else if (!lumo::json::truthy(products)) {
    return rows;
  } else {
    return std::nullopt;
  }
  if (list.size() > kMostRows) return std::nullopt;
  for (const auto& entry : list) {
    const auto row = parseRow(entry);
    if (!row) return std::nullopt;
    if (row->idProduct != 0) rows.push_back(*row);
  }
  return rows;
}

std::optional<CartService::Row> CartService::parseRow(const boost::json::value& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto& record = entry.as_object();
  Row row;
  row.idProduct = RecordShapes::idOf(record.if_contains("id_product"));
  // The sent value is looked at again: one that loosely equals 0 gives a row that parseRows skips,
  // while a missing or otherwise unusable id refuses the update.
  if (row.idProduct == 0) {
    const auto* id = record.if_contains("id_product");
    return id && lumo::json::looseEquals(*id, boost::json::value(0)) ? std::optional<Row>(row)
                                                                    : std::nullopt;
  }
  row.idCombination = RecordShapes::idOf(record.if_contains("id_product_attribute"));
  const double quantity = lumo::json::toNumber(record.if_contains("quantity"));
  // These checks must precede the cast, which is undefined for NaN, infinity or a value too large
  // for the integer. 0 and 1000 pass; -1, 1001 and 2.5 do not.
  if (!std::isfinite(quantity) || quantity < 0 || quantity > kLargestQuantity ||
      quantity != std::floor(quantity)) {
    return std::nullopt;
  }
  row.quantity = static_cast<std::int64_t>(quantity);
  if (!sellable(row)) return std::nullopt;
  return row;
}

// Matching both ids keeps a combination from being stored under another product. A product with no
// combinations finds no row, so it cannot be put in a cart.
bool CartService::sellable(const Row& row) {
  auto found = db_.prepare(
      "SELECT 1 FROM combination c JOIN product p ON p.id = c.id_product "
      "WHERE c.id = ? AND c.id_product = ? AND p.active = 1");
  return found.bindAll(row.idCombination, row.idProduct).step();
}

// The choices start at 0 and storeChoices fills them in within the same transaction. The new id
// must be read before another insert replaces it.
std::int64_t CartService::createCart(std::int64_t customerId) {
  const std::string stamp = RecordShapes::now();
  db_.prepare(
         "INSERT INTO cart(id_customer, id_carrier, id_address_delivery, id_address_invoice, "
         "id_lang, id_currency, date_add, date_upd) VALUES(?, 0, 0, 0, 0, 0, ?, ?)")
      .bindAll(customerId, stamp, stamp)
      .run();
  return db_.lastInsertId();
}

// Positions count from 0 in the order sent and rows() sorts by them, so the client's order is
// kept. An empty list leaves the cart with no rows.
void CartService::storeRows(std::int64_t cartId, const std::vector<Row>& rows) {
  db_.prepare("DELETE FROM cart_row WHERE id_cart = ?").bind(1, cartId).run();
  auto insert = db_.prepare(
      "INSERT INTO cart_row(id_cart, position, id_product, id_product_attribute, quantity) "
      "VALUES(?, ?, ?, ?, ?)");
  int position = 0;
  for (const auto& row : rows) {
    insert.bindAll(cartId, position++, row.idProduct, row.idCombination, row.quantity).run();
    insert.reset();
  }
}

// Overwrites every choice, so an earlier one is not kept when the request leaves it out. An
// inactive or unknown carrier, or an address of another customer, becomes 0 rather than refusing
// the update.
void CartService::storeChoices(std::int64_t cartId, std::int64_t customerId,
                               const boost::json::object& options) {
  auto ownAddress = [&](const char* name) {
    const auto id = RecordShapes::idOf(options.if_contains(name));
    return id != 0 && addresses_.belongsTo(id, customerId) ? id : 0;
  };
  std::int64_t carrier = RecordShapes::idOf(options.if_contains("id_carrier"));
  auto known = db_.prepare("SELECT 1 FROM carrier WHERE id = ? AND active = 1");
  if (!known.bind(1, carrier).step()) carrier = 0;
  db_.prepare(
         "UPDATE cart SET id_carrier = ?, id_address_delivery = ?, id_address_invoice = ?, "
         "id_lang = ?, id_currency = ?, date_upd = ? WHERE id = ?")
      .bindAll(carrier, ownAddress("id_address_deliv"), ownAddress("id_address_inv"),
               RecordShapes::idOf(options.if_contains("id_lang")),
               RecordShapes::idOf(options.if_contains("id_currency")), RecordShapes::now(), cartId)
      .run();
}

bool CartService::belongsTo(std::int64_t cartId, std::int64_t customerId) {
  auto row = db_.prepare("SELECT 1 FROM cart WHERE id = ? AND id_customer = ?");
  return row.bindAll(cartId, customerId).step();
}

bool CartService::isOrdered(std::int64_t cartId) {
  auto row = db_.prepare("SELECT 1 FROM orders WHERE id_cart = ?");
  return row.bind(1, cartId).step();
}

std::vector<CartService::Row> CartService::rows(std::int64_t cartId) {
  std::vector<Row> rows;
  auto stored = db_.prepare(
      "SELECT id_product, id_product_attribute, quantity FROM cart_row WHERE id_cart = ? "
      "ORDER BY position");
  stored.bind(1, cartId);
  while (stored.step()) rows.push_back({stored.integer(0), stored.integer(1), stored.integer(2)});
  return rows;
}

// With no open carts the "carts" member is an empty string, not an object. cartRecord only reads,
// through statements of its own, so it does not disturb the id list being stepped here.
boost::json::object CartService::openCarts(std::int64_t customerId) {
  boost::json::array carts;
  auto ids = db_.prepare(
      "SELECT id FROM cart WHERE id_customer = ? AND id NOT IN (SELECT id_cart FROM orders) "
      "ORDER BY id");
  ids.bind(1, customerId);
  while (ids.step()) carts.push_back(cartRecord(ids.integer(0)));
  boost::json::value list = boost::json::string();
  if (!carts.empty()) list = boost::json::object{{"cart", RecordShapes::listOrSingle(std::move(carts))}};
  return {{"ok", true}, {"answer", boost::json::object{{"carts", std::move(list)}}}};
}

boost::json::object CartService::cartRecord(std::int64_t cartId) {
  auto cart = db_.prepare(
      "SELECT id, id_customer, id_carrier, id_address_delivery, id_address_invoice, id_lang, "
      "id_currency, date_add, date_upd FROM cart WHERE id = ?");
  cart.bind(1, cartId).step();
  boost::json::array rowRecords;
  // The cart statement stays on its row while rows() uses another, so column 3 can still be read.
  // Each row repeats the cart's delivery address because cart rows are read without one.
  for (const auto& row : rows(cartId)) {
    rowRecords.push_back(boost::json::object{
        {"id_product", RecordShapes::idText(row.idProduct)},
        {"id_product_attribute", RecordShapes::idText(row.idCombination)},
        {"id_address_delivery", RecordShapes::idText(cart.integer(3))},
        {"quantity", RecordShapes::idText(row.quantity)},
    });
  }
  return {
      {"id", RecordShapes::idText(cart.integer(0))},
      {"id_customer", RecordShapes::idText(cart.integer(1))},
      {"id_carrier", RecordShapes::idText(cart.integer(2))},
      {"id_address_delivery", RecordShapes::idText(cart.integer(3))},
      {"id_address_invoice", RecordShapes::idText(cart.integer(4))},
      {"id_lang", RecordShapes::idText(cart.integer(5))},
      {"id_currency", RecordShapes::idText(cart.integer(6))},
      {"date_add", cart.text(7)},
      {"date_upd", cart.text(8)},
      {"associations",
       boost::json::object{{"cart_rows", RecordShapes::association("cart_row", std::move(rowRecords))}}},
  };
}

// Column numbers follow the SELECT list, so a column added in the middle shifts those after it.
// The reference and current state are computed here, not read.
boost::json::array CartService::orders(std::int64_t customerId) {
  boost::json::array list;
  auto rows = db_.prepare(
      "SELECT id, id_cart, id_carrier, id_address_delivery, id_address_invoice, module, payment, "
      "total_products, total_products_wt, total_shipping, total_paid, valid, date_add "
      "FROM orders WHERE id_customer = ? ORDER BY id");
  rows.bind(1, customerId);
  while (rows.step()) {
    list.push_back(boost::json::object{
        {"id", RecordShapes::idText(rows.integer(0))},
        {"id_cart", RecordShapes::idText(rows.integer(1))},
        {"id_customer", RecordShapes::idText(customerId)},
        {"id_carrier", RecordShapes::idText(rows.integer(2))},
        {"id_address_delivery", RecordShapes::idText(rows.integer(3))},
        {"id_address_invoice", RecordShapes::idText(rows.integer(4))},
        {"module", rows.text(5)},
        {"payment", rows.text(6)},
        {"total_products", RecordShapes::priceText(rows.real(7))},
        {"total_products_wt", RecordShapes::priceText(rows.real(8))},
        {"total_shipping", RecordShapes::priceText(rows.real(9))},
        {"total_paid", RecordShapes::priceText(rows.real(10))},
        {"valid", RecordShapes::flag(rows.integer(11) != 0)},
        {"date_add", rows.text(12)},
        {"reference", orderReference(rows.integer(0))},
        {"current_state", RecordShapes::idText(orderState(rows.text(5)))},
        {"associations",
         boost::json::object{{"order_rows", RecordShapes::association("order_row", orderRows(rows.integer(0)))}}},
    });
  }
  return list;
}

// Names and prices come from order_detail rather than the product table, so a later catalogue
// change does not alter the lines of an old order.
boost::json::array CartService::orderRows(std::int64_t orderId) {
  boost::json::array list;
  auto rows = db_.prepare(
      "SELECT rowid, id_product, id_product_attribute, quantity, name, reference, unit_price_tax_excl, "
      "unit_price_tax_incl FROM order_detail WHERE id_order = ? ORDER BY rowid");
  rows.bind(1, orderId);
  while (rows.step()) {
    list.push_back(boost::json::object{
        {"id", RecordShapes::idText(rows.integer(0))},
        {"product_id", RecordShapes::idText(rows.integer(1))},
        {"product_attribute_id", RecordShapes::idText(rows.integer(2))},
        {"product_quantity", RecordShapes::idText(rows.integer(3))},
        {"product_name", rows.text(4)},
        {"product_reference", rows.text(5)},
        {"unit_price_tax_excl", RecordShapes::priceText(rows.real(6))},
        {"unit_price_tax_incl", RecordShapes::priceText(rows.real(7))},
    });
  }
  return list;
}

// Nine capital letters, a different text for every order id: the id is scrambled by
// rounds of a multiplication that is invertible modulo 26^9 (3^13 shares no factor with
// 26), so no two ids share a reference and neighbouring ids do not look alike.
std::string CartService::orderReference(std::int64_t orderId) {
  constexpr std::int64_t kLetters = 26;
  constexpr std::int64_t kSpace = 5429503678976;  // 26^9
  constexpr std::int64_t kFactor = 1594323;       // 3^13; kSpace * kFactor fits in 63 bits
  std::int64_t code = orderId % kSpace;
  // The remainder is taken in each round so that the next product still fits. Order 1 becomes
  // 1606668, then 2561547758109, then 3006121533728.
  for (int round = 0; round < 3; ++round) code = (code * kFactor + 12345) % kSpace;
  std::string reference(9, 'A');
  // Fills from the last letter to the first, one base-26 digit each. 3006121533728 leaves 14, so
  // the text ends in O; order 1 gets OKHFFYFTO.
  for (auto letter = reference.rbegin(); letter != reference.rend(); ++letter, code /= kLetters)
    *letter = static_cast<char>('A' + code % kLetters);
  return reference;
}

// A bank transfer waits for its payment; an order paid on delivery is prepared at once.
int CartService::orderState(const std::string& module) {
  constexpr int kAwaitingPayment = 1;
  constexpr int kBeingPrepared = 3;
  // Any module other than "bankwire", an empty one included, gives 3.
  return module == "bankwire" ? kAwaitingPayment : kBeingPrepared;
}

}  // namespace lumo::shop
