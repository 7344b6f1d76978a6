/*
 * Turns a map of decimal keys and id lists into one string of 32-bit numbers behind a tag, and
 * reads that string in place. Builder gathers the keys, starts and ids and writes them out in
 * finish(); pack() drives it from a tree. On the reading side Packed checks the tag and layout
 * first, then ids() looks a key up by binary search and serialize() writes the map back as JSON
 * text in its first order. Writer and reader must agree on the order of the number blocks.
 */
#include "src/utils/PackedIdLists.hpp"

#include "platform/json/Json.hpp"

#include <boost/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

namespace json = boost::json;
using Number = std::uint32_t;

// No text a shop sends starts like this: the first byte is a NUL.
constexpr std::string_view kTag{"\0packed-ids\0", 12};
// Ten digits could overflow: 4294967296 is already one too large.
constexpr std::size_t kMostDigits = 9;  // every such number fits in 32 bits
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::string_view kMembers[] = {"pai", "pac"};

// The number a plain decimal text writes; nothing for any other text.
std::optional<Number> plainNumber(std::string_view text) {
  // "007" is refused because it would come back as "7"; "0" alone passes.
  if (text.empty() || text.size() > kMostDigits || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  Number number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character that is no digit, so "12a" converts to 12 but leaves
  // end short of the text's end.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// Copies the numbers in the machine's own byte order and moves into past them, so consecutive
// calls lay the blocks end to end.
void putNumbers(char*& into, const std::vector<Number>& numbers) {
  if (numbers.empty()) return;
  std::memcpy(into, numbers.data(), numbers.size() * sizeof(Number));
  into += numbers.size() * sizeof(Number);
}

// A packed value read in place; every read is checked against the text's size.
class Packed {
 public:
  // The result only views the string inside value, which must outlive it and stay unchanged.
  static std::optional<Packed> of(const json::value& value) {
    const json::string* text = value.if_string();
    if (text == nullptr || !std::string_view(*text).starts_with(kTag)) return std::nullopt;
    Packed packed(*text);
    return packed.wellFormed() ? std::optional<Packed>(packed) : std::nullopt;
  }

  std::size_t size() const { return entries_; }
  Number key(std::size_t entry) const { return at(keysAt_ + entry); }
  Number byKey(std::size_t rank) const { return at(byKeyAt_ + rank); }
  // The entry's ids, in order, given to visit.
  template <typename Visit>
  void forEachId(std::size_t entry, Visit visit) const {
    const Number first = at(startsAt_ + entry);
    // The end is held to idCount_, so a start that is too large cannot lead the loop past the ids.
    const Number end = std::min(at(startsAt_ + entry + 1), idCount_);
    for (Number id = first; id < end; ++id) visit(at(idsAt_ + id));
  }
  // Binary search over the ranks in [low, high). byKey gives the entry at a rank, and key gives
  // that entry's number.
  std::optional<std::size_t> find(Number wanted) const {
    std::size_t low = 0;
    std::size_t high = entries_;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      const Number entry = byKey(middle);
      // The layout check does not look at the order block's contents, so an entry number is tested
      // before it is used as an index.
      if (entry >= entries_) return std::nullopt;
      const Number found = key(entry);
      if (found == wanted) return entry;
      if (found < wanted) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return std::nullopt;
  }

 private:
  explicit Packed(std::string_view text) : text_(text) {}

  Number at(std::size_t index) const {
    Number number = 0;
    // Copied out because a number behind the tag need not be aligned for a direct read.
    std::memcpy(&number, text_.data() + kTag.size() + index * sizeof(Number), sizeof(Number));
    return number;
  }

  // The numbers after the tag: the entry count, then keys, starts, order by key, ids.
  bool wellFormed() {
    // {"7":["1","2"],"3":["5"]} packs to count 2, keys 7 3, starts 0 2 3, order 1 0, ids 1 2 5: 11
    // numbers. The blocks then begin at 1, 3, 6 and 8, and 8 plus 3 ids gives 11 again.
    const std::size_t numbers = (text_.size() - kTag.size()) / sizeof(Number);
    // The smallest form is the empty map with two numbers, a count of 0 and a single start of 0.
    if ((text_.size() - kTag.size()) % sizeof(Number) != 0 || numbers < 2) return false;
    entries_ = at(0);
    if (3 * entries_ + 2 > numbers) return false;  // the count, keys, starts and order fit
    keysAt_ = 1;
    startsAt_ = keysAt_ + entries_;
    byKeyAt_ = startsAt_ + entries_ + 1;
    idsAt_ = byKeyAt_ + entries_;
    idCount_ = at(startsAt_ + entries_);
    return idsAt_ + idCount_ == numbers;
  }

  std::string_view text_;
  std::size_t entries_ = 0;
  std::size_t keysAt_ = 0, startsAt_ = 0, byKeyAt_ = 0, idsAt_ = 0;
  Number idCount_ = 0;
};

// Collects serialized bytes and hands them on in chunks.
class ChunkedOutput {
 public:
  // Keeps a reference to take, which must outlive this object.
  explicit ChunkedOutput(const std::function<void(std::string_view)>& take) : take_(take) {
    buffer_.reserve(kChunkBytes);
  }
  // Hands on the last, partly filled chunk; without it the end of the text would be lost.
  ~ChunkedOutput() {
    if (!buffer_.empty()) take_(buffer_);
  }
  ChunkedOutput(const ChunkedOutput&) = delete;
  ChunkedOutput& operator=(const ChunkedOutput&) = delete;

  void add(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kChunkBytes) {
      take_(buffer_);
      buffer_.clear();
    }
  }
  void addQuoted(Number number) {
    // Room for two quotes and ten digits, the longest a 32-bit number can be.
    std::array<char, kMostDigits + 3> text{};
    text[0] = '"';
    char* end = std::to_chars(text.data() + 1, text.data() + text.size(), number).ptr;
    *end++ = '"';
    add(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
  }

 private:
  const std::function<void(std::string_view)>& take_;
  std::string buffer_;
};

}  // namespace

bool PackedIdLists::packs(std::string_view member) { return std::ranges::find(kMembers, member) != std::end(kMembers); }

bool PackedIdLists::Builder::startEntry(std::string_view key) {
  const std::optional<Number> number = plainNumber(key);
  if (!number) return false;
  // A new key ends the previous entry's ids. The first key adds nothing, as starts_ already begins
  // with 0.
  if (!keys_.empty()) starts_.push_back(static_cast<Number>(ids_.size()));
  keys_.push_back(*number);
  return true;
}

bool PackedIdLists::Builder::addId(std::string_view id) {
  const std::optional<Number> number = plainNumber(id);
  // An id needs an entry to belong to, so one that comes before any key is refused.
  if (!number || keys_.empty()) return false;
  ids_.push_back(*number);
  return true;
}

std::optional<json::value> PackedIdLists::Builder::finish(const json::storage_ptr& storage) {
  // Ends the last entry, which leaves one more start than keys; an empty map keeps its lone 0. As
  // this appends, finish() is meant to run once per builder.
  if (!keys_.empty()) starts_.push_back(static_cast<Number>(ids_.size()));
  std::vector<Number> byKey(keys_.size());
  std::iota(byKey.begin(), byKey.end(), Number{0});
  // Sorts entry numbers instead of the keys, so the map's own order survives for serialize(). Keys
  // 7 3 give 1 0.
  std::ranges::sort(byKey, [this](Number a, Number b) { return keys_[a] < keys_[b]; });
  const auto sameKey = [this](Number a, Number b) { return keys_[a] == keys_[b]; };
  // Sorting puts equal keys side by side. A parsed text can repeat a key, and a look-up could then
  // answer for only one of them.
  if (std::ranges::adjacent_find(byKey, sameKey) != byKey.end()) return std::nullopt;

  const std::size_t numbers = 1 + keys_.size() + starts_.size() + byKey.size() + ids_.size();
  json::string text(storage);
  text.resize(kTag.size() + numbers * sizeof(Number));
  char* into = text.data();
  std::memcpy(into, kTag.data(), kTag.size());
  into += kTag.size();
  putNumbers(into, {static_cast<Number>(keys_.size())});
  putNumbers(into, keys_);
  putNumbers(into, starts_);
  putNumbers(into, byKey);
  putNumbers(into, ids_);
  return json::value(std::move(text));
}

// The map is only read until the packed value is complete, so each early false leaves it whole. An
// empty object packs too.
bool PackedIdLists::pack(json::value& map) {
  const json::object* entries = map.if_object();
  if (entries == nullptr) return false;
  Builder packed;
  for (const auto& entry : *entries) {
    const json::array* ids = entry.value().if_array();
    if (ids == nullptr || !packed.startEntry(entry.key())) return false;
    for (const json::value& id : *ids) {
      const json::string* text = id.if_string();
      if (text == nullptr || !packed.addId(*text)) return false;
    }
  }
  // Built in the map's own storage, so the assignment below can move the text instead of copying
  // it.
  std::optional<json::value> value = packed.finish(map.storage());
  if (!value) return false;
  map = std::move(*value);
  return true;
}

bool PackedIdLists::isPacked(const json::value& value) { return Packed::of(value).has_value(); }

std::optional<json::value> PackedIdLists::ids(const json::value* map, std::string_view key) {
  if (map == nullptr) return std::nullopt;
  const std::optional<Packed> packed = Packed::of(*map);
  if (!packed) {
    // A tree's value is given back as a copy, whatever its type.
    const json::value* stored = lumo::json::member(*map, key);
    return stored != nullptr ? std::optional<json::value>(*stored) : std::nullopt;
  }
  // A key that is not plain decimal cannot be in a packed map, so it finds nothing.
  const std::optional<Number> number = plainNumber(key);
  const std::optional<std::size_t> entry = number ? packed->find(*number) : std::nullopt;
  if (!entry) return std::nullopt;
  json::array list;
  packed->forEachId(*entry, [&list](Number id) { list.emplace_back(std::to_string(id)); });
  return json::value(std::move(list));
}

// take is not called at all for a value that is not packed. An empty map gives "{}".
void PackedIdLists::serialize(const json::value& value, const std::function<void(std::string_view)>& take) {
  const std::optional<Packed> packed = Packed::of(value);
  if (!packed) return;
  // Its destructor delivers the last piece, so the text is complete only when this method returns.
  ChunkedOutput out(take);
  out.add("{");
  for (std::size_t entry = 0; entry < packed->size(); ++entry) {
    if (entry > 0) out.add(",");
    out.addQuoted(packed->key(entry));
    out.add(":[");
    bool first = true;
    packed->forEachId(entry, [&](Number id) {
      if (!first) out.add(",");
      first = false;
      out.addQuoted(id);
    });
    out.add("]");
  }
  out.add("}");
}
