/*
 * Reads, converts and compares Boost.JSON values without keeping any state between calls. The
 * overloads taking a pointer settle the missing value (nullptr) first and pass the rest to the
 * overloads taking a reference. Path lookups repeat one step per key, and the pointers they give
 * lead into the caller's tree, so they last only until that part of the tree is changed or
 * destroyed. Loose comparison rests on toNumber, while text output of numbers goes through
 * numberText.
 */
#include "platform/json/Json.hpp"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace lumo::json {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

double textToNumber(std::string_view text) {
  text = trim(text);
  if (text.empty()) return 0;
  if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  std::string_view digits = text;
  // std::from_chars takes a leading minus but no plus, so the plus goes first.
  if (digits.front() == '+') digits.remove_prefix(1);
  double out = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  // The whole text must be a number: "12px" stops at the p and gives NaN, where leadingInt gives
  // 12. A number out of double's range gives NaN too.
  if (ec != std::errc() || end != digits.data() + digits.size()) return kNaN;
  return out;
}

// Takes plain decimal digits only: "-1", "1a" and a number too large for size_t all fail, which
// step then treats as a missing element.
bool parseIndex(std::string_view key, std::size_t& index) {
  if (key.empty()) return false;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
  return ec == std::errc() && end == key.data() + key.size();
}

const value* step(const value* current, std::string_view key) {
  if (current == nullptr) return nullptr;
  if (const object* o = current->if_object()) {
    auto it = o->find(key);
    return it == o->end() ? nullptr : &it->value();
  }
  if (const array* a = current->if_array()) {
    std::size_t index = 0;
    if (!parseIndex(key, index) || index >= a->size()) return nullptr;
    return &(*a)[index];
  }
  return nullptr;
}

// One body serves both path types; an empty path gives root itself.
template <typename Path>
const value* walkPath(const value& root, const Path& path) {
  const value* current = &root;
  for (const auto& key : path) {
    current = step(current, key);
    if (current == nullptr) return nullptr;
  }
  return current;
}

}  // namespace

bool truthy(const value* v) { return v != nullptr && truthy(*v); }

bool truthy(const value& v) {
  switch (v.kind()) {
    case boost::json::kind::null: return false;
    case boost::json::kind::bool_: return v.get_bool();
    case boost::json::kind::int64: return v.get_int64() != 0;
    case boost::json::kind::uint64: return v.get_uint64() != 0;
    // NaN differs from 0, so without its own test it would count as true.
    case boost::json::kind::double_: return v.get_double() != 0 && !std::isnan(v.get_double());
    case boost::json::kind::string: return !v.get_string().empty();
    default: return true;
  }
}

double toNumber(const value* v) { return v == nullptr ? kNaN : toNumber(*v); }

double toNumber(const value& v) {
  switch (v.kind()) {
    case boost::json::kind::null: return 0;
    case boost::json::kind::bool_: return v.get_bool() ? 1 : 0;
    // Integers beyond 2^53 may be rounded here, as a double cannot hold each of them.
    case boost::json::kind::int64: return static_cast<double>(v.get_int64());
    case boost::json::kind::uint64: return static_cast<double>(v.get_uint64());
    case boost::json::kind::double_: return v.get_double();
    case boost::json::kind::string: return textToNumber(v.get_string());
    default: return kNaN;
  }
}

double leadingInt(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Summing in a double lets a long run of digits lose precision instead of overflowing. For
  // "-12px" it goes 1, 12, stops at the p and returns -12.
  double result = 0;
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    result = result * 10 + (text[digits] - '0');
    ++digits;
  }
  if (digits == 0) return kNaN;
  return negative ? -result : result;
}

// Going through text drops the fraction: -2.7 becomes "-2.7" and reads as -2. true becomes "true",
// which has no digits, so NaN.
double leadingIntOf(const value& v) { return leadingInt(toText(v)); }

LeadingInteger leadingInteger(std::string_view text, std::int64_t min, std::int64_t max) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0) return {};
  // The magnitude in 64 bits, so that the most negative int64 reads too.
  std::uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + digits, magnitude);
  // Digits are known to be there, so the only failure left is a number too large for 64 bits.
  if (ec != std::errc()) return {true, false, 0};
  // This is 2^63, a magnitude that only a negative number may have.
  constexpr std::uint64_t maxMagnitude = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1;
  if (magnitude > maxMagnitude || (!negative && magnitude == maxMagnitude)) return {true, false, 0};
  // Subtracting in unsigned arithmetic wraps instead of overflowing, so 2^63 turns into the lowest
  // int64 without ever being negated as a signed number.
  const std::int64_t number =
      negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  if (number < min || number > max) return {true, false, 0};
  return {true, true, number};
}

std::string toText(const value* v) { return v == nullptr ? "undefined" : toText(*v); }

std::string textOrEmpty(const value* v) { return v == nullptr || v->is_null() ? std::string() : toText(*v); }

std::string textOrEmpty(const value& record, std::string_view key) { return textOrEmpty(member(record, key)); }

std::string toText(const value& v) {
  switch (v.kind()) {
    case boost::json::kind::null: return "null";
    case boost::json::kind::bool_: return v.get_bool() ? "true" : "false";
    case boost::json::kind::string: return std::string(v.get_string());
    // The three number kinds share the path through double, so 5 and 5.0 both give "5".
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_: return numberText(toNumber(v));
    default: return stringify(v);
  }
}

std::string numberText(double n) {
  if (std::isnan(n)) return "NaN";
  if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
  // Negative zero equals 0 as well, so it loses its sign here.
  if (n == 0) return "0";
  char buffer[64];
  // Whole numbers below 1e21 are written out in full, since the shortest form would turn 100000
  // into "1e+05". They need at most 21 digits and a sign, well within the buffer.
  if (std::trunc(n) == n && std::fabs(n) < 1e21) {
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::fixed, 0);
    return std::string(buffer, end);
  }
  // Without a format, to_chars writes the shortest text that reads back as the same double.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, end);
}

bool looseEquals(const value* a, const value* b) {
  if (a == nullptr || b == nullptr) {
    // A missing value equals only a missing value or null.
    const value* other = a == nullptr ? b : a;
    return other == nullptr || other->is_null();
  }
  return looseEquals(*a, *b);
}

bool looseEquals(const value& a, const value& b) {
  // Null has to be settled before the numeric comparison, where it would become 0 and equal 0,
  // false and "".
  if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
  // Compares addresses, so two arrays with the same content are unequal, and so is an array beside
  // a plain value.
  if (a.is_structured() || b.is_structured()) return &a == &b;
  // Two texts never reach the numeric comparison: "1" and "1.0" differ, though each equals the
  // number 1.
  if (a.is_string() && b.is_string()) return a.get_string() == b.get_string();
  double x = toNumber(a);
  double y = toNumber(b);
  return x == y;  // NaN never equals anything
}

const value* walk(const value& root, std::initializer_list<std::string_view> path) { return walkPath(root, path); }

const value* walk(const value& root, const std::vector<std::string>& path) { return walkPath(root, path); }

value* walkMutable(value& root, std::initializer_list<std::string_view> path) {
  // Casting const away is sound because root came in as a mutable reference and the result lies
  // inside it.
  return const_cast<value*>(walkPath(root, path));
}

const value* member(const value& v, std::string_view key) { return step(&v, key); }

// The list is a copy, so changing it leaves the record as it was.
array listOf(const value* v) {
  if (v == nullptr || v->is_null()) return {};
  if (const array* list = v->if_array()) return *list;
  return array{*v};
}

bool replaceNonFiniteNumbers(value& v) {
  bool replaced = false;
  if (v.is_double()) {
    replaced = !std::isfinite(v.get_double());
    if (replaced) v = nullptr;
  } else if (array* list = v.if_array()) {
    // The recursive call stands left of the || so that it runs for every element; the other way
    // round, the first replacement would stop the walk and leave later NaNs in place.
    for (value& element : *list) replaced = replaceNonFiniteNumbers(element) || replaced;
  } else if (object* members = v.if_object()) {
    for (auto& member : *members) replaced = replaceNonFiniteNumbers(member.value()) || replaced;
  }
  return replaced;
}

// Leaves v untouched and stops at the first hit.
bool holdsNonFiniteNumber(const value& v) {
  if (v.is_double()) return !std::isfinite(v.get_double());
  if (const array* list = v.if_array())
    return std::any_of(list->begin(), list->end(), [](const value& element) { return holdsNonFiniteNumber(element); });
  if (const object* members = v.if_object())
    return std::any_of(members->begin(), members->end(),
                       [](const auto& member) { return holdsNonFiniteNumber(member.value()); });
  return false;
}

value parseOr(std::string_view text, value fallback) {
  std::optional<value> parsed = tryParse(text);
  return parsed ? std::move(*parsed) : std::move(fallback);
}

std::optional<value> tryParse(std::string_view text, boost::json::storage_ptr storage) {
  boost::system::error_code ec;
  value parsed = boost::json::parse(text, ec, std::move(storage));
  // Success is judged by the error code, not the value, because the valid text "null" also parses
  // to a null value.
  if (ec) return std::nullopt;
  return parsed;
}

std::string stringify(const value& v) { return boost::json::serialize(v); }

}  // namespace lumo::json
