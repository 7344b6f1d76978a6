#include "src/Game.hpp"

#include "platform/json/Json.hpp"
#include "platform/json/RecordPool.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/utils/SettingsStore.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>

namespace {

namespace json = boost::json;

bool hasCurrentVersion(const json::object& record) {
  const json::value* vers = record.if_contains("vers");
  return vers != nullptr && vers->is_string() && vers->get_string() == Game::version;
}

// A new app version starts a new record; only a signed-in customer is carried over.
json::object renewedRecord(json::object& old) {
  json::object renewed{{"vers", Game::version}};
  if (json::value* customer = old.if_contains("customer"); customer != nullptr && lumo::json::truthy(*customer))
    renewed["customer"] = std::move(*customer);
  return renewed;
}

void putDefaults(json::object& record) {
  record["vers"] = Game::version;
  record["lang"] = Game::devicelang;
  for (const char* selection : {"selDelivAddr", "selInvAddr", "selPayment", "selDeliv"}) record[selection] = "";
}

// The stored products are listed from the start: the product list walks ids from
// maxProdId down, so it rises to the highest stored id (a product answer of this run
// raises it further).
void raiseMaxProdIdFrom(const json::value& products) {
  const json::object* map = products.if_object();
  if (map == nullptr) return;
  for (const auto& product : *map) {
    const double id = lumo::json::leadingInt(product.key());
    if (!std::isnan(id) && id > Game::maxProdId && id <= std::numeric_limits<int>::max())
      Game::maxProdId = static_cast<int>(id);
  }
}

// A full read at start puts the stored words table, products, language and categories
// to use; the language is settled before the categories show, so that their first
// frame is in it.
void applyStoredRecord(const json::object& record, bool fresh) {
  for (const auto& member : record) {
    if (member.key() == "basetexts") {
      Game::l.words = member.value();
    } else if (member.key() == "products") {
      raiseMaxProdIdFrom(member.value());
    } else if (member.key() == "lang" && !fresh && member.value().is_string() &&
               !member.value().get_string().empty()) {
      Game::lang = std::string(member.value().get_string());
    }
  }
  Game::settleLanguage();
  if (record.contains("categories") && !Game::firstLoaded) Game::showCategoriesList();
}

// A member changed to undefined counts as changed, like one given a value.
void refreshScreensFor(const json::object* changes, const std::vector<std::string>& undefinedMembers) {
  auto holds = [&](std::string_view name) {
    return (changes != nullptr && changes->contains(name)) ||
           std::ranges::find(undefinedMembers, name) != undefinedMembers.end();
  };
  if (holds("products")) {
    Game::rebuildProductSearch();
    Game::refreshScreen("catlist");
  }
  // The carriers come after the cart page asked for them: refreshed, it offers them.
  if (holds("currCart") || holds("carriers")) Game::refreshScreen("mycart");
  if (holds("categories") || holds("lastCatMod")) {
    if (Game::firstLoaded) {
      Game::refreshScreen("catlist");
    } else {
      Game::showCategoriesList();
    }
  }
}

}  // namespace

std::filesystem::path Game::settingsFile() { return lumo::Runtime::current().storageDir() / "prefs.conf"; }

void Game::aa_readwriteSOL(std::optional<boost::json::object> changes,
                           const std::vector<std::string>& undefinedMembers, SerializedMembers serialized) {
  const std::filesystem::path file = settingsFile();
  std::vector<std::string> replaced = undefinedMembers;
  if (changes)
    for (const auto& member : *changes) replaced.emplace_back(member.key());
  SettingsStore& store = SettingsStore::shared();
  SettingsStore::Call current = store.take(file, settings, replaced);
  json::object& root = current.root;
  json::value& data = root["data"];
  json::object record = data.is_object() ? std::move(data.get_object()) : json::object(lumo::json::RecordPool::storage());

  bool fresh = false;
  if (const json::value* vers = record.if_contains("vers"); vers == nullptr || vers->is_null()) {
    record = json::object{{"vers", 0}};
    fresh = true;
  }
  if (!hasCurrentVersion(record)) {
    deleteContentDir();
    record = renewedRecord(record);
    fresh = true;
  }
  if (fresh) {
    putDefaults(record);
    lang = devicelang;
  }
  const bool changed = changes || !undefinedMembers.empty();
  if (changes) {
    for (auto& member : *changes) {
      // Members serialized already were made finite on the way.
      auto bytes = serialized.find(member.key());
      if (bytes != serialized.end()) {
        current.serialized.insert_or_assign(std::string(member.key()), std::move(bytes->second));
      } else {
        lumo::json::replaceNonFiniteNumbers(member.value());
      }
      record[member.key()] = std::move(member.value());
    }
  }
  // JSON cannot hold an undefined value: such a member is gone from the record, an
  // earlier value included, as writing the record out and reading it back would give.
  for (const std::string& name : undefinedMembers) record.erase(name);

  root["data"] = std::move(record);
  store.store(file, current,
              [&](std::string_view key) { return !fresh && std::ranges::find(replaced, key) == replaced.end(); });
  // The record itself becomes settings; the file keeps its own bytes of it. What is left
  // of the old settings (the values this call replaced) goes on a worker.
  disposeInBackground(std::exchange(settings, std::move(root["data"])));
  if (!changed) applyStoredRecord(settings.get_object(), fresh);
  if (changed) refreshScreensFor(changes ? &*changes : nullptr, undefinedMembers);
  if (!productSearch.built()) {
    // Texts gathered at the preread are those of the stored products, unless this call
    // renewed the record or replaced them.
    std::optional<ProductSearchIndex::Gathered> gathered = store.takePrereadSearchTexts();
    if (gathered && !fresh && std::ranges::find(replaced, "products") == replaced.end())
      productSearch.offer(std::move(*gathered));
    rebuildProductSearch();
  }
}

void Game::rebuildProductSearch() {
  productSearch.rebuild(lumo::json::member(settings, "products"), shownLanguagePosition(), &shownText);
}

void Game::flushSettings() { SettingsStore::shared().flush(); }

boost::json::value& Game::editedSetting(std::string_view member) { return SettingsStore::shared().edited(settings, member); }

void Game::disposeInBackground(boost::json::value record) { SettingsStore::shared().dispose(std::move(record)); }

void Game::prereadSettings() {
  SettingsStore::shared().preread(settingsFile(), [](const json::object& root) {
    // In the language the first call will settle on: the stored one when it is "hu",
    // else "en" (the index checks it).
    const json::value* data = root.if_contains("data");
    auto stored = [data](std::string_view name) { return data != nullptr ? lumo::json::member(*data, name) : nullptr; };
    const json::value* language = stored("lang");
    const std::string_view code = language != nullptr && language->is_string() && language->get_string() == "hu" ? "hu" : "en";
    return ProductSearchIndex::gather(stored("products"), languagePosition(stored("langs"), code), &shownText);
  });
}

void Game::afterSettingsPreread(std::function<void()> done) {
  SettingsStore::shared().afterPreread(lumo::Runtime::current().loop(), std::move(done));
}

bool Game::settingsHas(const std::vector<std::string>& path) {
  const json::value* current = &settings;
  for (const std::string& key : path) {
    current = lumo::json::walk(*current, {std::string_view(key)});
    if (!lumo::json::truthy(current)) return false;
  }
  return true;
}
