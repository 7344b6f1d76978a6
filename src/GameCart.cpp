/*
 * Reads the rows of the current cart out of the settings and sends them to the shop with an added
 * product. The cart record holds either a list of rows or one bare row, and getCartItems() hides
 * the difference by handing out a list in both cases. For the bare row that list is a shared
 * buffer, whose edits are written back at the next call. reqAddToCart() works on a copy, so the
 * stored cart is not changed by sending.
 */
#include "src/Game.hpp"

#include "platform/json/Json.hpp"

namespace {

namespace json = boost::json;

json::value* cartRowsMember() {
  json::value* rows = lumo::json::walkMutable(Game::settings, {"currCart", "associations", "cart_rows"});
  return rows != nullptr && rows->is_object() ? rows : nullptr;
}

void putSetting(json::object& options, const char* name, const char* settingsKey) {
  if (const json::value* stored = lumo::json::member(Game::settings, settingsKey)) options[name] = *stored;
}

}  // namespace

bool Game::isPlaceholderRow(const boost::json::value& row) {
  static const json::value zero = "0";
  return lumo::json::looseEquals(lumo::json::member(row, "id_product"), &zero);
}

namespace {

// The list handed out for a cart of a single row: a new list holding that row. The
// list stands for the row itself, so an edit of its one element reaches the cart's row
// the next time the rows are read (as long as the cart still holds that row unchanged);
// the cart record keeps its single-row shape meanwhile.
struct SingleRowList {
  json::array list;
  // The row as it was when handed out, kept to tell whether the cart has changed since.
  json::value handedOut;
};
SingleRowList singleRow;

void applySingleRowEdit(json::value& row) {
  // An edit counts only if the list still has one element and the cart still holds the old row. If
  // quantity 1 was handed out and edited to 3, the row becomes 3; if the cart meanwhile got
  // quantity 2, the edit is dropped.
  if (singleRow.list.size() != 1 || row != singleRow.handedOut) return;
  if (singleRow.list[0] != row) row = singleRow.list[0];
}

}  // namespace

// The pointer is borrowed: for a single row, the next call empties and refills the list behind it.
boost::json::array* Game::getCartItems() {
  if (!settingsHas({"currCart", "associations", "cart_rows"})) return nullptr;
  json::value* rows = cartRowsMember();
  json::value* row = rows != nullptr ? rows->get_object().if_contains("cart_row") : nullptr;
  if (row != nullptr && row->is_array()) {
    cleanProducts();
    return &row->get_array();
  }
  // Must come before the list is cleared, or the pending edit would be lost.
  if (row != nullptr && lumo::json::truthy(*row)) applySingleRowEdit(*row);
  singleRow.list.clear();
  singleRow.handedOut = nullptr;
  if (row != nullptr && lumo::json::truthy(*row) && !isPlaceholderRow(*row)) {
    singleRow.list.push_back(*row);
    singleRow.handedOut = *row;
  }
  return &singleRow.list;
}

void Game::cleanProducts() {
  json::value* rows = cartRowsMember();
  json::value* row = rows != nullptr ? rows->get_object().if_contains("cart_row") : nullptr;
  if (row == nullptr || !row->is_array()) return;
  json::array& list = row->get_array();
  // Runs backwards because erasing shifts only the later elements, which have been checked
  // already.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (isPlaceholderRow(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Game::reqAddToCart(const boost::json::object* productChoice) {
  const json::array* items = getCartItems();
  json::array rows = items != nullptr ? *items : json::array{};
  if (productChoice != nullptr) {
    json::object row;
    auto take = [&](const char* to, const char* from) {
      const json::value* v = productChoice->if_contains(from);
      // A missing choice is sent as null, so the row has all three members.
      row[to] = v != nullptr ? *v : json::value(nullptr);
    };
    take("id_product", "id");
    take("id_product_attribute", "ipa");
    take("quantity", "qty");
    rows.push_back(std::move(row));
  }
  // Without a customer the account screen opens and the assembled rows are discarded.
  if (lumo::json::member(settings, "customer") == nullptr) {
    showMyAccount();
    return;
  }
  json::object options;
  // A setting that is not stored leaves its option out altogether.
  putSetting(options, "id_cart", "currCartId");
  options["products"] = std::move(rows);
  putCustomerMember(options, "id_customer");
  putCustomerMember(options, "secure_key");
  options["id_lang"] = 7;
  options["id_currency"] = 4;
  putSetting(options, "id_carrier", "selDeliv");
  putSetting(options, "id_address_inv", "selInvAddr");
  putSetting(options, "id_address_deliv", "selDelivAddr");
  sendRequest("reqAddToCart", &options, true);
}

void Game::removeAddToCart() { hideProgressInd(); }
