/*
 * Turns the cart and the shopper's choices held in Game::settings into an order request and sends
 * it. reqPlaceOrder first has the cart rows made into order lines, then has the addresses and
 * carrier checked, and only then works out the totals and calls sendRequest. A row or choice that
 * fails stops the order with a trace and a message to the shopper, while a missing or empty cart
 * stops it silently. The checks and the later steps each read settings afresh, so settings must
 * not change between them.
 */
#include "src/Game.hpp"

#include "platform/json/Json.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

namespace json = boost::json;

// The first text is the key matched against the selPayment setting, the second the label sent as
// order_payment. paymentMethods hands out a view of this array, which stays valid because the
// array is static.
constexpr std::array<Game::PaymentMethod, 2> kPaymentMethods{{
    {"cashondelivery", "Cash on delivery (COD)"},
    {"bankwire", "Elektronikus Bank"},
}};

// Whole amounts go out as integers, others as decimals; a missing number as null.
json::value amount(double n) {
  if (!std::isfinite(n)) return nullptr;
  // 12.0 goes out as 12 and 12.5 stays 12.5. The bound lies below 2^53, where doubles still hold
  // every whole number exactly, and keeps the cast within int64 range.
  if (std::trunc(n) == n && std::fabs(n) < 9e15) return static_cast<std::int64_t>(n);
  return n;
}

json::value settingOrNull(const char* key) {
  const json::value* stored = lumo::json::member(Game::settings, key);
  return stored != nullptr ? *stored : json::value(nullptr);
}

// A stored value that is not a string reads as empty text, just like a missing one, whereas
// settingOrNull passes on whatever type is stored.
std::string settingText(const char* key) {
  const json::value* stored = lumo::json::member(Game::settings, key);
  return stored != nullptr && stored->is_string() ? std::string(stored->get_string()) : "";
}

// cart_row may be a list or, for a single row, a bare object; both come back as an array, and
// anything else as an empty one.
json::array cartRows(const json::value& cart) {
  const json::value* rows = lumo::json::walk(cart, {"associations", "cart_rows", "cart_row"});
  if (rows == nullptr) return {};
  if (const json::array* list = rows->if_array()) return *list;
  return rows->is_object() ? json::array{*rows} : json::array{};
}

// The order line of a cart row; nothing when the product is not in the catalogue.
std::optional<json::object> productLine(const json::value& row) {
  std::string productId = lumo::json::toText(lumo::json::member(row, "id_product"));
  const json::value* product = lumo::json::walk(Game::settings, {"products", productId});
  if (product == nullptr) return std::nullopt;
  // The price is worked out from the catalogue through calcPrice, not taken from the cart row. A
  // missing name, reference, attribute or quantity becomes null and does not drop the line.
  double net = Game::calcPrice(productId);
  const json::value* name = lumo::json::walk(*product, {"name", "language", std::to_string(Game::langID)});
  const json::value* reference = lumo::json::member(*product, "reference");
  const json::value* attribute = lumo::json::member(row, "id_product_attribute");
  const json::value* quantity = lumo::json::member(row, "quantity");
  return json::object{
      {"id_product", *lumo::json::member(row, "id_product")},
      {"id_product_attribute", attribute != nullptr ? *attribute : json::value(nullptr)},
      {"quantity", quantity != nullptr ? *quantity : json::value(nullptr)},
      {"name", name != nullptr ? *name : json::value(nullptr)},
      {"reference", reference != nullptr ? *reference : json::value(nullptr)},
      {"product_price", amount(net)},
      {"unit_price_tax_incl", amount(Game::addTax(net))},
      {"unit_price_tax_excl", amount(net)},
  };
}

}  // namespace

std::span<const Game::PaymentMethod> Game::paymentMethods() { return kPaymentMethods; }

// Empty means there is no usable price for the chosen carrier. Free delivery is a price of 0, so
// callers must test the optional and not the number.
std::optional<double> Game::deliveryPrice() {
  const json::value* delivery = lumo::json::walk(settings, {"deliveries", settingText("selDeliv")});
  if (delivery == nullptr) return std::nullopt;
  double price = lumo::json::toNumber(lumo::json::member(*delivery, "price"));
  if (!std::isfinite(price)) return std::nullopt;
  return price;
}

bool Game::namesStoredAddress(const std::string& selectionKey) {
  const std::string chosen = settingText(selectionKey.c_str());
  // Without this test, an unset choice would match a stored address whose id reads as empty text.
  if (chosen.empty()) return false;
  return std::ranges::any_of(lumo::json::listOf(lumo::json::member(settings, "address")), [&](const json::value& address) {
    return address.is_object() && lumo::json::textOrEmpty(address, "id") == chosen;
  });
}

// The match is exact, including case; an unknown module gives empty text.
std::string Game::getPayment(const std::string& moduleName) {
  for (const PaymentMethod& method : kPaymentMethods)
    if (moduleName == method.module) return method.label;
  return "";
}

namespace {

// The order lines of the cart's product rows; nothing, with the shopper told why, when a
// row cannot be ordered as it stands.
std::optional<json::array> orderLines(const json::value& cart) {
  json::array lines;
  for (const json::value& row : cartRows(cart)) {
    // Skipped before the orderable test, so a placeholder never blocks the order. A cart of
    // placeholders alone gives an empty array, not nullopt.
    if (Game::isPlaceholderRow(row)) continue;
    if (!Game::isOrderableRow(row)) {
      Game::trace("order not sent: a cart row has no orderable quantity or price");
      Game::addMessage(Game::kRemoveUnorderable);
      // One bad row gives up the whole order, so a partial list of lines is never returned.
      return std::nullopt;
    }
    std::optional<json::object> line = productLine(row);
    if (!line) {
      // Without the product's price the totals would be wrong; the order is not sent.
      Game::trace("order not sent: a cart row names a product missing from the catalogue");
      Game::addMessage(Game::kRemoveMissingProducts);
      return std::nullopt;
    }
    lines.push_back(std::move(*line));
  }
  return lines;
}

// Whether the chosen addresses and carrier make an order that can be sent; when not,
// the shopper is told why.
bool choicesHold() {
  // A choice that names an address the customer no longer has would send the goods, or
  // the invoice, to an address the shop does not know.
  if (!Game::namesStoredAddress("selDelivAddr") || !Game::namesStoredAddress("selInvAddr")) {
    Game::trace("order not sent: a chosen address is not among the stored addresses");
    Game::addMessage(Game::kChooseAddress);
    return false;
  }
  // reqPlaceOrder dereferences deliveryPrice() without a test of its own and relies on this check
  // having passed.
  if (!Game::deliveryPrice()) {
    Game::trace("order not sent: no delivery price for the chosen carrier");
    Game::addMessage(Game::kNoDeliveryPrice);
    return false;
  }
  return true;
}

}  // namespace

// netTotal is the products' total before tax and delivery. It is taken as given and not compared
// with the sum of the lines.
void Game::reqPlaceOrder(double netTotal) {
  const json::value* cart = lumo::json::member(settings, "currCart");
  if (cart == nullptr || cart->is_null()) return;
  std::optional<json::array> lines = orderLines(*cart);
  // The order of the tests matters: orderLines has already told the shopper about a bad row, and
  // choicesHold, which may show its own message, runs only when there is something to order.
  if (!lines || lines->empty() || !choicesHold()) return;

  const double n = netTotal;
  const double d = *deliveryPrice();
  // Tax is added to the products only; delivery counts the same in both totals. With n = 100, d =
  // 5 and addTax giving 120, total_paid is 125 and total_paid_tax_excl is 105.
  const double gross = addTax(n);
  // The carrier id is stored as text but sent as a number, which amount() writes as an integer.
  double carrier = lumo::json::leadingInt(settingText("selDeliv"));
  json::object options{
      {"id_address_deliv", settingOrNull("selDelivAddr")},
      {"id_address_inv", settingOrNull("selInvAddr")},
      {"id_cart", settingOrNull("currCartId")},
      {"id_currency", 4},
      {"id_lang", langID},
  };
  putCustomerMember(options, "id_customer");
  // The lines are moved into the request here, so they must not be read afterwards.
  options.insert({
      {"id_carrier", amount(carrier)},
      {"order_module", settingOrNull("selPayment")},
      {"order_payment", getPayment(settingText("selPayment"))},
      {"total_paid", amount(gross + d)},
      {"total_paid_real", amount(gross + d)},
      {"total_products", amount(n)},
      {"total_products_wt", amount(gross)},
      {"id_status", 0},
      {"total_discounts", 0},
      {"total_discounts_tax_incl", 0},
      {"total_discounts_tax_excl", 0},
      {"total_paid_tax_incl", amount(gross + d)},
      {"total_paid_tax_excl", amount(n + d)},
      {"total_shipping", amount(d)},
      {"total_shipping_tax_incl", amount(d)},
      {"total_shipping_tax_excl", amount(d)},
      {"products", std::move(*lines)},
  });
  putCustomerMember(options, "secure_key");
  sendRequest("reqPlaceOrder", &options, true);
}
