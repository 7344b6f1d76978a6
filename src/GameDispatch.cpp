// The response dispatcher: every answer's known members are handled in one fixed order,
// what they bring is collected into one change record and merged into the store. A row
// may also name what the parsing worker prepares of its member before the answer
// reaches the event thread.
#include "src/Game.hpp"

#include "platform/json/Json.hpp"
#include "platform/json/RecordPool.hpp"
#include "src/utils/PackedIdLists.hpp"
#include "src/utils/StoredText.hpp"

#include <lumo/AppLimits.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace {

namespace json = boost::json;
using lumo::json::member;

// Category ids index a list; an id beyond this would only exhaust memory.
constexpr double maxCategoryId = 1000000;

// One answer on its way through the rows. Each row may take (move) the value of its
// own member out of the answer: no later row reads it.
struct Dispatch {
  json::object& answer;
  json::object changes;
  // Members set from members that the answer does not have: they are undefined, so
  // the store removes them from the record (put keeps them out of `changes`).
  std::vector<std::string> undefinedMembers;
  // Maps that rows built in settings; they move into the change record at the end.
  std::vector<std::string> mapsInSettings;
  // Cart ids of the orders this answer listed under "reqOrders".
  std::set<std::string> orderedCarts;
  // What the parsing worker made of the answer, and the stored bytes taken from it
  // for members put unchanged.
  PreparedAnswer& prepared;
  SerializedMembers serialized;

  // `key` := the value taken from `source`, or undefined when there is none.
  void put(const char* key, json::value* source) {
    std::erase(undefinedMembers, key);
    if (source != nullptr) {
      changes[key] = std::move(*source);
      if (std::optional<SettingsFile::SerializedValue> bytes = prepared.takeBytes(key))
        serialized.insert_or_assign(key, std::move(*bytes));
      return;
    }
    changes.erase(key);
    undefinedMembers.emplace_back(key);
  }
  // A last-update marker: the answer's "now".
  void putNow(const char* key) {
    json::value* now = answer.if_contains("now");
    json::value copy = now != nullptr ? *now : json::value();
    put(key, now != nullptr ? &copy : nullptr);
  }
};

json::value* takeable(json::value& v, std::string_view key) { return lumo::json::walkMutable(v, {key}); }

json::value& settingsMap(Dispatch& d, const char* name) {
  d.mapsInSettings.emplace_back(name);
  return Game::editedSetting(name);
}

// A received text as a trace line quotes it: a hostile one can be megabytes long.
std::string traced(const std::string& text) {
  constexpr std::size_t longest = 40;
  return text.size() <= longest ? text : text.substr(0, longest) + "...";
}

// Visits the records of a list-valued field: the elements of a list, a single record
// (recognised by its key field), or the member values of a record of records. The
// visitor may take the records.
void forEachRecord(json::value* field, const char* keyField, const std::function<void(json::object&)>& visit) {
  if (field == nullptr) return;
  if (json::array* list = field->if_array()) {
    for (json::value& element : *list)
      if (json::object* record = element.if_object()) visit(*record);
  } else if (json::object* record = field->if_object()) {
    if (record->contains(keyField)) {
      visit(*record);
      return;
    }
    for (auto& entry : *record)
      if (json::object* inner = entry.value().if_object()) visit(*inner);
  }
}

bool isActive(const json::object& record) {
  static const json::value one = "1";
  return lumo::json::looseEquals(record.if_contains("active"), &one);
}

json::object stockMap(json::value& records) {
  json::object stock;
  forEachRecord(&records, "id_product", [&](json::object& record) {
    std::string key = lumo::json::toText(record.if_contains("id_product")) + "_" +
                      lumo::json::toText(record.if_contains("id_product_attribute"));
    const std::string quantityText = lumo::json::toText(record.if_contains("quantity"));
    lumo::json::LeadingInteger quantity = lumo::json::leadingIntegerAs<std::int64_t>(quantityText);
    if (quantity.hasDigits && !quantity.fits) {
      Game::trace("stock record " + traced(key) + " skipped: quantity " + traced(quantityText) + " out of range");
      return;
    }
    stock[key] = quantity.hasDigits ? json::value(quantity.value) : json::value(nullptr);
  });
  return stock;
}

// The records of a list-valued field by their id, in the order the ids first come, a
// later record of an id taking its place.
json::value recordsById(json::value& records) {
  json::value byId = json::object(lumo::json::RecordPool::storage());
  forEachRecord(&records, "id", [&](json::object& record) {
    if (const json::value* id = record.if_contains("id")) {
      std::string key = lumo::json::toText(*id);
      byId.get_object()[key] = std::move(record);
    }
  });
  return byId;
}

// A catalogue's pictures or options are hundreds of thousands of records: the worker
// keys them by id and serializes the map, which is what is stored when nothing was
// stored before (a first start).
void prepareMergedMap(PreparedAnswer& prepared, const char* name, json::value& records) {
  json::value byId = recordsById(records);
  prepared.serialize(name, byId);
  prepared.putMap(name, std::move(byId));
}

// The answer's records by id go into the stored map, each in the place of a stored one
// of its id, else after the stored ones; with nothing stored they are the map, and the
// bytes serialized with them are stored. A map held as its text is parsed only once a
// record merges into it: a large one takes tens of milliseconds, and most updates bring
// nothing.
void mergeMap(Dispatch& d, const char* name, json::value& records) {
  std::optional<json::value> prepared = d.prepared.takeMap(name);
  json::value byId = prepared ? std::move(*prepared) : recordsById(records);
  json::value& map = settingsMap(d, name);
  if (StoredText::isHeld(map)) {
    if (byId.get_object().empty() && StoredText::text(map).starts_with('{')) return;
    StoredText::release(map);
  }
  if (!map.is_object() || map.get_object().empty()) {
    map = std::move(byId);
    if (std::optional<SettingsFile::SerializedValue> bytes = d.prepared.takeBytes(name))
      d.serialized.insert_or_assign(name, std::move(*bytes));
    return;
  }
  for (auto& record : byId.get_object()) map.get_object()[record.key()] = std::move(record.value());
}

void lastCatModification(Dispatch& d, json::value& v) {
  if (const json::value* stored = member(Game::settings, "lastCatMod")) {
    if (lumo::json::looseEquals(*stored, v)) return;
    Game::deleteCatPictures();
  }
  d.changes["lastCatMod"] = std::move(v);
}

void productsImageOrder(Dispatch& d, json::value& v) { d.changes["pImOrder"] = std::move(v); }

// The product attribute lists of "reqPAI", stored as they came.
constexpr const char* attributeLists[] = {"pai", "pac"};

// Serialized and packed on the worker: the event thread only moves them.
void preparePai(PreparedAnswer& prepared, json::value& v) {
  for (const char* list : attributeLists) {
    if (json::value* member = takeable(v, list)) {
      prepared.serialize(list, *member);
      PackedIdLists::pack(*member);
    }
  }
}

void pai(Dispatch& d, json::value& v) {
  for (const char* list : attributeLists) {
    json::value* member = takeable(v, list);
    if (member != nullptr) PackedIdLists::pack(*member);  // unless the worker did
    d.put(list, member);
  }
}

void newCart(Dispatch&, json::value&) { Game::removeAddToCart(); }

void countries(Dispatch& d, json::value& v) { d.put("countries", takeable(v, "country")); }

void translation(Dispatch& d, json::value& v) { d.changes["basetexts"] = std::move(v); }

void prodStock(Dispatch& d, json::value& v) { d.changes["stock"] = stockMap(v); }

void addNewAddress(Dispatch& d, json::value& v) {
  if (lumo::json::truthy(member(v, "ok"))) {
    json::value& stored = Game::editedSetting("address");
    if (!stored.is_array()) stored = json::array{};
    const json::value* added = lumo::json::walk(v, {"answer", "address"});
    stored.get_array().push_back(added != nullptr ? *added : json::value(nullptr));
    d.changes["address"] = stored;
  }
  Game::refreshScreen("mycart");
  Game::hideProgressInd();
  Game::removeOverlay();
}

// An order counts as placed only with the shop's order id: an "ok" without one names no
// order, and taking it as placed would empty a cart that was never ordered.
bool orderPlaced(const json::value& v) {
  static const json::value one = "1";
  return lumo::json::truthy(member(v, "ok")) &&
         lumo::json::looseEquals(lumo::json::walk(v, {"answer", "order", "valid"}), &one) &&
         !lumo::json::textOrEmpty(lumo::json::walk(v, {"answer", "order", "id"})).empty();
}

void placeOrder(Dispatch& d, json::value& v) {
  Game::hideProgressInd();
  Game::removeOverlay();
  if (!orderPlaced(v)) {
    Game::addMessage("There was an error processing. Please contact us.");
    return;
  }
  Game::addMessage("CartSendOk");
  Game::currCartId = "";
  Game::showlastProd();
  d.changes["currCartId"] = "";
  d.changes["currCart"] = nullptr;
}

void updateChart(Dispatch&, json::value&) { Game::removeAddToCart(); }

// The customer record of the answer when it is one the app can sign in with.
const json::value* answeredCustomer(const Dispatch& d) {
  const json::value* customer = d.answer.if_contains("reqUserUpdate");
  return customer != nullptr && Game::isCustomerRecord(*customer) ? customer : nullptr;
}

// The sign-in page waits under the indicator; it closes only when the customer is in.
void login(Dispatch& d, json::value& v) {
  Game::hideProgressInd();
  if (!lumo::json::truthy(v)) {
    Game::addMessage("The email or password is incorrect!");
    return;
  }
  const json::value* customer = answeredCustomer(d);
  if (customer == nullptr) {
    Game::addMessage(Game::kSignInFailed);
    return;
  }
  Game::removeOverlay();
  Game::addMessage("Hello " + lumo::json::textOrEmpty(*customer, "firstname") + " " +
                   lumo::json::textOrEmpty(*customer, "lastname") + "!");
}

// The registration page waits under the indicator and keeps what was typed unless the
// shop took the registration and signed the new customer in.
void newCustomer(Dispatch& d, json::value& v) {
  Game::hideProgressInd();
  if (!lumo::json::truthy(v) || answeredCustomer(d) == nullptr) {
    Game::addMessage(Game::kRegistrationRefused);
    return;
  }
  Game::removeOverlay();
  Game::addMessage(Game::kRegistrationDone);
}

// A record without the customer's number and key would leave a signed-in app that can
// do nothing; it is refused and the stored customer stays as it was.
void userUpdate(Dispatch& d, json::value& v) {
  if (!Game::isCustomerRecord(v)) {
    Game::trace("customer record refused: no id_customer and secure_key");
    return;
  }
  d.changes["customer"] = std::move(v);
}

void langs(Dispatch& d, json::value& v) { d.put("langs", takeable(v, "language")); }

void carriers(Dispatch& d, json::value& v) { d.changes["carriers"] = std::move(v); }

void deliveries(Dispatch& d, json::value& v) {
  json::object byCarrier;
  forEachRecord(lumo::json::walkMutable(v, {"deliveries", "delivery"}), "id_carrier", [&](json::object& record) {
    // A member the record lacks stays out: a missing price must not read as a free delivery.
    json::object entry;
    for (const char* name : {"price", "name"})
      if (const json::value* v = record.if_contains(name)) entry[name] = *v;
    byCarrier[lumo::json::toText(record.if_contains("id_carrier"))] = std::move(entry);
  });
  d.changes["deliveries"] = std::move(byCarrier);
}

void ordersRule(Dispatch& d, json::value& v) {
  if (!lumo::json::truthy(v)) return;
  json::object byCart;
  forEachRecord(&v, "id_cart", [&](json::object& order) {
    const json::value* id = order.if_contains("id_cart");
    if (id == nullptr) return;
    const std::string cartId = lumo::json::toText(*id);
    byCart[cartId] = std::move(order);
    d.orderedCarts.insert(cartId);
    if (!Game::currCartId.empty() && cartId == Game::currCartId) {
      Game::currCartId = "";
      d.changes["currCartId"] = "";
      d.changes["currCart"] = json::object{};
    }
  });
  d.changes["orders"] = std::move(byCart);
}

const json::value* newestCart(const json::value* carts) {
  if (carts == nullptr || !lumo::json::truthy(*carts)) return nullptr;
  const json::array* list = carts->if_array();
  if (list == nullptr) return carts;
  const json::value* chosen = nullptr;
  double chosenId = 0;
  for (const json::value& cart : *list) {
    double id = lumo::json::leadingInt(lumo::json::toText(member(cart, "id")));
    if (chosen == nullptr || id > chosenId) {
      chosen = &cart;
      chosenId = id;
    }
  }
  return chosen;
}

void cartChoice(Dispatch& d, json::value& v) {
  const json::value* carts = lumo::json::walk(v, {"answer", "carts"});
  const json::value* cart = carts != nullptr ? member(*carts, "cart") : nullptr;
  const json::value* chosen = newestCart(cart);
  if (chosen != nullptr) Game::currCartId = lumo::json::textOrEmpty(*chosen, "id");
  if (d.orderedCarts.contains(Game::currCartId)) {
    chosen = nullptr;
    Game::currCartId = "";
  }
  d.changes["currCartId"] = Game::currCartId;
  d.changes["currCart"] = chosen != nullptr ? *chosen : json::value(nullptr);
}

void addToCart(Dispatch&, json::value&) {
  Game::showCart();
  Game::removeOverlay();
}

void addresses(Dispatch& d, json::value& v) {
  json::array list;
  if (json::value* address = takeable(v, "address")) {
    if (json::array* many = address->if_array()) {
      list = std::move(*many);
    } else if (!address->is_null()) {
      list.push_back(std::move(*address));
    }
  }
  d.changes["address"] = std::move(list);
}

void prepareImagesUpdate(PreparedAnswer& prepared, json::value& v) { prepareMergedMap(prepared, "images", v); }

void prepareOptionsUpdate(PreparedAnswer& prepared, json::value& v) { prepareMergedMap(prepared, "po", v); }

void prepareOptionValuesUpdate(PreparedAnswer& prepared, json::value& v) { prepareMergedMap(prepared, "pov", v); }

void imagesUpdate(Dispatch& d, json::value& v) {
  mergeMap(d, "images", v);
  d.putNow("reqImagesUpdate");
}

void optionsUpdate(Dispatch& d, json::value& v) {
  mergeMap(d, "po", v);
  d.putNow("lastpovUpdate");
}

void optionValuesUpdate(Dispatch& d, json::value& v) {
  mergeMap(d, "pov", v);
  d.putNow("lastpovUpdate");
}

void categoriesUpdate(Dispatch& d, json::value& v) {
  json::value& categories = settingsMap(d, "categories");
  categories = json::array{};
  json::array& list = categories.get_array();
  forEachRecord(&v, "id", [&](json::object& received) {
    json::object category = std::move(received);
    bool active = isActive(category);
    category["active"] = active;
    double id = lumo::json::toNumber(category.if_contains("id"));
    if (!active) return;
    if (!(id >= 0 && id <= maxCategoryId) || std::trunc(id) != id) {
      Game::trace("category record skipped: id " + traced(lumo::json::toText(category.if_contains("id"))) +
                  " is no list position");
      return;
    }
    auto position = static_cast<std::size_t>(id);
    if (list.size() <= position) list.resize(position + 1);
    list[position] = std::move(category);
  });
  d.putNow("lastCatUpdate");
}

void specificPrices(Dispatch& d, json::value& v) {
  json::object byProduct;
  forEachRecord(lumo::json::walkMutable(v, {"specific_prices", "specific_price"}), "id_product",
                [&](json::object& record) {
                  std::string key = lumo::json::toText(record.if_contains("id_product"));
                  byProduct[key] = std::move(record);
                });
  d.changes["specific_prices"] = std::move(byProduct);
}

// Associations arrive nested two levels deep and as a record where a list has one
// element; they are kept as plain id lists.
void flattenAssociations(json::object& product) {
  json::value& associations = product["associations"];
  if (!associations.is_object()) associations = json::object{};
  json::object& a = associations.get_object();
  json::array images = Game::cleanArray(lumo::json::walk(associations, {"images", "image"}));
  json::array categories = Game::cleanArray(lumo::json::walk(associations, {"categories", "category"}));
  a["images"] = std::move(images);
  a["categories"] = std::move(categories);
}

// The settings member that holds the product map.
constexpr const char* productsMember = "products";

// The product map is built and serialized on the worker: for a large catalogue that is
// most of an answer's work.
void prepareProductsUpdate(PreparedAnswer& prepared, json::value& v) {
  ProductMap products = Game::buildProductMap(v);
  prepared.serialize(productsMember, products.map);
  ProductSearchIndex::Gathered texts = ProductSearchIndex::gather(&products.map, prepared.searchPosition(), &Game::shownText);
  prepared.putProducts(std::move(products), std::move(texts));
}

void productsUpdate(Dispatch& d, json::value& v) {
  std::optional<ProductMap> built = d.prepared.takeProducts();
  if (built) {
    if (std::optional<ProductSearchIndex::Gathered> texts = d.prepared.takeSearchTexts())
      Game::productSearch.offer(std::move(*texts));
  } else {
    built = Game::buildProductMap(v);
  }
  for (const std::string& line : built->skipped) Game::trace(line);
  Game::maxProdId = std::max(Game::maxProdId, built->highestId);
  json::value& products = settingsMap(d, productsMember);
  Game::disposeInBackground(std::exchange(products, std::move(built->map)));
  if (std::optional<SettingsFile::SerializedValue> bytes = d.prepared.takeBytes(productsMember))
    d.serialized.insert_or_assign(productsMember, std::move(*bytes));
  d.putNow("lastProdUpdate");
  Game::prodlistUpdate();
}

// The server's debug member as the trace may show it: secrets and any text that quotes
// a sign-in, registration or key are withheld.
json::value withoutSecrets(const json::value& v) {
  static constexpr std::string_view secretWords[] = {"passw", "secure_key"};
  auto mentionsSecret = [](std::string_view text) {
    for (std::string_view word : secretWords)
      if (text.find(word) != std::string_view::npos) return true;
    return false;
  };
  if (const json::string* text = v.if_string()) return mentionsSecret(*text) ? json::value("(withheld)") : v;
  if (const json::array* list = v.if_array()) {
    json::array out;
    for (const json::value& element : *list) out.push_back(withoutSecrets(element));
    return out;
  }
  if (const json::object* record = v.if_object()) {
    json::object out;
    for (const auto& m : *record) out[m.key()] = mentionsSecret(m.key()) ? json::value("(withheld)") : withoutSecrets(m.value());
    return out;
  }
  return v;
}

// How many records a list-valued field holds: the elements of a list, or one record
// alone; with a key field, a record without it counts as a record of records.
std::size_t listLength(const json::value* field, const char* keyField = nullptr) {
  if (field == nullptr || field->is_null()) return 0;
  if (const json::array* list = field->if_array()) return list->size();
  const json::object* record = field->if_object();
  if (record != nullptr && keyField != nullptr && !record->contains(keyField)) return record->size();
  return 1;
}

// The most rows any cart of a carts answer holds.
std::size_t longestCart(const json::value& v) {
  const json::value* carts = lumo::json::walk(v, {"answer", "carts", "cart"});
  if (carts == nullptr) return 0;
  std::size_t longest = 0;
  auto measure = [&longest](const json::value& cart) {
    longest = std::max(longest, listLength(lumo::json::walk(cart, {"associations", "cart_rows", "cart_row"})));
  };
  if (const json::array* list = carts->if_array()) {
    for (const json::value& cart : *list) measure(cart);
  } else {
    measure(*carts);
  }
  return longest;
}

// The addresses stored once an accepted new address is added.
std::size_t addressesAfterAdding(const json::value& v) {
  if (!lumo::json::truthy(member(v, "ok"))) return 0;
  return listLength(member(Game::settings, "address")) + 1;
}

// The lists the app stores, each with its bound (build settings). An answer that would
// store more records than a bound is refused whole: nothing of it is stored or shown,
// and the shopper, who waits for it, is told instead.
struct ListBound {
  const char* key;
  const char* what;
  std::size_t bound;
  const char* messageKey;
  std::size_t (*length)(const json::value& v);
};

constexpr ListBound listBounds[] = {
    {"loadCountries", "countries", lumo::app_limits::maxCountries, "TooManyCountries",
     [](const json::value& v) { return listLength(member(v, "country")); }},
    {"reqCarriers", "carriers", lumo::app_limits::maxCarriers, "TooManyDeliveryOptions",
     [](const json::value& v) { return listLength(member(v, "carrier")); }},
    {"reqDeliveries", "deliveries", lumo::app_limits::maxDeliveries, "TooManyDeliveryOptions",
     [](const json::value& v) { return listLength(lumo::json::walk(v, {"deliveries", "delivery"}), "id_carrier"); }},
    {"reqCarts", "cart rows", lumo::app_limits::maxCartRows, "TooManyCartRows", longestCart},
    {"reqAddress", "addresses", lumo::app_limits::maxAddresses, "TooManyAddresses",
     [](const json::value& v) { return listLength(member(v, "address")); }},
    {"reqAddNewAddress", "addresses", lumo::app_limits::maxAddresses, "TooManyAddresses", addressesAfterAdding},
};

// The first bound the answer goes beyond, traced; nothing when it keeps to all of them.
const ListBound* exceededBound(const json::object& answer) {
  for (const ListBound& list : listBounds) {
    const json::value* v = answer.if_contains(list.key);
    if (v == nullptr) continue;
    const std::size_t length = list.length(*v);
    if (length <= list.bound) continue;
    Game::trace("answer refused: " + std::string(list.key) + " holds " + std::to_string(length) + " " + list.what +
                ", more than the " + std::to_string(list.bound) + " the app stores");
    return &list;
  }
  return nullptr;
}

// What the parsing worker prepares of a member, right after the parse. It runs off the
// event thread, so it touches nothing but the member and what it prepares.
using Prepare = void (*)(PreparedAnswer&, json::value&);

struct Row {
  const char* key;
  Prepare prepare;  // on the parsing worker; nullptr: nothing is prepared
  void (*handle)(Dispatch&, json::value&);  // on the event thread
};

// The fixed order in which the members of an answer are handled.
constexpr Row rows[] = {
    {"reqLastCatModification", nullptr, lastCatModification},
    {"reqProductsImageOrder", nullptr, productsImageOrder},
    {"reqPAI", preparePai, pai},
    {"reqNewCart", nullptr, newCart},
    {"loadCountries", nullptr, countries},
    {"reqTranslation", nullptr, translation},
    {"reqProdStock", nullptr, prodStock},
    {"reqStock", nullptr, prodStock},
    {"reqAddNewAddress", nullptr, addNewAddress},
    {"reqPlaceOrder", nullptr, placeOrder},
    {"reqUpdateChart", nullptr, updateChart},
    {"reqLogin", nullptr, login},
    {"createNewCustomer", nullptr, newCustomer},
    {"reqUserUpdate", nullptr, userUpdate},
    {"reqLangs", nullptr, langs},
    {"reqCarriers", nullptr, carriers},
    {"reqDeliveries", nullptr, deliveries},
    {"reqOrders", nullptr, ordersRule},
    {"reqCarts", nullptr, cartChoice},
    {"reqAddToCart", nullptr, addToCart},
    {"reqAddress", nullptr, addresses},
    {"reqImagesUpdate", prepareImagesUpdate, imagesUpdate},
    {"reqProductOptionsUpdate", prepareOptionsUpdate, optionsUpdate},
    {"reqProductOptionValuesUpdate", prepareOptionValuesUpdate, optionValuesUpdate},
    {"reqCategoriesUpdate", nullptr, categoriesUpdate},
    {"reqSpecificPrices", nullptr, specificPrices},
    {"reqProductsUpdate", prepareProductsUpdate, productsUpdate},
};

}  // namespace

ProductMap Game::buildProductMap(boost::json::value& records) {
  ProductMap built{json::object(lumo::json::RecordPool::storage()), std::numeric_limits<int>::min(), {}};
  json::object& map = built.map.get_object();
  forEachRecord(&records, "id", [&](json::object& received) {
    json::object product = std::move(received);
    product["active"] = isActive(product);
    const std::string idText = lumo::json::toText(product.if_contains("id"));
    lumo::json::LeadingInteger id = lumo::json::leadingIntegerAs<int>(idText);
    if (id.hasDigits && !id.fits) {
      built.skipped.push_back("product record skipped: id " + traced(idText) + " out of range");
      return;
    }
    const int productId = id.hasDigits ? static_cast<int>(id.value) : 0;
    flattenAssociations(product);
    if (!product.contains("id")) return;
    map[std::to_string(productId)] = std::move(product);
    built.highestId = std::max(built.highestId, productId);
  });
  return built;
}

boost::json::array Game::cleanArray(const boost::json::value* listOrValue) {
  json::array ids;
  if (listOrValue != nullptr && listOrValue->is_array()) {
    ids = listOrValue->get_array();
  } else {
    ids.push_back(listOrValue != nullptr ? *listOrValue : json::value(nullptr));
  }
  for (json::value& element : ids) {
    if (!lumo::json::truthy(element)) continue;
    const json::value* id = member(element, "id");
    element = id != nullptr ? *id : json::value(nullptr);
  }
  return ids;
}

PreparedAnswer Game::prepareAnswer(boost::json::value& answer, const std::string& lang,
                                   std::size_t shownPosition) {
  json::object* members = answer.if_object();
  if (members == nullptr) return PreparedAnswer(shownPosition);
  const json::value* langs = lumo::json::walk(answer, {"reqLangs", "language"});
  PreparedAnswer prepared(langs != nullptr ? languagePosition(langs, lang) : shownPosition);
  for (const Row& row : rows) {
    if (row.prepare == nullptr) continue;
    if (json::value* v = members->if_contains(row.key)) row.prepare(prepared, *v);
  }
  return prepared;
}

void Game::aa_loaded(boost::json::value answer, PreparedAnswer prepared) {
  if (!lumo::json::truthy(answer) || !answer.is_object()) return;
  json::object& members = answer.get_object();
  if (members.contains("B") || members.contains("O")) return;
  if (const json::value* debug = members.if_contains("debug")) trace("server debug: " + lumo::json::stringify(withoutSecrets(*debug)));
  if (const ListBound* exceeded = exceededBound(members)) {
    hideProgressInd();
    addMessage(exceeded->messageKey);
    return;
  }

  Dispatch d{members, json::object(lumo::json::RecordPool::storage()), {}, {}, {}, prepared, {}};
  for (const Row& row : rows) {
    if (json::value* v = members.if_contains(row.key)) row.handle(d, *v);
  }
  // settings is replaced by the store's copy right after, so its maps can move.
  for (const std::string& name : d.mapsInSettings) d.changes[name] = std::move(Game::editedSetting(name));
  // Undefined members alone make no JSON text, so such an answer stores nothing.
  if (!d.changes.empty()) aa_readwriteSOL(std::move(d.changes), d.undefinedMembers, std::move(d.serialized));
}
