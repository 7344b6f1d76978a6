#include "src/Game.hpp"

#include "platform/json/Json.hpp"
#include "platform/runtime/FileIO.hpp"
#include "platform/runtime/Runtime.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace {

namespace json = boost::json;

// Identifies one version of the file: the store rewrites it by renaming a new file
// over it, so a changed file always shows a different inode, size or time.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{info.st_dev, info.st_ino, info.st_size,
                   static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

// The root object as last written by this process. Every call reads the file's record;
// while the file is the one written last, that record is taken from here instead of
// being parsed again.
struct WrittenFile {
  std::filesystem::path path;
  FileStamp stamp;
  json::object root;
  bool valid = false;
};
WrittenFile written;

json::object newRoot() { return json::object{{"valid", true}}; }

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

json::object parseRoot(const std::filesystem::path& file) {
  std::optional<std::string> bytes = lumo::fileio::readFile(file);
  if (!bytes) {
    moveAside(file, "cannot be read");
    return newRoot();
  }
  json::parse_options options;
  options.max_depth = 128;  // the record nests answer values one level deeper than answers
  std::error_code error;
  json::value parsed = json::parse(*bytes, error, {}, options);
  if (error || !parsed.is_object()) {
    moveAside(file, "is not a JSON object");
    return newRoot();
  }
  return std::move(parsed.get_object());
}

json::object readRoot(const std::filesystem::path& file) {
  std::optional<FileStamp> stamp = stampOf(file);
  if (!stamp) return newRoot();
  if (written.valid && written.path == file && written.stamp == *stamp) {
    written.valid = false;
    return std::move(written.root);
  }
  return parseRoot(file);
}

void writeRoot(const std::filesystem::path& file, json::object root) {
  written.valid = false;
  if (!lumo::fileio::writeFileAtomic(file, json::serialize(root))) {
    Game::trace("settings file could not be written; keeping the previous one");
    return;
  }
  if (std::optional<FileStamp> stamp = stampOf(file)) written = {file, *stamp, std::move(root), true};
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

// JSON has no NaN or infinity; the record holds null there, as writing it out and
// reading it back would give (and the file stays valid JSON).
void replaceNonFiniteNumbers(json::value& v) {
  if (v.is_double()) {
    if (!std::isfinite(v.get_double())) v = nullptr;
  } else if (json::array* list = v.if_array()) {
    for (json::value& element : *list) replaceNonFiniteNumbers(element);
  } else if (json::object* members = v.if_object()) {
    for (auto& member : *members) replaceNonFiniteNumbers(member.value());
  }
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

// A full read at start puts the stored words table, categories, products and language
// to use.
void applyStoredRecord(const json::object& record, bool fresh) {
  for (const auto& member : record) {
    if (member.key() == "basetexts") {
      Game::l.words = member.value();
    } else if (member.key() == "products") {
      raiseMaxProdIdFrom(member.value());
    } else if (member.key() == "categories" && !Game::firstLoaded) {
      Game::showCategoriesList();
    } else if (member.key() == "lang" && !fresh && member.value().is_string() &&
               !member.value().get_string().empty()) {
      Game::lang = std::string(member.value().get_string());
    }
  }
}

// A member changed to undefined counts as changed, like one given a value.
void refreshScreensFor(const json::object* changes, const std::vector<std::string>& undefinedMembers) {
  auto holds = [&](std::string_view name) {
    return (changes != nullptr && changes->contains(name)) ||
           std::ranges::find(undefinedMembers, name) != undefinedMembers.end();
  };
  if (holds("products")) Game::refreshScreen("catlist");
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
                           const std::vector<std::string>& undefinedMembers) {
  const std::filesystem::path file = settingsFile();
  json::object root = readRoot(file);
  json::value& data = root["data"];
  json::object record = data.is_object() ? std::move(data.get_object()) : json::object{};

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
      replaceNonFiniteNumbers(member.value());
      record[member.key()] = std::move(member.value());
    }
  }
  // JSON cannot hold an undefined value: such a member is gone from the record, an
  // earlier value included, as writing the record out and reading it back would give.
  for (const std::string& name : undefinedMembers) record.erase(name);

  settings = record;
  if (!changed) applyStoredRecord(record, fresh);

  root["data"] = std::move(record);
  writeRoot(file, std::move(root));
  if (changed) refreshScreensFor(changes ? &*changes : nullptr, undefinedMembers);
}

bool Game::settingsHas(const std::vector<std::string>& path) {
  const json::value* current = &settings;
  for (const std::string& key : path) {
    current = lumo::json::walk(*current, {std::string_view(key)});
    if (!lumo::json::truthy(current)) return false;
  }
  return true;
}
