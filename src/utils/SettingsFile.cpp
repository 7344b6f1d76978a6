#include "src/utils/SettingsFile.hpp"

#include "platform/json/Json.hpp"
#include "platform/json/RecordPool.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/utils/IdListsParser.hpp"
#include "src/utils/JsonChecker.hpp"
#include "src/utils/PackedIdLists.hpp"
#include "src/utils/StoredText.hpp"

#include <array>
#include <memory>
#include <set>

namespace {

namespace json = boost::json;

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kHashBlockBytes = 4096;
constexpr std::uint64_t kHashPrime = 1099511628211ULL;

std::string quoted(std::string_view key) { return json::serialize(json::string_view(key.data(), key.size())); }

// The record nests answer values one level deeper than answers do.
json::parse_options recordParseOptions() {
  json::parse_options options;
  options.max_depth = 128;
  return options;
}

// A parser whose values go into the record pool.
std::unique_ptr<json::stream_parser> recordParser() {
  auto parser = std::make_unique<json::stream_parser>(json::storage_ptr(), recordParseOptions());
  parser->reset(lumo::json::RecordPool::storage());
  return parser;
}

// Serializes value in chunks, each given to take. JSON has no NaN or infinity: whatever
// the value holds, null is written there. A packed map is written as the map it packs,
// a member held as its text as that text.
void serializeFinite(const json::value& value, const std::function<void(std::string_view)>& take) {
  if (PackedIdLists::isPacked(value)) {
    PackedIdLists::serialize(value, take);
    return;
  }
  if (StoredText::isHeld(value)) {
    std::string_view text = StoredText::text(value);
    for (; !text.empty(); text.remove_prefix(std::min(text.size(), kChunkBytes))) take(text.substr(0, kChunkBytes));
    return;
  }
  std::optional<json::value> finite;
  if (lumo::json::holdsNonFiniteNumber(value)) {
    finite.emplace(value);
    lumo::json::replaceNonFiniteNumbers(*finite);
  }
  json::serializer serializer;
  serializer.reset(finite ? &*finite : &value);
  std::array<char, kChunkBytes> buffer{};
  while (!serializer.done()) take(serializer.read(buffer.data(), buffer.size()));
}

// A member the record keeps compactly takes that form: a combination map packed, a
// member held as its text holds its serialization.
void keepCompactly(std::string_view key, json::value& value) {
  if (PackedIdLists::packs(key)) PackedIdLists::pack(value);
  if (StoredText::holds(key)) value = StoredText::held(json::serialize(value), value.storage());
}

}  // namespace

bool SettingsFile::write(const std::filesystem::path& file, const std::vector<FileContent::Piece>& pieces) {
  return lumo::fileio::writeFileAtomicFrom(file, [&](const lumo::fileio::WriteSink& sink) {
    for (const SettingsFile::FileContent::Piece& piece : pieces) {
      if (!piece.stored) {
        if (!sink(piece.bytes)) return false;
        continue;
      }
      SettingsFile::Fingerprinter fingerprinter;
      bool written = true;
      const bool read = lumo::fileio::readRange(file, piece.stored->offset, piece.stored->fingerprint.size,
                                                [&](std::string_view chunk) {
                                                  fingerprinter.add(chunk);
                                                  written = written && sink(chunk);
                                                });
      if (!read || !written || fingerprinter.fingerprint() != piece.stored->fingerprint) return false;
    }
    return true;
  });
}

namespace {

// The bytes json::serialize gives for root, made piece by piece so that every member
// of its "data" record is serialized (and fingerprinted) on its own: putMember gives the
// serialized form of one member.
void serializeRootInto(const json::object& root, SettingsFile::FileContent& out, const SettingsFile::PutMember& putMember,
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
      SettingsFile::SerializedValue value(member.value());
      shape.root.push_back({std::string(member.key()), value.fingerprint()});
      out.append(std::move(value));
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
      const SettingsFile::Fingerprint fingerprint = putMember(inner.key(), inner.value(), out);
      shape.data.push_back({std::string(inner.key()), fingerprint, offset});
    }
    out.add("}");
  }
  out.add("}");
}

// Reads a file in the store's own form member by member as its bytes arrive: each
// member value of the root and of its "data" record is printed as it stands (so the
// file's shape comes without serializing the record again) and parsed by a parser of
// its own, so that the parser's working memory is one member's, never the whole
// record's. The store's own form has no white space outside its texts and its keys
// written as the store writes them, none twice; at the first sign of another form the
// reader gives up and the file is parsed whole. (Other spellings of the same value,
// such as a letter written as a \u escape, pass for the store's own; such a file is
// rewritten once a stored value changes.)
class MemberReader {
 public:
  explicit MemberReader(std::filesystem::path file) : file_(std::move(file)) {}

  void add(std::string_view bytes) {
    chunk_ = bytes;
    spanStart_ = phase_ == Phase::Value && started_ ? 0 : kNoSpan;
    position_ = 0;
    while (position_ < bytes.size() && !failed_) {
      if (phase_ == Phase::Value && started_) {
        valueRun();
      } else {
        take(bytes[position_]);
      }
    }
    if (!failed_) feedSpan(bytes.size());
    consumed_ += bytes.size();
  }

  // The root and its shape, when the whole file was in the store's own form.
  bool finish(SettingsFile::Read& read) {
    if (failed_ || phase_ != Phase::Done) return false;
    SettingsFile::Shape shape;
    if (!keysOf(rootMembers_, shape.root) || !keysOf(dataMembers_, shape.data)) return false;
    // A number out of range reads as NaN or infinity: such a file is parsed whole and
    // cleaned, and is no longer the serialization of what was read.
    for (const std::vector<RawMember>* raw : {&rootMembers_, &dataMembers_})
      for (const RawMember& member : *raw)
        if (member.mayBeNonFinite && lumo::json::holdsNonFiniteNumber(*member.value)) return false;
    json::object data(lumo::json::RecordPool::storage());
    data.reserve(dataMembers_.size());
    for (std::size_t i = 0; i < dataMembers_.size(); ++i) data.emplace(shape.data[i].key, std::move(*dataMembers_[i].value));
    read.root = json::object(lumo::json::RecordPool::storage());
    for (std::size_t i = 0; i < rootMembers_.size(); ++i) {
      if (rootMembers_[i].isRecord) {
        read.root.emplace(shape.root[i].key, std::move(data));
      } else {
        read.root.emplace(shape.root[i].key, std::move(*rootMembers_[i].value));
      }
    }
    read.shape = std::move(shape);
    read.canonical = true;
    return true;
  }

 private:
  enum class Phase { Start, Key, KeyText, Colon, Value, AfterValue, Done };
  struct RawMember {
    std::string key;  // as written, escapes and all
    SettingsFile::Fingerprinter bytes;
    std::uint64_t offset = 0;
    bool isRecord = false;
    std::unique_ptr<json::stream_parser> parser;  // while its value arrives
    std::unique_ptr<IdListsParser> packer;        // instead, for a combination map
    std::unique_ptr<JsonChecker> checker;         // instead, for a member held as its text,
    std::string text;                             // and that text
    std::optional<json::value> value;
    bool mayBeNonFinite = false;
  };

  static bool keysOf(std::vector<RawMember>& raw, std::vector<SettingsFile::MemberFingerprint>& out) {
    std::set<std::string> seen;
    for (RawMember& written : raw) {
      const std::string quotedKey = "\"" + written.key + "\"";
      std::error_code error;
      const json::value key = json::parse(quotedKey, error);
      if (error || !key.is_string() || quoted(key.get_string()) != quotedKey) return false;
      if (!seen.emplace(key.get_string()).second) return false;
      out.push_back({std::string(key.get_string()),
                     written.isRecord ? SettingsFile::Fingerprint{} : written.bytes.fingerprint(), written.offset});
    }
    return true;
  }

  std::vector<RawMember>& members() { return inData_ ? dataMembers_ : rootMembers_; }

  void fail() { failed_ = true; }

  // One byte outside a member value.
  void take(char c) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      if (phase_ != Phase::KeyText) return fail();
    }
    switch (phase_) {
      case Phase::Start: expect(c == '{', Phase::Key); break;
      case Phase::Key:
        if (c == '"') {
          members().push_back({});
          phase_ = Phase::KeyText;
        } else {
          closeObject(c);
        }
        break;
      case Phase::KeyText: keyText(c); break;
      case Phase::Colon: expect(c == ':', Phase::Value); break;
      case Phase::Value: return startValue(c);  // the value's first byte is its own
      case Phase::AfterValue:
        if (c == ',') {
          phase_ = Phase::Key;
        } else {
          closeObject(c);
        }
        break;
      case Phase::Done: fail(); break;
    }
    ++position_;
  }

  void expect(bool found, Phase next) {
    if (!found) fail();
    phase_ = next;
  }

  void closeObject(char c) {
    if (c != '}') fail();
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

  void startValue(char c) {
    RawMember& member = members().back();
    if (!inData_ && c == '{' && member.key == "data") {
      member.isRecord = true;
      inData_ = true;
      phase_ = Phase::Key;
      ++position_;
      return;
    }
    if (inData_ && PackedIdLists::packs(member.key)) {
      member.packer = std::make_unique<IdListsParser>(lumo::json::RecordPool::storage());
    } else if (inData_ && StoredText::holds(member.key)) {
      member.checker = std::make_unique<JsonChecker>(recordParseOptions());
    } else {
      member.parser = recordParser();
    }
    member.offset = consumed_ + position_;
    spanStart_ = position_;
    started_ = true;
  }

  // The bytes of the current member value in this chunk, up to the separator that ends
  // it: texts are skipped to their next quote or backslash, the rest only counts
  // nesting.
  void valueRun() {
    const char* bytes = chunk_.data();
    const std::size_t size = chunk_.size();
    std::size_t i = position_;
    while (i < size) {
      const char c = bytes[i];
      if (inString_) {
        if (escape_) {
          escape_ = false;
          ++i;
          continue;
        }
        while (i < size && bytes[i] != '"' && bytes[i] != '\\') ++i;
        if (i == size) break;
        if (bytes[i] == '\\') {
          escape_ = true;
        } else {
          inString_ = false;
        }
        ++i;
        continue;
      }
      noteNumberByte(c);
      switch (c) {
        case '"': inString_ = true; break;
        case '{':
        case '[': ++nesting_; break;
        case '}':
        case ']':
        case ',':
          if (nesting_ == 0) {
            position_ = i;
            return endValue();
          }
          if (c != ',') --nesting_;
          break;
        case ' ':
        case '\n':
        case '\r':
        case '\t': position_ = i; return fail();
        default: break;
      }
      ++i;
    }
    position_ = i;
  }

  // A number can read as NaN or infinity only with an exponent or more digits than a
  // finite one has: such a member is checked once parsed.
  void noteNumberByte(char c) {
    if (c >= '0' && c <= '9') {
      if (++digitRun_ > kMostFiniteDigits) members().back().mayBeNonFinite = true;
      return;
    }
    if ((c == 'e' || c == 'E') && digitRun_ > 0) members().back().mayBeNonFinite = true;
    digitRun_ = 0;
  }

  void endValue() {
    feedSpan(position_);
    RawMember& member = members().back();
    if (member.packer) return endPackedValue(member);
    if (member.checker) return endHeldValue(member);
    std::error_code error;
    member.parser->finish(error);
    if (error) return fail();
    member.value = member.parser->release();
    member.parser.reset();
    started_ = false;
    phase_ = Phase::AfterValue;
  }

  // A combination map that cannot be packed is parsed again from its bytes in the file.
  void endPackedValue(RawMember& member) {
    member.value = member.packer->finish();
    member.packer.reset();
    if (!member.value) {
      member.value = SettingsFile::readMember(file_, {member.key, member.bytes.fingerprint(), member.offset});
      if (!member.value) return fail();
    }
    started_ = false;
    phase_ = Phase::AfterValue;
  }

  // A held text with a number that may not be finite becomes a tree, which is checked.
  void endHeldValue(RawMember& member) {
    if (!member.checker->finish()) return fail();
    member.checker.reset();
    if (member.mayBeNonFinite) {
      std::error_code error;
      member.value = json::parse(member.text, error, lumo::json::RecordPool::storage(), recordParseOptions());
      if (error) return fail();
    } else {
      member.value = StoredText::held(member.text, lumo::json::RecordPool::storage());
    }
    std::string().swap(member.text);
    started_ = false;
    phase_ = Phase::AfterValue;
  }

  // The current value's bytes of this chunk up to end go to its member's print and parser.
  void feedSpan(std::size_t end) {
    if (spanStart_ != kNoSpan && end > spanStart_) {
      RawMember& member = members().back();
      const std::string_view span = chunk_.substr(spanStart_, end - spanStart_);
      member.bytes.add(span);
      if (member.packer) {
        member.packer->write(span);  // a map that cannot be packed is read again at its end
      } else if (member.checker) {
        if (!member.checker->write(span)) fail();
        member.text.append(span);
      } else {
        std::error_code error;
        member.parser->write(span.data(), span.size(), error);
        if (error) fail();
      }
    }
    spanStart_ = kNoSpan;
  }

  static constexpr std::size_t kNoSpan = std::string_view::npos;
  std::filesystem::path file_;
  std::string_view chunk_;
  std::uint64_t consumed_ = 0;
  std::size_t position_ = 0;
  std::size_t spanStart_ = kNoSpan;
  Phase phase_ = Phase::Start;
  bool failed_ = false;
  bool inData_ = false;
  bool inString_ = false;
  bool escape_ = false;
  bool started_ = false;
  int nesting_ = 0;
  int digitRun_ = 0;
  static constexpr int kMostFiniteDigits = 309;  // of the largest double
  std::vector<RawMember> rootMembers_;
  std::vector<RawMember> dataMembers_;
};

// Reads a file in the store's own form into read; false when it is in another form.
bool readMemberwise(const std::filesystem::path& file, SettingsFile::Read& read) {
  MemberReader reader(file);
  return lumo::fileio::readChunks(file, [&reader](std::string_view bytes) { reader.add(bytes); }) && reader.finish(read);
}

// Parses the file whole into read.root; false (with read.problem) when it cannot be
// read or holds no JSON object.
bool parseWhole(const std::filesystem::path& file, SettingsFile::Read& read) {
  const std::unique_ptr<json::stream_parser> parser = recordParser();
  std::error_code error;
  const bool readable = lumo::fileio::readChunks(file, [&](std::string_view bytes) {
    if (!error) parser->write(bytes.data(), bytes.size(), error);
  });
  if (!readable) {
    read.problem = SettingsFile::Problem::Unreadable;
    return false;
  }
  if (!error) parser->finish(error);
  json::value parsed = error ? json::value() : parser->release();
  if (!parsed.is_object()) {
    read.problem = SettingsFile::Problem::NotAnObject;
    return false;
  }
  // Values read get the cleaning answers get: non-finite numbers become null.
  lumo::json::replaceNonFiniteNumbers(parsed);
  read.root = std::move(parsed.get_object());
  json::value* data = read.root.if_contains("data");
  if (json::object* record = data != nullptr ? data->if_object() : nullptr)
    for (auto& member : *record) keepCompactly(member.key(), member.value());
  return true;
}

}  // namespace

void SettingsFile::Fingerprinter::add(std::string_view bytes) {
  size_ += bytes.size();
  while (!bytes.empty()) {
    const std::size_t taken = std::min(kHashBlockBytes - block_.size(), bytes.size());
    block_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (block_.size() == kHashBlockBytes) mixBlock();
  }
}

void SettingsFile::Fingerprinter::mixBlock() const {
  hash_ = (hash_ ^ std::hash<std::string_view>{}(block_)) * kHashPrime;
  block_.clear();
}

SettingsFile::Fingerprint SettingsFile::Fingerprinter::fingerprint() const {
  if (!block_.empty()) mixBlock();
  return Fingerprint{size_, hash_};
}

SettingsFile::Fingerprint SettingsFile::fingerprintOf(const json::value& value) {
  Fingerprinter fingerprinter;
  serializeFinite(value, [&fingerprinter](std::string_view bytes) { fingerprinter.add(bytes); });
  return fingerprinter.fingerprint();
}

SettingsFile::SerializedValue::SerializedValue(const json::value& value) {
  serializeFinite(value, [this](std::string_view bytes) {
    fingerprinter_.add(bytes);
    if (chunks_.empty() || chunks_.back().size() + bytes.size() > kChunkBytes) {
      chunks_.emplace_back();
      chunks_.back().reserve(std::max(kChunkBytes, bytes.size()));
    }
    chunks_.back().append(bytes);
  });
}

void SettingsFile::FileContent::add(std::string_view bytes) {
  size_ += bytes.size();
  if (pieces_.empty() || pieces_.back().stored || pieces_.back().bytes.size() + bytes.size() > kChunkBytes)
    pieces_.push_back({});
  pieces_.back().bytes.append(bytes);
}

void SettingsFile::FileContent::append(SerializedValue&& value) {
  size_ += value.fingerprint().size;
  for (std::string& chunk : value.takeChunks()) pieces_.push_back({std::move(chunk), std::nullopt});
}

void SettingsFile::FileContent::keepStored(const MemberFingerprint& stored) {
  size_ += stored.fingerprint.size;
  pieces_.push_back({{}, stored});
}

SettingsFile::Read SettingsFile::read(const std::filesystem::path& file) {
  Read read;
  read.stamp = lumo::fileio::stampOf(file);
  if (!read.stamp) {
    read.problem = Problem::Missing;
    return read;
  }
  if (readMemberwise(file, read)) return read;
  if (!parseWhole(file, read)) return read;
  // Written by someone else: the shape of its record as the store would write it.
  FileContent canonical;
  serializeRootInto(
      read.root, canonical,
      [](std::string_view, const json::value& value, FileContent&) { return fingerprintOf(value); },
      read.shape);
  read.canonical = false;
  return read;
}

SettingsFile::Shape SettingsFile::serialize(const json::object& root, FileContent& out, const PutMember& putMember) {
  Shape shape;
  serializeRootInto(root, out, putMember, shape);
  return shape;
}

std::optional<json::value> SettingsFile::readMember(const std::filesystem::path& file, const MemberFingerprint& member) {
  std::string bytes;
  bytes.reserve(member.fingerprint.size);
  Fingerprinter fingerprinter;
  const bool read = lumo::fileio::readRange(file, member.offset, member.fingerprint.size, [&](std::string_view chunk) {
    fingerprinter.add(chunk);
    bytes.append(chunk);
  });
  if (!read || fingerprinter.fingerprint() != member.fingerprint) return std::nullopt;
  std::error_code error;
  json::value value = json::parse(bytes, error, lumo::json::RecordPool::storage(), recordParseOptions());
  if (error) return std::nullopt;
  keepCompactly(member.key, value);
  return value;
}
