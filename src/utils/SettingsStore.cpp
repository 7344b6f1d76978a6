#include "src/utils/SettingsStore.hpp"

#include "platform/json/Json.hpp"
#include "platform/runtime/FileIO.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Trace.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace {

namespace json = boost::json;

// Stored members up to this size are checked against their fingerprint at every call
// (a few milliseconds at most); larger ones, the catalogue's maps, only by their edit
// mark: the catalogue is not serialized again at every call.
constexpr std::uint64_t kCheckedMemberBytes = 256 * 1024;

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
    lumo::trace("settings file " + reason + "; kept as " + aside.filename().string() +
                (error ? " (move failed: " + error.message() + ")" : "") + ", starting a fresh record");
    return;
  }
}

json::object besideData(const json::object& root) {
  json::object beside = recordObject();
  for (const auto& member : root) beside[member.key()] = member.key() == "data" ? json::value(nullptr) : member.value();
  return beside;
}

// The stored member key when the call left it as read, else nothing.
const SettingsFile::MemberFingerprint* storedUntouched(std::string_view key, const SettingsStore::Call& call,
                                                       const std::function<bool(std::string_view)>& untouched) {
  if (!untouched(key)) return nullptr;
  auto stored = std::ranges::find(call.shape.data, key, &SettingsFile::MemberFingerprint::key);
  return stored != call.shape.data.end() ? &*stored : nullptr;
}

// The shape the call's root would serialize to: members the call left as read keep
// their fingerprint, the others are serialized now (and kept for the write).
SettingsFile::Shape shapeAfterCall(SettingsStore::Call& call, const std::function<bool(std::string_view)>& untouched) {
  SettingsFile::Shape shape;
  for (const auto& member : call.root) {
    const json::object* record = member.key() == "data" ? member.value().if_object() : nullptr;
    if (record == nullptr) {
      shape.root.push_back({std::string(member.key()), SettingsFile::fingerprintOf(member.value())});
      continue;
    }
    shape.root.push_back({"data", {}});
    for (const auto& inner : *record) {
      auto serialized = call.serialized.find(inner.key());
      if (serialized != call.serialized.end()) {
        shape.data.push_back({std::string(inner.key()), serialized->second.fingerprint()});
      } else if (const SettingsFile::MemberFingerprint* stored = storedUntouched(inner.key(), call, untouched)) {
        shape.data.push_back(*stored);
      } else {
        SettingsFile::SerializedValue bytes(inner.value());
        shape.data.push_back({std::string(inner.key()), bytes.fingerprint()});
        call.serialized.emplace(std::string(inner.key()), std::move(bytes));
      }
    }
  }
  return shape;
}

}  // namespace

// ---- taking the stored root ----

SettingsStore::Call SettingsStore::take(const std::filesystem::path& file, json::value& settings,
                                        const std::vector<std::string>& replaced) {
  searchTextsTaken_.reset();
  if (fileIsKnown(file)) {
    if (std::optional<Call> call = fromSettings(file, settings, replaced)) return std::move(*call);
    lumo::trace("settings changed outside the store; reading the file again");
  }
  if (std::optional<SettingsFile::Read> read = takePreread(file)) return fromRead(file, std::move(*read));
  flush();  // a write still queued lands first
  return fromRead(file, SettingsFile::read(file));
}

SettingsStore::Call SettingsStore::fromRead(const std::filesystem::path& file, SettingsFile::Read read) {
  switch (read.problem) {
    case SettingsFile::Problem::None: break;
    case SettingsFile::Problem::Missing: return {newRoot(), {}, false, {}};
    case SettingsFile::Problem::Unreadable: moveAside(file, "cannot be read"); return {newRoot(), {}, false, {}};
    case SettingsFile::Problem::NotAnObject:
      moveAside(file, "is not a JSON object");
      return {newRoot(), {}, false, {}};
  }
  known_ = {true, file, read.shape, read.canonical, besideData(read.root), read.stamp, false, {}};
  return {std::move(read.root), std::move(read.shape), read.canonical, {}};
}

bool SettingsStore::fileIsKnown(const std::filesystem::path& file) {
  if (!known_.valid || known_.path != file) return false;
  if (known_.wroteSinceRead) return holdsLastWrite(file);
  return known_.stamp && known_.stamp == lumo::fileio::stampOf(file);
}

// Whether settings' value of a stored member is still what the file holds: not when it
// was edited in place; a large one in a file of the store's own form by that alone, any
// other serialized to tell (its bytes kept for the write).
bool SettingsStore::keepsStoredValue(const SettingsFile::MemberFingerprint& member, const json::value& value,
                                     Call& call) {
  if (known_.edited.contains(member.key)) return false;
  if (known_.canonical && member.fingerprint.size > kCheckedMemberBytes) return true;
  SettingsFile::SerializedValue bytes(value);
  if (bytes.fingerprint() != member.fingerprint) return false;
  call.serialized.emplace(member.key, std::move(bytes));
  return true;
}

// The stored record rebuilt from settings: each member the call does not replace must
// still be what is stored, or is read back from its place in the file; members settings
// gained meanwhile are dropped. Nothing when a member cannot be read back (then the
// file is read whole).
std::optional<SettingsStore::Call> SettingsStore::fromSettings(const std::filesystem::path& file, json::value& settings,
                                                               const std::vector<std::string>& replaced) {
  json::object* current = settings.if_object();
  if (current == nullptr) return std::nullopt;
  Call call{known_.rootBesideData, known_.shape, known_.canonical, {}};
  auto isReplaced = [&replaced](const std::string& key) { return std::ranges::find(replaced, key) != replaced.end(); };
  std::map<std::string, json::value, std::less<>> fromFile;
  for (const SettingsFile::MemberFingerprint& member : known_.shape.data) {
    if (isReplaced(member.key)) continue;
    const json::value* value = current->if_contains(member.key);
    if (value != nullptr && keepsStoredValue(member, *value, call)) continue;
    if (known_.wroteSinceRead) flush();
    std::optional<json::value> stored = SettingsFile::readMember(file, member);
    if (!stored) return std::nullopt;
    fromFile.emplace(member.key, std::move(*stored));
  }
  json::object record = recordObject();
  record.reserve(known_.shape.data.size());
  for (const SettingsFile::MemberFingerprint& member : known_.shape.data) {
    // A replaced member keeps its place for its new value.
    if (isReplaced(member.key)) {
      record[member.key] = nullptr;
    } else if (auto stored = fromFile.find(member.key); stored != fromFile.end()) {
      record[member.key] = std::move(stored->second);
    } else {
      record[member.key] = std::move(current->at(member.key));
    }
  }
  call.root["data"] = std::move(record);
  return call;
}

json::value& SettingsStore::edited(json::value& settings, std::string_view member) {
  if (!settings.is_object()) settings = recordObject();
  known_.edited.emplace(member);
  return settings.get_object()[member];
}

// ---- storing ----

// The record's members go into the file in chunks, each serialized at most once, and a
// member left as a file of the store's own form holds it keeps its bytes there.
void SettingsStore::store(const std::filesystem::path& file, Call& call,
                          const std::function<bool(std::string_view)>& untouched) {
  SettingsFile::Shape shape = shapeAfterCall(call, untouched);
  json::object beside = besideData(call.root);
  if (call.canonical && shape == call.shape) {
    known_.rootBesideData = std::move(beside);
    known_.edited.clear();
    return;
  }
  SettingsFile::FileContent content;
  shape = SettingsFile::serialize(call.root, content,
                                  [&](std::string_view key, const json::value& value, SettingsFile::FileContent& into) {
    if (auto serialized = call.serialized.find(key); serialized != call.serialized.end()) {
      const SettingsFile::Fingerprint fingerprint = serialized->second.fingerprint();
      into.append(std::move(serialized->second));
      return fingerprint;
    }
    if (const SettingsFile::MemberFingerprint* stored = storedUntouched(key, call, untouched); stored && call.canonical) {
      into.keepStored(*stored);
      return stored->fingerprint;
    }
    SettingsFile::SerializedValue bytes(value);
    const SettingsFile::Fingerprint fingerprint = bytes.fingerprint();
    into.append(std::move(bytes));
    return fingerprint;
  });
  known_ = {true, file, std::move(shape), true, std::move(beside), std::nullopt, true, {}};
  write(file, std::move(content));
}

void SettingsStore::write(const std::filesystem::path& file, SettingsFile::FileContent content) {
  auto awaited = std::make_shared<lumo::EventLoop::Awaited>(lumo::Runtime::current().loop().await());
  {
    std::lock_guard lock(writes_.mutex);
    ++writes_.queued;
  }
  writer_.enqueue([this, file, pieces = content.takePieces(), awaited]() mutable {
    std::optional<lumo::fileio::FileStamp> stamp;
    if (SettingsFile::write(file, pieces)) stamp = lumo::fileio::stampOf(file);
    std::vector<SettingsFile::FileContent::Piece>().swap(pieces);
    {
      std::lock_guard lock(writes_.mutex);
      --writes_.queued;
      writes_.lastFile = file;
      writes_.lastStamp = stamp;
    }
    awaited->post([written = stamp.has_value()] {
      if (!written) lumo::trace("settings file could not be written; keeping the previous one");
    });
  });
}

// Whether file is what the writes queued so far make it: one is still queued, or the
// file is the one the last of them wrote (not when that write failed).
bool SettingsStore::holdsLastWrite(const std::filesystem::path& file) {
  std::lock_guard lock(writes_.mutex);
  if (writes_.queued > 0) return true;
  return writes_.lastFile == file && writes_.lastStamp && writes_.lastStamp == lumo::fileio::stampOf(file);
}

void SettingsStore::dispose(json::value record) {
  disposer_.enqueue([record = std::make_shared<json::value>(std::move(record))]() mutable { record.reset(); });
}

// ---- the preread ----

void SettingsStore::preread(const std::filesystem::path& file, GatherSearchTexts gatherSearchTexts) {
  {
    std::lock_guard lock(preread_.mutex);
    if (preread_.running) return;
    preread_.file = file;
    preread_.running = true;
    preread_.result.reset();
    preread_.searchTexts.reset();
  }
  writer_.enqueue([this, file, gatherSearchTexts = std::move(gatherSearchTexts)] {
    SettingsFile::Read result = SettingsFile::read(file);
    ProductSearchIndex::Gathered texts = gatherSearchTexts(result.root);
    std::lock_guard lock(preread_.mutex);
    preread_.result = std::move(result);
    preread_.searchTexts = std::move(texts);
    preread_.running = false;
    preread_.done.notify_all();
  });
}

void SettingsStore::afterPreread(lumo::EventLoop& loop, std::function<void()> done) {
  bool running = false;
  {
    std::lock_guard lock(preread_.mutex);
    running = preread_.running;
  }
  if (!running) {
    done();
    return;
  }
  // Jobs run in order: this one runs once the read has finished.
  auto awaited = std::make_shared<lumo::EventLoop::Awaited>(loop.await());
  writer_.enqueue([awaited, done = std::move(done)] { awaited->post(done); });
}

// The preread of file (waiting for it when it is still running) when the file is still
// the one it read; nothing when there was none or the file changed since.
std::optional<SettingsFile::Read> SettingsStore::takePreread(const std::filesystem::path& file) {
  std::unique_lock lock(preread_.mutex);
  if (preread_.file != file) return std::nullopt;
  preread_.done.wait(lock, [this] { return !preread_.running; });
  std::optional<SettingsFile::Read> read = std::exchange(preread_.result, std::nullopt);
  std::optional<ProductSearchIndex::Gathered> texts = std::exchange(preread_.searchTexts, std::nullopt);
  preread_.file.clear();
  if (!read || read->stamp != lumo::fileio::stampOf(file)) return std::nullopt;
  searchTextsTaken_ = std::move(texts);
  return read;
}

std::optional<ProductSearchIndex::Gathered> SettingsStore::takePrereadSearchTexts() {
  return std::exchange(searchTextsTaken_, std::nullopt);
}

// ---- the single-row cart list ----

json::array& SettingsStore::singleRowList(json::value* row, bool listed) {
  if (row != nullptr && singleRow_.list.size() == 1 && *row == singleRow_.handedOut && singleRow_.list[0] != *row)
    *row = singleRow_.list[0];
  singleRow_.list.clear();
  singleRow_.handedOut = nullptr;
  if (row != nullptr && listed) {
    singleRow_.list.push_back(*row);
    singleRow_.handedOut = *row;
  }
  return singleRow_.list;
}
