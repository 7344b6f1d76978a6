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
constexpr std::size_t kMostDigits = 9;  // every such number fits in 32 bits
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::string_view kMembers[] = {"pai", "pac"};

// The number a plain decimal text writes; nothing for any other text.
std::optional<Number> plainNumber(std::string_view text) {
  if (text.empty() || text.size() > kMostDigits || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  Number number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::optional<Number> plainNumber(const json::value& value) {
  const json::string* text = value.if_string();
  return text != nullptr ? plainNumber(std::string_view(*text)) : std::nullopt;
}

// The packed entries, in the map's order: entry i holds ids[starts[i]] up to
// ids[starts[i + 1]]; byKey lists the entries by ascending key.
struct Entries {
  std::vector<Number> keys;
  std::vector<Number> starts{0};
  std::vector<Number> byKey;
  std::vector<Number> ids;

  bool add(std::string_view key, const json::value& list) {
    const std::optional<Number> number = plainNumber(key);
    const json::array* elements = list.if_array();
    if (!number || elements == nullptr) return false;
    for (const json::value& element : *elements) {
      const std::optional<Number> id = plainNumber(element);
      if (!id) return false;
      ids.push_back(*id);
    }
    keys.push_back(*number);
    starts.push_back(static_cast<Number>(ids.size()));
    return true;
  }

  void orderByKey() {
    byKey.resize(keys.size());
    std::iota(byKey.begin(), byKey.end(), Number{0});
    std::ranges::sort(byKey, [this](Number a, Number b) { return keys[a] < keys[b]; });
  }
};

void putNumbers(char*& into, const std::vector<Number>& numbers) {
  if (numbers.empty()) return;
  std::memcpy(into, numbers.data(), numbers.size() * sizeof(Number));
  into += numbers.size() * sizeof(Number);
}

// A packed value read in place; every read is checked against the text's size.
class Packed {
 public:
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
    const Number end = std::min(at(startsAt_ + entry + 1), idCount_);
    for (Number id = first; id < end; ++id) visit(at(idsAt_ + id));
  }
  std::optional<std::size_t> find(Number wanted) const {
    std::size_t low = 0;
    std::size_t high = entries_;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      const Number entry = byKey(middle);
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
    std::memcpy(&number, text_.data() + kTag.size() + index * sizeof(Number), sizeof(Number));
    return number;
  }

  // The numbers after the tag: the entry count, then keys, starts, order by key, ids.
  bool wellFormed() {
    const std::size_t numbers = (text_.size() - kTag.size()) / sizeof(Number);
    if ((text_.size() - kTag.size()) % sizeof(Number) != 0 || numbers < 2) return false;
    entries_ = at(0);
    if (entries_ > numbers / 3) return false;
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
  explicit ChunkedOutput(const std::function<void(std::string_view)>& take) : take_(take) { buffer_.reserve(kChunkBytes); }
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

bool PackedIdLists::pack(json::value& map) {
  const json::object* entries = map.if_object();
  if (entries == nullptr) return false;
  Entries packed;
  for (const auto& entry : *entries)
    if (!packed.add(entry.key(), entry.value())) return false;
  packed.orderByKey();

  const std::size_t numbers = 1 + packed.keys.size() + packed.starts.size() + packed.byKey.size() + packed.ids.size();
  json::string text(map.storage());
  text.resize(kTag.size() + numbers * sizeof(Number));
  char* into = text.data();
  std::memcpy(into, kTag.data(), kTag.size());
  into += kTag.size();
  putNumbers(into, {static_cast<Number>(packed.keys.size())});
  putNumbers(into, packed.keys);
  putNumbers(into, packed.starts);
  putNumbers(into, packed.byKey);
  putNumbers(into, packed.ids);
  map = std::move(text);
  return true;
}

bool PackedIdLists::isPacked(const json::value& value) { return Packed::of(value).has_value(); }

std::optional<json::value> PackedIdLists::ids(const json::value* map, std::string_view key) {
  if (map == nullptr) return std::nullopt;
  const std::optional<Packed> packed = Packed::of(*map);
  if (!packed) {
    const json::value* stored = lumo::json::member(*map, key);
    return stored != nullptr ? std::optional<json::value>(*stored) : std::nullopt;
  }
  const std::optional<Number> number = plainNumber(key);
  const std::optional<std::size_t> entry = number ? packed->find(*number) : std::nullopt;
  if (!entry) return std::nullopt;
  json::array list;
  packed->forEachId(*entry, [&list](Number id) { list.emplace_back(std::to_string(id)); });
  return json::value(std::move(list));
}

void PackedIdLists::serialize(const json::value& value, const std::function<void(std::string_view)>& take) {
  const std::optional<Packed> packed = Packed::of(value);
  if (!packed) return;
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
