#include "src/Game.hpp"

#include "platform/json/Json.hpp"
#include "src/ScreenOperations.hpp"
#include "src/utils/ReadData.hpp"

#include <string_view>
#include <utility>

namespace {

namespace json = boost::json;

// A stored marker sent back as "lastupdate"; 0 when there is none.
json::value lastUpdate(const char* marker) {
  const json::value* stored = lumo::json::member(Game::settings, marker);
  return lumo::json::truthy(stored) ? *stored : json::value(0);
}

}  // namespace

std::string Game::envelope(const std::string& action, const boost::json::object* options) {
  json::object request{{"lang", lang}, {"action", action}};
  if (options != nullptr) request["options"] = *options;
  return json::serialize(request);
}

ReadData::Link Game::requestLink() {
  auto preparer = [] {
    return [lang = lang, position = shownLanguagePosition()](boost::json::value& answer) {
      return prepareAnswer(answer, lang, position);
    };
  };
  return {&readfromnet, serviceUrl(), preparer, &startLoading, &answerTooLarge};
}

void Game::sendRequest(const std::string& action, const boost::json::object* options, bool withProgress,
                       std::function<void(bool answered)> settled) {
  std::shared_ptr<ReadData> request = ReadData::create(requestLink());
  // Whether this request's own answer is still to come (a probe's answer comes later).
  auto awaited = std::make_shared<bool>(withProgress);
  // Runs at most once: the first answer or the loss settles the request.
  auto settle = std::make_shared<std::function<void(bool)>>(std::move(settled));
  auto settleOnce = [settle](bool answered) {
    if (auto done = std::exchange(*settle, {})) done(answered);
  };
  request->completed.connect([awaited, settleOnce](json::value& answer, PreparedAnswer& prepared) {
    const bool readable = answer.is_object() && !answer.get_object().empty();
    aa_loaded(std::move(answer), std::move(prepared));
    settleOnce(readable);
    // An answer without the member that takes the indicator down (unreadable, or of
    // another shape) would leave the screen blocked for good.
    if (*awaited && progressShown()) {
      *awaited = false;
      dropUnansweredProgress();
    }
  });
  // A request lost in transport gets no answer that would take its indicator down.
  request->lost.connect([awaited, settleOnce] {
    if (std::exchange(*awaited, false)) dropUnansweredProgress();
    settleOnce(false);
  });
  request->read(envelope(action, options), action == "reqFirstLoad" || action == "reqProductsUpdate");
  if (withProgress) showProgressInd();
}

void Game::answerTooLarge() {
  if (std::exchange(toldAnswerTooLarge, true)) return;
  // On a very first start nothing else takes the splash down: the home screen shows,
  // empty, under the message (and fills when categories arrive).
  if (!firstLoaded) showCategoriesList();
  addMessage(kAnswerTooLargeMessage);
}

void Game::dropUnansweredProgress() {
  hideProgressInd();
  addMessage(kNoAnswerMessage);
}

void Game::putCustomerMember(boost::json::object& options, const char* name) {
  if (const json::value* customer = lumo::json::member(settings, "customer")) {
    if (const json::value* value = lumo::json::member(*customer, name)) options[name] = *value;
  }
}

void Game::putCustomerIdentity(boost::json::object& options) {
  putCustomerMember(options, "id_customer");
  putCustomerMember(options, "secure_key");
}

// The stored categories' stamp goes along, so that a shop can tell that nothing of its
// catalogue changed and leave it out of the answer; the stored one is then kept.
// Without stored categories there is nothing to show but the splash: when the shop
// cannot be reached, the empty home screen says so (the probe's answer loads again).
void Game::reqFirstLoad() {
  json::object options{{"lastupdate", lastUpdate("lastpovUpdate")}};
  if (const json::value* categoryStamp = lumo::json::member(settings, "lastCatMod")) options["lastCatMod"] = *categoryStamp;
  putCustomerIdentity(options);
  sendRequest("reqFirstLoad", &options, false, [](bool answered) {
    if (answered || settingsHas({"categories"})) return;
    showCategoriesList();
    // An answer refused for its size has said so already; the shop was reached.
    if (!toldAnswerTooLarge) addMessage(kShopUnreachable);
  });
}

void Game::startLoading() {
  if (screens_) screens_->reloadFailedPictures();
  reqLoadbaseWeb();
  // A first start that never reached the service has no categories yet.
  if (!settingsHas({"categories"})) reqFirstLoad();
}

void Game::reqLoadbaseWeb() { reqProductsUpdate(); }

void Game::reqProductsUpdate() {
  json::object options{{"lastupdate", lastUpdate("lastProdUpdate")}};
  sendRequest("reqProductsUpdate", &options);
}

void Game::reqProdStock(const std::string& productId, std::function<void(bool answered)> done) {
  json::object options{{"id", productId}};
  sendRequest("reqProdStock", &options, false, std::move(done));
}

// The page that sent them waits under the indicator for the answer, which closes it
// on success and leaves it, with what was typed, on a refusal.
void Game::reqLogin(const boost::json::object& signIn) { sendRequest("reqLogin", &signIn, true); }

void Game::createNewCustomer(const boost::json::object& registration) {
  sendRequest("createNewCustomer", &registration, true);
}

bool Game::isCustomerRecord(const boost::json::value& record) {
  auto present = [&](std::string_view name) {
    const json::value* v = lumo::json::member(record, name);
    return v != nullptr && (v->is_string() || v->is_number()) && !lumo::json::textOrEmpty(v).empty();
  };
  return record.is_object() && present("id_customer") && present("secure_key");
}

void Game::signOut() {
  // The cart page would tell the shopper, over the account page, that the cart is empty.
  if (screens_ && screens_->showsCartPage()) showlastProd();
  currCartId = "";
  json::object changes{{"currCart", nullptr}, {"currCartId", ""},  {"selDeliv", ""},
                       {"selDelivAddr", ""},  {"selInvAddr", ""},  {"selPayment", ""}};
  aa_readwriteSOL(std::move(changes), {"customer", "address", "orders"});
  removeOverlay();
  showMyAccount();
}

void Game::reqUserUpdate() {
  if (lumo::json::member(settings, "customer") == nullptr) return;
  json::object options;
  putCustomerIdentity(options);
  sendRequest("reqUserUpdate", &options);
}

void Game::reqConstantsAndVariables() { sendRequest("reqConstantsAndVariables", nullptr); }
