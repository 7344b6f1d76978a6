#include "server/AppService.hpp"

#include <malloc.h>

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

// Answers of a big catalogue run to tens of megabytes, made and freed on many serving
// threads. glibc raises its mapping threshold after such a block is freed and serves the
// next ones from the thread's own arena, which keeps what is freed: resident memory grew
// by an answer's size per first load. A fixed threshold maps every large block on its
// own and gives it back when it is freed.
void keepLargeBlocksMapped() {
  constexpr int kLargeBlockBytes = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

}  // namespace

AppService::AppService(ShopDatabase& db, HashingPool& hashing)
    : catalogue_(db),
      customers_(db, hashing),
      addresses_(db),
      carts_(db, addresses_),
      orders_(db, carts_, addresses_) {
  keepLargeBlocksMapped();
  cache_.current();
}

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

// The stamp "now" is taken before the request runs: a change made while it runs is
// stamped no earlier, so the client's next "lastupdate" cannot pass over it.
AppService::Reply AppService::handle(const std::string& data) {
  const auto envelope = lumo::json::parseOr(data, nullptr);
  Answer answer;
  {
    Lock lock(mutex_);
    const std::string now = RecordShapes::now();
    try {
      answer = dispatch(envelope, lock);
    } catch (const std::exception& error) {
      std::cerr << "shop_service: request failed: " << error.what() << '\n';
      answer = {{{"debug", "internal error"}}, {}, "failed"};
    }
    kept_.clear();
    answer.members["now"] = now;
  }
  std::string body = joined(answer);
  return {std::move(body), std::move(answer.action), std::move(answer.kept)};
}

AppService::Answer AppService::dispatch(const boost::json::value& envelope, Lock& lock) {
  if (!envelope.is_object()) return {{{"debug", "invalid request"}}, {}, "invalid"};
  const auto& request = envelope.as_object();
  if (request.contains("test") && !request.contains("action")) return {{{"test", 1}}, {}, "test"};
  const std::string action = RecordShapes::textOf(request.if_contains("action"));
  const auto found = handlers().find(action);
  if (found == handlers().end()) return {{{"debug", "unknown action"}}, {}, loggableName(action) ? action : "unknown"};
  static const boost::json::object none;
  const auto* options = request.if_contains("options");
  Answer answer{{}, {}, action};
  kept_.clear();
  (this->*found->second)(options && options->is_object() ? options->as_object() : none, answer.members, lock);
  answer.kept = std::move(kept_);
  return answer;
}

// {kept texts, members}: the members' own braces are dropped and the texts put before them.
std::string AppService::joined(const Answer& answer) {
  const std::string members = boost::json::serialize(answer.members);
  if (answer.kept.empty()) return members;
  std::size_t size = members.size() + 1;
  for (const CatalogueCache::Text& text : answer.kept) size += text->text.size() + 1;
  std::string body;
  body.reserve(size);
  body.push_back('{');
  for (const CatalogueCache::Text& text : answer.kept) body.append(text->text).push_back(',');
  if (answer.members.empty()) {
    body.back() = '}';
  } else {
    body.append(members, 1);
  }
  return body;
}

// A client with no stamp gets the whole kept catalogue. One whose stamps ("lastupdate" and
// its stored "lastCatMod") show nothing changed gets only the small members it always
// gets, and keeps its stored catalogue; otherwise the records changed since its stamp
// and the rest whole.
void AppService::firstLoad(const boost::json::object& options, boost::json::object& answer, Lock&) {
  const auto since = RecordShapes::sinceStamp(options.if_contains("lastupdate"));
  const CatalogueCache::Parts& parts = cache_.current();
  keep(parts.always);
  if (since.empty()) {
    keep(parts.structure);
    keep(parts.records);
    keep(parts.products);
  } else if (cache_.changedSince(since, RecordShapes::textOf(options.if_contains("lastCatMod")))) {
    keep(parts.structure);
    keep(parts.products);
    answer["reqImagesUpdate"] = catalogue_.images(since);
    answer["reqProductOptionsUpdate"] = catalogue_.optionGroups(since);
    answer["reqProductOptionValuesUpdate"] = catalogue_.optionValues(since);
  }
  if (const auto customer = customers_.authenticate(options)) addCustomerMembers(*customer, answer);
}

void AppService::productsUpdate(const boost::json::object& options, boost::json::object&, Lock&) {
  if (catalogue_.productsChangedSince(RecordShapes::sinceStamp(options.if_contains("lastupdate"))))
    keep(cache_.current().products);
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
