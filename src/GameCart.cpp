/*
 * Reads and edits the rows of the current cart inside the settings record and sends them to the
 * shop. Screens get the rows from getCartItems(), which drops placeholder rows on the way. A cart
 * request copies the orderable rows, joins the new choice to them and goes out only for a
 * signed-in customer. The stored cart itself is not changed by the choice.
 */
#include "src/Game.hpp"

#include "platform/json/Json.hpp"
#include "src/utils/SettingsStore.hpp"

#include <cmath>

namespace {

namespace json = boost::json;

json::value* cartRowsMember() {
  // This check comes first because editedSetting() would create a null "currCart" when there is
  // none. Callers may use get_object() on a non-null result without a further test.
  if (lumo::json::member(Game::settings, "currCart") == nullptr) return nullptr;
  json::value* rows = lumo::json::walkMutable(Game::editedSetting("currCart"), {"associations", "cart_rows"});
  return rows != nullptr && rows->is_object() ? rows : nullptr;
}

// A setting that is not stored leaves its option out of the request instead of sending a null.
void putSetting(json::object& options, const char* name, const char* settingsKey) {
  if (const json::value* stored = lumo::json::member(Game::settings, settingsKey)) options[name] = *stored;
}

}  // namespace

bool Game::isPlaceholderRow(const boost::json::value& row) {
  static const json::value zero = "0";
  return lumo::json::looseEquals(lumo::json::member(row, "id_product"), &zero);
}

boost::json::array* Game::getCartItems() {
  if (!settingsHas({"currCart", "associations", "cart_rows"})) return nullptr;
  json::value* rows = cartRowsMember();
  json::value* row = rows != nullptr ? rows->get_object().if_contains("cart_row") : nullptr;
  if (row != nullptr && row->is_array()) {
    // Erasing shifts the later rows, so a pointer to a row from an earlier call may name another
    // row after this one.
    cleanProducts();
    return &row->get_array();
  }
  // A single row is handed out as a list of its own, which stands for the row.
  const bool given = row != nullptr && lumo::json::truthy(*row);
  return &SettingsStore::shared().singleRowList(given ? row : nullptr, given && !isPlaceholderRow(*row));
}

void Game::cleanProducts() {
  json::value* rows = cartRowsMember();
  json::value* row = rows != nullptr ? rows->get_object().if_contains("cart_row") : nullptr;
  if (row == nullptr || !row->is_array()) return;
  json::array& list = row->get_array();
  // Going backwards, an erase moves only rows already looked at. For ids "0", "5", "0" it visits
  // positions 2, 1, 0 and leaves "5".
  for (std::size_t i = list.size(); i-- > 0;) {
    if (isPlaceholderRow(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool Game::isOrderableRow(const boost::json::value& row) {
  const double quantity = lumo::json::toNumber(lumo::json::member(row, "quantity"));
  // The negated comparison also refuses NaN, which a plain `quantity < 1` would let through.
  // Infinity equals its own truncation and so needs its own test; 2.5 fails because it truncates
  // to 2.
  if (!(quantity >= 1) || !std::isfinite(quantity) || std::trunc(quantity) != quantity) return false;
  const std::string productId = lumo::json::toText(lumo::json::member(row, "id_product"));
  // A product the catalogue lacks has no price to check, so its row passes here.
  if (lumo::json::walk(settings, {"products", productId}) == nullptr) return true;
  return std::isfinite(calcPrice(productId));
}

namespace {

bool sameCombination(const json::value& row, const json::value& productId, const json::value& combinationId) {
  return lumo::json::looseEquals(lumo::json::member(row, "id_product"), &productId) &&
         lumo::json::looseEquals(lumo::json::member(row, "id_product_attribute"), &combinationId);
}

// The rows a cart request sends: the orderable rows of the cart, the choice added to the
// row of its combination when the cart has one, else appended as a row of its own.
json::array rowsToSend(const json::array* items, const json::object* choice) {
  json::array rows;
  // Filtering comes before joining, so a choice is never added to a row that can't be ordered. A
  // cart row of 2 and a choice of 1 of the same combination become one row of 3; another
  // combination gets a row of its own.
  if (items != nullptr)
    for (const json::value& row : *items)
      if (Game::isOrderableRow(row)) rows.push_back(row);
  if (choice == nullptr) return rows;
  auto chosen = [&](const char* name) {
    const json::value* v = choice->if_contains(name);
    return v != nullptr ? *v : json::value(nullptr);
  };
  const json::value productId = chosen("id");
  const json::value combinationId = chosen("ipa");
  const json::value quantity = chosen("qty");
  if (!Game::joinRowOf(rows, productId, combinationId, quantity))
    rows.push_back(json::object{{"id_product", productId}, {"id_product_attribute", combinationId}, {"quantity", quantity}});
  return rows;
}

}  // namespace

bool Game::joinRowOf(boost::json::array& rows, const boost::json::value& productId,
                     const boost::json::value& combinationId, const boost::json::value& quantity,
                     const boost::json::value* except) {
  for (json::value& row : rows) {
    // `except` is compared by address, so it must point into `rows`; a copy of the row would
    // exclude nothing.
    if (&row == except || !sameCombination(row, productId, combinationId)) continue;
    const double sum = lumo::json::toNumber(lumo::json::member(row, "quantity")) + lumo::json::toNumber(quantity);
    // The sum is stored as a whole number, whatever form the quantity had before.
    row.as_object()["quantity"] = static_cast<std::int64_t>(sum);
    return true;
  }
  return false;
}

double Game::piecesInCart(const std::string& productId, const std::string& combinationId,
                          const boost::json::value* except) {
  const json::array* items = getCartItems();
  if (items == nullptr) return 0;
  const json::value product(productId);
  const json::value combination(combinationId);
  double pieces = 0;
  bool skipped = false;
  for (const json::value& row : *items) {
    if (!isOrderableRow(row) || !sameCombination(row, product, combination)) continue;
    // Here the row to leave out is recognised by its quantity, not its address, so a copy will do.
    // Only the first match is skipped: with two rows of 2 and an `except` of 2, the result is 2.
    if (except != nullptr && !skipped &&
        lumo::json::looseEquals(lumo::json::member(row, "quantity"), lumo::json::member(*except, "quantity"))) {
      skipped = true;
      continue;
    }
    pieces += lumo::json::toNumber(lumo::json::member(row, "quantity"));
  }
  return pieces;
}

void Game::reqAddToCart(const boost::json::object* productChoice) {
  json::array rows = rowsToSend(getCartItems(), productChoice);
  // Signed out, the account page opens and the collected rows are dropped: nothing is sent and the
  // choice is not remembered.
  if (lumo::json::member(settings, "customer") == nullptr) {
    showMyAccount();
    return;
  }
  json::object options;
  putSetting(options, "id_cart", "currCartId");
  options["products"] = std::move(rows);
  putCustomerMember(options, "id_customer");
  putCustomerMember(options, "secure_key");
  options["id_lang"] = 7;
  options["id_currency"] = 4;
  putSetting(options, "id_carrier", "selDeliv");
  putSetting(options, "id_address_inv", "selInvAddr");
  putSetting(options, "id_address_deliv", "selDelivAddr");
  // The indicator blocks the screen from here. An answer with "reqNewCart" or "reqUpdateChart"
  // takes it down through removeAddToCart().
  sendRequest("reqAddToCart", &options, true);
}

void Game::removeAddToCart() { hideProgressInd(); }
