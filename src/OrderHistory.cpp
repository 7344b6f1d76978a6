/*
 * Turns the stored "orders" JSON into sorted Order values and writes their amounts as text. A call
 * to stored() finds the record in the settings and hands it to of(), which builds each order
 * through orderOf and lineOf and then sorts them. Nothing is cached, so each call reads the record
 * and the catalogue's names afresh.
 */
#include "src/OrderHistory.hpp"

#include "platform/json/Json.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"
#include "src/screens/CartLine.hpp"

#include <algorithm>
#include <cmath>

namespace {

namespace json = boost::json;

// Turns NaN and infinity into an absent value, so that sums and price texts only get finite
// numbers.
std::optional<double> amountOf(const json::value& record, std::string_view name) {
  const double value = lumo::json::toNumber(lumo::json::member(record, name));
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Order::date is cut to the day, so the full stamp travels beside the order to separate orders of
// the same day.
struct Sorted {
  std::string date;  // the full stamp, for the order
  double id;         // NaN without one
  OrderHistory::Order order;
};

// Stamps compare as text, which follows time only while they share one year-first, fixed-width
// format; an empty stamp sorts last.
bool newer(const Sorted& a, const Sorted& b) {
  if (a.date != b.date) return a.date > b.date;
  // NaN compares false both ways, so without this line it would tie with both 12 and 9 and break
  // the strict weak ordering that stable_sort requires.
  if (std::isnan(a.id) || std::isnan(b.id)) return !std::isnan(a.id) && std::isnan(b.id);
  return a.id > b.id;
}

}  // namespace

std::vector<OrderHistory::Order> OrderHistory::stored() {
  const json::value* orders = lumo::json::member(Game::settings, "orders");
  return orders != nullptr ? of(*orders) : std::vector<Order>{};
}

std::vector<OrderHistory::Order> OrderHistory::of(const json::value& orders) {
  std::vector<Sorted> sorted;
  const auto add = [&sorted](const json::value& record) {
    if (!record.is_object()) return;
    sorted.push_back({lumo::json::textOrEmpty(record, "date_add"), lumo::json::toNumber(lumo::json::member(record, "id")),
                      orderOf(record)});
  };
  // The keys are ignored, as the cart id is read from the record itself; a value that is neither
  // object nor array gives an empty list.
  if (const json::object* byCart = orders.if_object()) {
    for (const auto& entry : *byCart) add(entry.value());
  } else if (const json::array* list = orders.if_array()) {
    for (const json::value& record : *list) add(record);
  }
  std::ranges::stable_sort(sorted, newer);
  std::vector<Order> result;
  result.reserve(sorted.size());
  for (Sorted& entry : sorted) result.push_back(std::move(entry.order));
  return result;
}

OrderHistory::Order OrderHistory::orderOf(const json::value& record) {
  Order order;
  order.cartId = lumo::json::textOrEmpty(record, "id_cart");
  order.date = lumo::json::textOrEmpty(record, "date_add").substr(0, 10);
  order.reference = lumo::json::textOrEmpty(record, "reference");
  order.stateKey = stateKeyOf(lumo::json::member(record, "current_state"));
  order.delivery = amountOf(record, "total_shipping");
  order.totalPaid = amountOf(record, "total_paid");
  const json::value* rows = lumo::json::walk(record, {"associations", "order_rows", "order_row"});
  for (const json::value& row : lumo::json::listOf(rows)) {
    if (!row.is_object()) continue;
    order.lines.push_back(lineOf(row));
    const std::optional<double>& quantity = order.lines.back().quantity;
    // Quantities 2, absent and 1 give 3; pieces stays absent when no line has a quantity.
    if (quantity) order.pieces = order.pieces.value_or(0) + *quantity;
  }
  return order;
}

OrderHistory::Line OrderHistory::lineOf(const json::value& row) {
  Line line;
  const std::string productId = lumo::json::textOrEmpty(row, "product_id");
  const json::value* product = productId.empty() ? nullptr : Catalogue::product(productId);
  line.name = product != nullptr ? Catalogue::shownName(*product) : std::string();
  // Covers both a product not found in the catalogue and one whose shown name is empty.
  if (line.name.empty()) line.name = lumo::json::textOrEmpty(row, "product_name");
  line.options = CartLine::optionNames(lumo::json::textOrEmpty(row, "product_attribute_id"));
  line.quantity = amountOf(row, "product_quantity");
  line.unitPrice = amountOf(row, "unit_price_tax_incl");
  return line;
}

// The shop's order states by their usual numbers.
const char* OrderHistory::stateKeyOf(const json::value* state) {
  // NaN equals no number, so it falls through to "".
  const double number = lumo::json::toNumber(state);
  if (number == 1) return "OrderStateAwaitingPayment";
  if (number == 2 || number == 3) return "OrderStatePreparing";
  if (number == 4) return "OrderStateShipped";
  if (number == 5) return "OrderStateDelivered";
  if (number == 6) return "OrderStateCancelled";
  return "";
}

std::string OrderHistory::amountText(const std::optional<double>& gross) {
  return gross ? Game::priceText(std::round(*gross)) : std::string(DASH);
}
