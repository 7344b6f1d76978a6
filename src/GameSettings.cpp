#include "src/Game.hpp"

#include "platform/json/Json.hpp"
#include "platform/json/RecordPool.hpp"
#include "platform/runtime/FileIO.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/BackgroundQueue.hpp"
#include "src/utils/SettingsFile.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <system_error>

namespace {

namespace json = boost::json;

// What the store knows of the file without a second copy of the record: the shape
// (every member's serialized size and hash) of the root last read or written, the
// root's members beside "data", and whether the file is that root's serialization.
// While the file is the one it describes, the next call takes the record from
// settings, checking each member it keeps against its print.
struct KnownFile {
  bool valid = false;
  std::filesystem::path path;
  SettingsFile::Shape shape;
  bool canonical = false;
  json::object rootBesideData{lumo::json::RecordPool::storage()};  // "data" is null here, in its place
  std::optional<SettingsFile::Stamp> stamp;  // as read, when no write was queued since
  bool wroteSinceRead = false;
};
KnownFile known;

// The root of one call, with the members already serialized on the way.
struct CurrentRoot {
  json::object root;
  SettingsFile::Shape shape;  // of the file
  bool canonical = false;
  SerializedMembers serialized;
};

// The store's objects live in the record pool, like the record read and the answers
// parsed into it: their members move in without a copy.
json::object recordObject() { return json::object(lumo::json::RecordPool::storage()); }

json::object newRoot() {
  json::object root = recordObject();
  root["valid"] = true;
  return root;
}

void moveAside(const std::filesystem::path& file, const std::string& reason) {
  std::error_code error;
  for (int n = 1;; ++n) {
    std::filesystem::path aside = file.string() + ".broken-" + std::to_string(n);
    if (std::filesystem::exists(aside, error)) continue;
    std::filesystem::rename(file, aside, error);
    Game::trace("settings file " + reason + "; kept as " + aside.filename().string() +
                (error ? " (move failed: " + error.message() + ")" : "") + ", starting a fresh record");
    return;
  }
}

CurrentRoot fromRead(const std::filesystem::path& file, SettingsFile::Read read) {
  switch (read.problem) {
    case SettingsFile::Problem::None: break;
    case SettingsFile::Problem::Missing: return {newRoot(), {}, false, {}};
    case SettingsFile::Problem::Unreadable: moveAside(file, "cannot be read"); return {newRoot(), {}, false, {}};
    case SettingsFile::Problem::NotAnObject:
      moveAside(file, "is not a JSON object");
      return {newRoot(), {}, false, {}};
  }
  known = {true, file, read.shape, read.canonical, recordObject(), read.stamp, false};
  for (const auto& member : read.root)
    known.rootBesideData[member.key()] = member.key() == "data" ? json::value(nullptr) : member.value();
  return {std::move(read.root), std::move(read.shape), read.canonical, {}};
}

bool fileIsKnown(const std::filesystem::path& file) {
  if (!known.valid || known.path != file) return false;
  if (known.wroteSinceRead) return SettingsFile::holdsLastWrite(file);
  return known.stamp && known.stamp == SettingsFile::stampOf(file);
}

// The stored record rebuilt from settings: each member the call does not replace must
// still serialize to the bytes stored; members settings gained meanwhile are dropped.
// Nothing when a kept member was changed or removed there (then the file is read).
std::optional<CurrentRoot> fromSettings(const std::filesystem::path& file, const std::vector<std::string>& replaced) {
  json::object* current = Game::settings.if_object();
  if (current == nullptr) return std::nullopt;
  CurrentRoot result{known.rootBesideData, known.shape, known.canonical, {}};
  auto isReplaced = [&replaced](const std::string& key) { return std::ranges::find(replaced, key) != replaced.end(); };
  // Members edited in settings meanwhile are read back from their place in the file.
  std::map<std::string, json::value, std::less<>> fromFile;
  for (const SettingsFile::MemberPrint& member : known.shape.data) {
    if (isReplaced(member.key)) continue;
    if (const json::value* value = current->if_contains(member.key)) {
      SettingsFile::Bytes bytes(true);
      bytes.addValue(*value);
      if (bytes.print() == member.print) {
        result.serialized.emplace(member.key, std::move(bytes));
        continue;
      }
    }
    if (known.wroteSinceRead) SettingsFile::flush();
    std::optional<json::value> stored = SettingsFile::readMember(file, member);
    if (!stored) return std::nullopt;
    fromFile.emplace(member.key, std::move(*stored));
  }
  json::object record = recordObject();
  record.reserve(known.shape.data.size());
  for (const SettingsFile::MemberPrint& member : known.shape.data) {
    // A replaced member keeps its place for its new value.
    if (isReplaced(member.key)) {
      record[member.key] = nullptr;
    } else if (auto stored = fromFile.find(member.key); stored != fromFile.end()) {
      record[member.key] = std::move(stored->second);
    } else {
      record[member.key] = std::move(current->at(member.key));
    }
  }
  result.root["data"] = std::move(record);
  return result;
}

CurrentRoot readRoot(const std::filesystem::path& file, const std::vector<std::string>& replaced) {
  if (fileIsKnown(file)) {
    if (std::optional<CurrentRoot> current = fromSettings(file, replaced)) return std::move(*current);
    Game::trace("settings changed outside the store; reading the file again");
  }
  if (std::optional<SettingsFile::Read> read = SettingsFile::takePreread(file)) return fromRead(file, std::move(*read));
  SettingsFile::flush();  // a write still queued lands first
  return fromRead(file, SettingsFile::read(file));
}

// The shape root would serialize to: members the call left as read keep their print,
// the others are serialized now (and kept for the write).
SettingsFile::Shape shapeAfterCall(const json::object& root, CurrentRoot& current,
                                   const std::function<bool(std::string_view)>& untouched) {
  SettingsFile::Shape shape;
  for (const auto& member : root) {
    const json::object* record = member.key() == "data" ? member.value().if_object() : nullptr;
    if (record == nullptr) {
      SettingsFile::Bytes bytes(false);
      bytes.addValue(member.value());
      shape.root.push_back({std::string(member.key()), bytes.print()});
      continue;
    }
    shape.root.push_back({"data", {}});
    for (const auto& inner : *record) {
      auto stored = std::ranges::find(current.shape.data, inner.key(), &SettingsFile::MemberPrint::key);
      auto serialized = current.serialized.find(inner.key());
      if (serialized != current.serialized.end()) {
        shape.data.push_back({std::string(inner.key()), serialized->second.print()});
      } else if (untouched(inner.key()) && stored != current.shape.data.end()) {
        shape.data.push_back(*stored);
      } else {
        SettingsFile::Bytes bytes(true);
        bytes.addValue(inner.value());
        shape.data.push_back({std::string(inner.key()), bytes.print()});
        current.serialized.emplace(std::string(inner.key()), std::move(bytes));
      }
    }
  }
  return shape;
}

// Queues the write of root unless the file already holds exactly its bytes; the
// record's members go into the file in chunks, each serialized once.
void storeRoot(const std::filesystem::path& file, const json::object& root, CurrentRoot& current,
               const std::function<bool(std::string_view)>& untouched) {
  SettingsFile::Shape shape = shapeAfterCall(root, current, untouched);
  json::object beside = recordObject();
  for (const auto& member : root) beside[member.key()] = member.key() == "data" ? json::value(nullptr) : member.value();
  if (current.canonical && shape == current.shape) {
    known.rootBesideData = std::move(beside);
    return;
  }
  SettingsFile::Bytes out(true);
  shape = SettingsFile::serialize(root, out, [&current](std::string_view key, const json::value& value) {
    if (auto serialized = current.serialized.find(key); serialized != current.serialized.end())
      return std::move(serialized->second);
    SettingsFile::Bytes bytes(true);
    bytes.addValue(value);
    return bytes;
  });
  known = {true, file, std::move(shape), true, std::move(beside), std::nullopt, true};
  SettingsFile::write(file, out.takeChunks(), lumo::Runtime::current().loop(), [](std::optional<SettingsFile::Stamp> stamp) {
    if (!stamp) Game::trace("settings file could not be written; keeping the previous one");
  });
}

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
    Game::productSearch.rebuild(lumo::json::member(Game::settings, "products"), &Game::shownText);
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
  CurrentRoot current = readRoot(file, replaced);
  json::object& root = current.root;
  json::value& data = root["data"];
  json::object record = data.is_object() ? std::move(data.get_object()) : recordObject();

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
  storeRoot(
      file, root, current,
      [&](std::string_view key) { return !fresh && std::ranges::find(replaced, key) == replaced.end(); });
  // The record itself becomes settings; the file keeps its own bytes of it. What is left
  // of the old settings (the values this call replaced) goes on a worker.
  disposeInBackground(std::exchange(settings, std::move(root["data"])));
  if (!changed) applyStoredRecord(settings.get_object(), fresh);
  if (changed) refreshScreensFor(changes ? &*changes : nullptr, undefinedMembers);
  if (!productSearch.built()) productSearch.rebuild(lumo::json::member(settings, "products"), &shownText);
}

void Game::flushSettings() { SettingsFile::flush(); }

void Game::disposeInBackground(boost::json::value record) {
  static lumo::BackgroundQueue disposer;
  disposer.enqueue([record = std::make_shared<json::value>(std::move(record))]() mutable { record.reset(); });
}

void Game::prereadSettings() { SettingsFile::preread(settingsFile()); }

void Game::afterSettingsPreread(std::function<void()> done) {
  SettingsFile::afterPreread(lumo::Runtime::current().loop(), std::move(done));
}

bool Game::settingsHas(const std::vector<std::string>& path) {
  const json::value* current = &settings;
  for (const std::string& key : path) {
    current = lumo::json::walk(*current, {std::string_view(key)});
    if (!lumo::json::truthy(current)) return false;
  }
  return true;
}
