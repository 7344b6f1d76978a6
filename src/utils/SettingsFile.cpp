#include "src/utils/SettingsFile.hpp"

#include "platform/json/RecordPool.hpp"
#include "platform/runtime/BackgroundQueue.hpp"
#include "platform/runtime/FileIO.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

namespace {

namespace json = boost::json;

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kHashBlockBytes = 4096;
constexpr std::uint64_t kHashPrime = 1099511628211ULL;

// The one worker for the settings file: the start's read and every write, in order. A
// forked child has no thread of its parent's but the forking one, so it starts its own
// worker (the parent's is left untouched).
lumo::BackgroundQueue& fileWorker() {
  static std::unique_ptr<lumo::BackgroundQueue> worker;
  static pid_t owner = 0;
  if (owner != ::getpid()) {
    static_cast<void>(worker.release());
    worker = std::make_unique<lumo::BackgroundQueue>();
    owner = ::getpid();
  }
  return *worker;
}

// What the queued writes have done so far.
struct Writes {
  std::mutex mutex;
  std::size_t queued = 0;
  std::filesystem::path lastFile;
  std::optional<SettingsFile::Stamp> lastStamp;  // nothing when the last write failed
};
Writes& writes() {
  static Writes state;
  return state;
}

// The read started at start, handed to the store's first call.
struct Preread {
  std::mutex mutex;
  std::condition_variable done;
  std::filesystem::path file;
  bool running = false;
  std::optional<SettingsFile::Read> result;
  bool scanning = false;
  std::optional<SettingsFile::Stamp> scannedStamp;
  std::optional<SettingsFile::Shape> scanned;
};
Preread& prereadSlot() {
  static Preread slot;
  return slot;
}

std::string quoted(std::string_view key) { return json::serialize(json::string_view(key.data(), key.size())); }

// The bytes json::serialize gives for root, made piece by piece so that every member
// of its "data" record is serialized (and printed) on its own: memberBytes gives the
// serialized form of one member.
void serializeRootInto(const json::object& root, SettingsFile::Bytes& out, const SettingsFile::MemberBytes& memberBytes,
                       SettingsFile::Shape& shape) {
  out.add("{");
  bool firstRoot = true;
  for (const auto& member : root) {
    out.add(firstRoot ? "" : ",");
    firstRoot = false;
    out.add(quoted(member.key()));
    out.add(":");
    const json::object* record = member.key() == "data" ? member.value().if_object() : nullptr;
    if (record == nullptr) {
      SettingsFile::Bytes value(false);
      value.addValue(member.value());
      shape.root.push_back({std::string(member.key()), value.print()});
      out.addValue(member.value());
      continue;
    }
    shape.root.push_back({"data", {}});
    out.add("{");
    bool firstMember = true;
    for (const auto& inner : *record) {
      out.add(firstMember ? "" : ",");
      firstMember = false;
      out.add(quoted(inner.key()));
      out.add(":");
      const std::uint64_t offset = out.size();
      SettingsFile::Bytes value = memberBytes(inner.key(), inner.value());
      shape.data.push_back({std::string(inner.key()), value.print(), offset});
      out.append(std::move(value));
    }
    out.add("}");
  }
  out.add("}");
}

// The shape of a file read from its bytes as they arrive, without serializing the
// parsed record again: each member value's bytes of the root and of its "data" record
// are printed as they stand. The file counts as the store's own form only when it has
// no white space outside its texts and its keys are written as the store writes them.
// (Other spellings of the same value, such as a letter written as a \u escape, pass
// for the store's own; such a file is rewritten once a stored value changes.)
class RawShape {
 public:
  void add(std::string_view bytes) {
    chunk_ = bytes;
    spanStart_ = phase_ == Phase::Value && started_ ? 0 : kNoSpan;
    for (position_ = 0; position_ < bytes.size(); ++position_) take(bytes[position_]);
    flushSpan(bytes.size());
    consumed_ += bytes.size();
  }
  // The shape, when the file is in the store's own form: its keys written as the store
  // writes them, none twice.
  std::optional<SettingsFile::Shape> shape() {
    if (!bare_ || phase_ != Phase::Done) return std::nullopt;
    SettingsFile::Shape shape;
    if (!keysOf(rootMembers_, shape.root) || !keysOf(dataMembers_, shape.data)) return std::nullopt;
    return shape;
  }

 private:
  enum class Phase { Start, Key, KeyText, Colon, Value, AfterValue, Done };
  struct RawMember {
    std::string key;  // as written, escapes and all
    SettingsFile::Bytes bytes{false};
    std::uint64_t offset = 0;
    bool isRecord = false;
  };

  static bool keysOf(std::vector<RawMember>& raw, std::vector<SettingsFile::MemberPrint>& out) {
    std::set<std::string> seen;
    for (RawMember& written : raw) {
      const std::string quotedKey = "\"" + written.key + "\"";
      std::error_code error;
      const json::value key = json::parse(quotedKey, error);
      if (error || !key.is_string() || quoted(key.get_string()) != quotedKey) return false;
      if (!seen.emplace(key.get_string()).second) return false;
      out.push_back({std::string(key.get_string()), written.isRecord ? SettingsFile::Print{} : written.bytes.print(),
                     written.offset});
    }
    return true;
  }

  std::vector<RawMember>& members() { return inData_ ? dataMembers_ : rootMembers_; }

  void take(char c) {
    if (!inString_ && phase_ != Phase::KeyText && (c == ' ' || c == '\n' || c == '\r' || c == '\t')) bare_ = false;
    switch (phase_) {
      case Phase::Start: return expect(c == '{', Phase::Key);
      case Phase::Key:
        if (c == '"') {
          members().push_back({});
          phase_ = Phase::KeyText;
        } else {
          closeObject(c);
        }
        return;
      case Phase::KeyText: return keyText(c);
      case Phase::Colon: return expect(c == ':', Phase::Value);
      case Phase::Value: return value(c);
      case Phase::AfterValue:
        if (c == ',') {
          phase_ = Phase::Key;
        } else {
          closeObject(c);
        }
        return;
      case Phase::Done: bare_ = false; return;
    }
  }

  void expect(bool found, Phase next) {
    bare_ = bare_ && found;
    phase_ = next;
  }

  void closeObject(char c) {
    bare_ = bare_ && c == '}';
    if (inData_) {
      inData_ = false;
      phase_ = Phase::AfterValue;
    } else {
      phase_ = Phase::Done;
    }
  }

  void keyText(char c) {
    if (!escape_ && c == '"') {
      phase_ = Phase::Colon;
      return;
    }
    escape_ = !escape_ && c == '\\';
    members().back().key.push_back(c);
  }

  // Inside a member value: its bytes go to the member's print until the separator that
  // ends it. The "data" record's own members are followed one by one.
  void value(char c) {
    if (!started_ && !inData_ && c == '{' && members().back().key == "data") {
      members().back().isRecord = true;
      inData_ = true;
      phase_ = Phase::Key;
      return;
    }
    if (!started_) {
      spanStart_ = position_;
      members().back().offset = consumed_ + position_;
    }
    started_ = true;
    if (inString_) {
      if (escape_) {
        escape_ = false;
      } else if (c == '\\') {
        escape_ = true;
      } else if (c == '"') {
        inString_ = false;
      }
    } else if (c == '"') {
      inString_ = true;
    } else if (c == '{' || c == '[') {
      ++nesting_;
    } else if (c == '}' || c == ']' || c == ',') {
      if (nesting_ == 0) {
        endValue();
        take(c);
        return;
      }
      if (c != ',') --nesting_;
    }
  }

  void endValue() {
    flushSpan(position_);
    started_ = false;
    phase_ = Phase::AfterValue;
  }

  // The current value's bytes of this chunk up to end go to its member's print.
  void flushSpan(std::size_t end) {
    if (spanStart_ != kNoSpan && end > spanStart_ && !members().empty())
      members().back().bytes.add(chunk_.substr(spanStart_, end - spanStart_));
    spanStart_ = kNoSpan;
  }

  static constexpr std::size_t kNoSpan = std::string_view::npos;
  std::string_view chunk_;
  std::uint64_t consumed_ = 0;
  std::size_t position_ = 0;
  std::size_t spanStart_ = kNoSpan;
  Phase phase_ = Phase::Start;
  bool bare_ = true;
  bool inData_ = false;
  bool inString_ = false;
  bool escape_ = false;
  bool started_ = false;
  int nesting_ = 0;
  std::vector<RawMember> rootMembers_;
  std::vector<RawMember> dataMembers_;
};

// Parses the file into read.root, every byte also into raw; false (with read.problem)
// when it cannot be read or holds no JSON object.
bool parseRegularFile(const std::filesystem::path& file, SettingsFile::Read& read, RawShape* raw) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    read.problem = SettingsFile::Problem::Unreadable;
    return false;
  }
  json::parse_options options;
  options.max_depth = 128;  // the record nests answer values one level deeper than answers
  json::stream_parser parser({}, options);
  parser.reset(lumo::json::RecordPool::storage());
  std::array<char, kChunkBytes> chunk{};
  std::error_code error;
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      read.problem = SettingsFile::Problem::Unreadable;
      return false;
    }
    if (got == 0) break;
    if (raw != nullptr) raw->add(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    if (!error) parser.write(chunk.data(), static_cast<std::size_t>(got), error);
  }
  ::close(fd);
  if (!error) parser.finish(error);
  if (error) {
    read.problem = SettingsFile::Problem::NotAnObject;
    return false;
  }
  json::value parsed = parser.release();
  if (!parsed.is_object()) {
    read.problem = SettingsFile::Problem::NotAnObject;
    return false;
  }
  read.root = std::move(parsed.get_object());
  return true;
}

}  // namespace

std::optional<SettingsFile::Stamp> SettingsFile::stampOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return Stamp{info.st_dev, info.st_ino, info.st_size,
               static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

void SettingsFile::Bytes::add(std::string_view bytes) {
  if (alsoInto_ != nullptr) alsoInto_->add(bytes);
  size_ += bytes.size();
  if (keep_) {
    if (chunks_.empty() || chunks_.back().size() + bytes.size() > kChunkBytes) {
      chunks_.emplace_back();
      chunks_.back().reserve(std::max(kChunkBytes, bytes.size()));
    }
    chunks_.back().append(bytes);
  }
  while (!bytes.empty()) {
    const std::size_t taken = std::min(kHashBlockBytes - block_.size(), bytes.size());
    block_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (block_.size() == kHashBlockBytes) mixBlock();
  }
}

void SettingsFile::Bytes::addValue(const json::value& value) {
  json::serializer serializer;
  serializer.reset(&value);
  std::array<char, kChunkBytes> buffer{};
  while (!serializer.done()) add(serializer.read(buffer.data(), buffer.size()));
}

void SettingsFile::Bytes::append(Bytes&& other) {
  for (std::string& chunk : other.chunks_) {
    if (alsoInto_ != nullptr) alsoInto_->add(chunk);
    size_ += chunk.size();
    if (keep_) chunks_.push_back(std::move(chunk));
  }
  other.chunks_.clear();
}

void SettingsFile::Bytes::mixBlock() const {
  hash_ = (hash_ ^ std::hash<std::string_view>{}(block_)) * kHashPrime;
  block_.clear();
}

SettingsFile::Print SettingsFile::Bytes::print() const {
  if (!block_.empty()) mixBlock();
  return Print{size_, hash_};
}

namespace {

// The file's record alone; its shape is left for later.
SettingsFile::Read readRecord(const std::filesystem::path& file, RawShape* raw) {
  SettingsFile::Read read;
  read.stamp = SettingsFile::stampOf(file);
  if (!read.stamp) {
    read.problem = SettingsFile::Problem::Missing;
    return read;
  }
  parseRegularFile(file, read, raw);
  return read;
}

// The shape of the file from its bytes alone, when it is in the store's own form.
std::optional<SettingsFile::Shape> scanShape(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  RawShape raw;
  std::array<char, kChunkBytes> chunk{};
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      return got == 0 ? raw.shape() : std::nullopt;
    }
    raw.add(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
  }
}

}  // namespace

SettingsFile::Read SettingsFile::read(const std::filesystem::path& file) {
  RawShape raw;
  Read read = readRecord(file, &raw);
  if (read.problem != Problem::None) return read;
  if (std::optional<Shape> shape = raw.shape()) {
    read.shape = std::move(*shape);
    read.canonical = true;
    return read;
  }
  // Written by someone else: the shape of its record as the store would write it.
  Bytes canonical(false);
  serializeRootInto(
      read.root, canonical,
      [&canonical](std::string_view, const json::value& value) {
        Bytes bytes(false, &canonical);
        bytes.addValue(value);
        return bytes;
      },
      read.shape);
  read.canonical = false;
  return read;
}

SettingsFile::Shape SettingsFile::serialize(const json::object& root, Bytes& out, const MemberBytes& memberBytes) {
  Shape shape;
  serializeRootInto(root, out, memberBytes, shape);
  return shape;
}

void SettingsFile::preread(const std::filesystem::path& file) {
  Preread& slot = prereadSlot();
  {
    std::lock_guard lock(slot.mutex);
    if (slot.running) return;
    slot.file = file;
    slot.running = true;
    slot.result.reset();
  }
  // The record first, for the start; its shape (wanted by the next store call) in a
  // job of its own, after whatever waits for the record (afterPreread).
  fileWorker().enqueue([file, &slot] {
    Read read = readRecord(file, nullptr);
    read.shapePending = read.problem == Problem::None;
    const std::optional<Stamp> stamp = read.stamp;
    {
      std::lock_guard lock(slot.mutex);
      slot.result = std::move(read);
      slot.running = false;
      slot.scanning = true;
      slot.scanned.reset();
      slot.done.notify_all();
    }
    fileWorker().enqueue([file, stamp, &slot] {
      std::optional<Shape> shape = stamp && stampOf(file) == stamp ? scanShape(file) : std::nullopt;
      std::lock_guard lock(slot.mutex);
      slot.scannedStamp = stamp;
      slot.scanned = std::move(shape);
      slot.scanning = false;
      slot.done.notify_all();
    });
  });
}

std::optional<SettingsFile::Shape> SettingsFile::takeScannedShape(const Stamp& stamp) {
  Preread& slot = prereadSlot();
  std::unique_lock lock(slot.mutex);
  slot.done.wait(lock, [&slot] { return !slot.scanning; });
  if (slot.scannedStamp != stamp) return std::nullopt;
  std::optional<Shape> shape = std::move(slot.scanned);
  slot.scanned.reset();
  slot.scannedStamp.reset();
  return shape;
}

void SettingsFile::afterPreread(lumo::EventLoop& loop, std::function<void()> done) {
  bool running = false;
  {
    std::lock_guard lock(prereadSlot().mutex);
    running = prereadSlot().running;
  }
  if (!running) {
    done();
    return;
  }
  // Jobs run in order: this one runs once the read has finished.
  auto awaited = std::make_shared<lumo::EventLoop::Awaited>(loop.await());
  fileWorker().enqueue([awaited, done = std::move(done)] { awaited->post(done); });
}

std::optional<SettingsFile::Read> SettingsFile::takePreread(const std::filesystem::path& file) {
  Preread& slot = prereadSlot();
  std::unique_lock lock(slot.mutex);
  if (slot.file != file) return std::nullopt;
  slot.done.wait(lock, [&slot] { return !slot.running; });
  std::optional<Read> read = std::move(slot.result);
  slot.result.reset();
  slot.file.clear();
  if (!read || read->stamp != stampOf(file)) return std::nullopt;
  return read;
}

void SettingsFile::write(const std::filesystem::path& file, std::vector<std::string> chunks, lumo::EventLoop& loop,
                         std::function<void(std::optional<Stamp>)> done) {
  auto awaited = std::make_shared<lumo::EventLoop::Awaited>(loop.await());
  {
    std::lock_guard lock(writes().mutex);
    ++writes().queued;
  }
  fileWorker().enqueue([file, chunks = std::move(chunks), awaited, done = std::move(done)]() mutable {
    std::optional<Stamp> stamp;
    if (lumo::fileio::writeFileAtomic(file, chunks)) stamp = stampOf(file);
    std::vector<std::string>().swap(chunks);
    {
      std::lock_guard lock(writes().mutex);
      --writes().queued;
      writes().lastFile = file;
      writes().lastStamp = stamp;
    }
    awaited->post([stamp, done = std::move(done)] { done(stamp); });
  });
}

bool SettingsFile::holdsLastWrite(const std::filesystem::path& file) {
  std::lock_guard lock(writes().mutex);
  if (writes().queued > 0) return true;
  return writes().lastFile == file && writes().lastStamp && writes().lastStamp == stampOf(file);
}

void SettingsFile::flush() { fileWorker().flush(); }

std::optional<json::value> SettingsFile::readMember(const std::filesystem::path& file, const MemberPrint& member) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes(member.print.size, '\0');
  const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(member.offset));
  ::close(fd);
  if (got != static_cast<ssize_t>(bytes.size())) return std::nullopt;
  Bytes print(false);
  print.add(bytes);
  if (print.print() != member.print) return std::nullopt;
  json::parse_options options;
  options.max_depth = 128;
  std::error_code error;
  json::value value = json::parse(bytes, error, lumo::json::RecordPool::storage(), options);
  if (error) return std::nullopt;
  return value;
}
