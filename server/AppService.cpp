/*
 * Turns one JSON request into one JSON answer. handle() parses the text, takes the mutex and calls
 * dispatch(), which looks the action up in a table and runs its handler; the handler writes its
 * members into the answer object, and stringify() adds the time and serialises it. Each Reply
 * pairs the answer text with a short label: the action's name, or a word such as "invalid" or
 * "failed". Apart from login and account creation, handlers that need a customer authenticate from
 * the request's own options.
 */
#include "server/AppService.hpp"

#include <iostream>

#include "server/RecordShapes.hpp"
#include "server/ShopDatabase.hpp"

namespace lumo::shop {

namespace {

constexpr std::size_t kLongestActionName = 40;

// The request name as it may appear in the log: letters and digits only.
bool loggableName(const std::string& action) {
  if (action.empty() || action.size() > kLongestActionName) return false;
  for (const char c : action) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Takes the answer by value, so the time can be added without touching the caller's object; a
// member already called "now" would be overwritten.
std::string stringify(boost::json::object answer) {
  answer["now"] = RecordShapes::now();
  return boost::json::serialize(answer);
}

}  // namespace

AppService::AppService(ShopDatabase& db, HashingPool& hashing)
    : catalogue_(db),
      customers_(db, hashing),
      addresses_(db),
      carts_(db, addresses_),
      orders_(db, carts_, addresses_) {}

// Built on the first call and shared by all instances. An action can be requested only if it is
// listed here.
const std::map<std::string, AppService::Handler, std::less<>>& AppService::handlers() {
  static const std::map<std::string, Handler, std::less<>> table = {
      {"reqFirstLoad", &AppService::firstLoad},
      {"reqProductsUpdate", &AppService::productsUpdate},
      {"reqProdStock", &AppService::productStock},
      {"reqLogin", &AppService::login},
      {"createNewCustomer", &AppService::createCustomer},
      {"reqUserUpdate", &AppService::userUpdate},
      {"reqAddToCart", &AppService::addToCart},
      {"reqAddNewAddress", &AppService::addAddress},
      {"reqConstantsAndVariables", &AppService::constants},
      {"reqPlaceOrder", &AppService::placeOrder},
  };
  return table;
}

AppService::Reply AppService::handle(const std::string& data) {
  // Parsed before the lock is taken, so a large request does not hold up others meanwhile. The
  // null fallback is not an object, so dispatch() answers it with "invalid request".
  const auto envelope = lumo::json::parseOr(data, nullptr);
  Lock lock(mutex_);
  try {
    return dispatch(envelope, lock);
  } catch (const std::exception& error) {
    // The details go to stderr alone; the client gets a fixed text, and members filled in before
    // the exception are lost with dispatch()'s answer.
    std::cerr << "shop_service: request failed: " << error.what() << '\n';
    return {stringify({{"debug", "internal error"}}), "failed"};
  }
}

AppService::Reply AppService::dispatch(const boost::json::value& envelope, Lock& lock) {
  if (!envelope.is_object()) return {stringify({{"debug", "invalid request"}}), "invalid"};
  const auto& request = envelope.as_object();
  if (request.contains("test") && !request.contains("action")) return {stringify({{"test", 1}}), "test"};
  const std::string action = RecordShapes::textOf(request.if_contains("action"));
  const auto found = handlers().find(action);
  if (found == handlers().end()) {
    // An unknown name is client text, so it becomes the label only when it is short and plain; "no
    // such!" turns into "unknown".
    return {stringify({{"debug", "unknown action"}}), loggableName(action) ? action : "unknown"};
  }
  // Static, so that the choice below binds a reference to a lasting object and copies nothing.
  static const boost::json::object none;
  const auto* options = request.if_contains("options");
  boost::json::object answer;
  (this->*found->second)(options && options->is_object() ? options->as_object() : none, answer, lock);
  return {stringify(std::move(answer)), action};
}

void AppService::firstLoad(const boost::json::object& options, boost::json::object& answer, Lock&) {
  // The client's stamp is applied only to images, option groups and option values; the other
  // members are built without it.
  const auto since = RecordShapes::sinceStamp(options.if_contains("lastupdate"));
  answer["reqLastCatModification"] = catalogue_.lastCategoryModification();
  answer["reqPAI"] = catalogue_.combinations();
  answer["reqTranslation"] = catalogue_.translation();
  answer["reqLangs"] = catalogue_.languages();
  answer["reqImagesUpdate"] = catalogue_.images(since);
  answer["reqProductOptionsUpdate"] = catalogue_.optionGroups(since);
  answer["reqProductOptionValuesUpdate"] = catalogue_.optionValues(since);
  answer["reqCategoriesUpdate"] = catalogue_.categories();
  answer["reqProductsUpdate"] = *catalogue_.products();
  if (const auto customer = customers_.authenticate(options)) addCustomerMembers(*customer, answer);
}

void AppService::productsUpdate(const boost::json::object& options, boost::json::object& answer, Lock&) {
  // When products() gives nothing, the member is left out instead of being sent empty.
  if (auto products = catalogue_.products(RecordShapes::sinceStamp(options.if_contains("lastupdate")))) {
    answer["reqProductsUpdate"] = std::move(*products);
  }
}

void AppService::productStock(const boost::json::object& options, boost::json::object& answer, Lock&) {
  auto records = catalogue_.stock(RecordShapes::idOf(options.if_contains("id")));
  if (!records.empty()) answer["reqProdStock"] = std::move(records);
}

void AppService::login(const boost::json::object& options, boost::json::object& answer, Lock& lock) {
  // The lock is handed on here and in createCustomer(); the other handlers leave the parameter
  // unnamed.
  const auto customer = customers_.login(options, lock);
  answer["reqLogin"] = customer.has_value();
  if (customer) addCustomerMembers(*customer, answer);
}

void AppService::createCustomer(const boost::json::object& options, boost::json::object& answer, Lock& lock) {
  const auto customer = customers_.create(options, lock);
  answer["createNewCustomer"] = customer.has_value();
  if (customer) addCustomerMembers(*customer, answer);
}

void AppService::userUpdate(const boost::json::object& options, boost::json::object& answer, Lock&) {
  if (const auto customer = customers_.authenticate(options)) addCustomerMembers(*customer, answer);
}

// A refused change still answers "reqUpdateChart": the app takes its progress indicator
// down only on that member or "reqNewCart". A known customer also gets the carts as they
// stand, so rows the app already changed on its side are put back.
void AppService::addToCart(const boost::json::object& options, boost::json::object& answer, Lock&) {
  const auto customer = customers_.authenticate(options);
  if (!customer) {
    answer["reqUpdateChart"] = {{"ok", false}, {"error", "unknown customer"}};
    return;
  }
  const auto update = carts_.replaceRows(*customer, options);
  // Read after replaceRows() so that the lists show its result, and before the refusal check so
  // that both outcomes carry them.
  answer["reqOrders"] = carts_.orders(*customer);
  answer["reqCarts"] = carts_.openCarts(*customer);
  if (!update) {
    answer["reqUpdateChart"] = {{"ok", false}, {"error", "rows refused"}};
    return;
  }
  const auto cartId = RecordShapes::idText(update->cartId);
  // Just one of the two names is sent: a cart made by this call answers "reqNewCart", an existing
  // one "reqUpdateChart"; "reqAddToCart" accompanies either.
  answer[update->created ? "reqNewCart" : "reqUpdateChart"] = {{"ok", true}, {"id_cart", cartId}};
  answer["reqAddToCart"] = boost::json::object{{"ok", true}, {"id_cart", cartId}};
}

void AppService::addAddress(const boost::json::object& options, boost::json::object& answer, Lock&) {
  const auto customer = customers_.authenticate(options);
  // Empty in two cases, an unknown customer or refused fields; the reason below tells them apart
  // by looking at customer.
  auto address = customer ? addresses_.add(*customer, options) : std::nullopt;
  if (address) {
    answer["reqAddNewAddress"] = {{"ok", true}, {"answer", boost::json::object{{"address", std::move(*address)}}}};
  } else {
    const char* reason = customer ? "invalid address" : "unknown customer";
    answer["reqAddNewAddress"] = {{"ok", false}, {"answer", boost::json::object{{"error", reason}}}};
  }
}

void AppService::constants(const boost::json::object&, boost::json::object& answer, Lock&) {
  // No customer is needed for these, and the options are not read.
  answer["loadCountries"] = catalogue_.countries();
  answer["reqCarriers"] = catalogue_.carriers();
  answer["reqDeliveries"] = catalogue_.deliveries();
}

void AppService::placeOrder(const boost::json::object& options, boost::json::object& answer, Lock&) {
  const auto customer = customers_.authenticate(options);
  if (!customer) {
    answer["reqPlaceOrder"] = OrderService::refused("unknown customer");
    return;
  }
  auto result = orders_.place(*customer, options);
  // Read here because the next line moves result away.
  const bool placed = lumo::json::truthy(result.if_contains("ok"));
  answer["reqPlaceOrder"] = std::move(result);
  if (placed) answer["reqOrders"] = carts_.orders(*customer);
}

// The id must come from a successful login, creation or authentication, as nothing is checked
// again here.
void AppService::addCustomerMembers(std::int64_t customerId, boost::json::object& answer) {
  answer["reqUserUpdate"] = customers_.record(customerId);
  answer["reqOrders"] = carts_.orders(customerId);
  answer["reqCarts"] = carts_.openCarts(customerId);
  answer["reqAddress"] = boost::json::object{
      {"address", RecordShapes::listOrSingle(addresses_.list(customerId))}};
}

}  // namespace lumo::shop
