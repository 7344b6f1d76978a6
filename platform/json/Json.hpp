#pragma once
// Record helpers with the loose value semantics the app relies on.
// Records are boost::json::value; a missing member is a null pointer.
#include <boost/json.hpp>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::json {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// False for a missing value, null, false, 0, NaN and ""; true for everything else,
// every object and array included.
bool truthy(const value* v);
bool truthy(const value& v);

// Number of a value: null and the empty (or blank) text give 0, a missing value NaN,
// true/false 1/0, a numeric text its number, any other text, object or array NaN.
double toNumber(const value* v);
double toNumber(const value& v);

// Integer from the leading digits of a text (after blanks and an optional sign);
// NaN when there are none. "12px" gives 12, "x1" NaN.
double leadingInt(std::string_view text);
// The same on a value written as text first (numbers are truncated toward zero).
double leadingIntOf(const value& v);

// The leading-digit integer of a text (as leadingInt), read exactly rather than
// through a double, for a reader that stores it in an integer type.
struct LeadingInteger {
  bool hasDigits = false;  // false where leadingInt gives NaN
  bool fits = false;       // the number lies within the range asked for
  std::int64_t value = 0;  // meaningful only when it fits
};
LeadingInteger leadingInteger(std::string_view text, std::int64_t min, std::int64_t max);
template <std::integral Integer>
LeadingInteger leadingIntegerAs(std::string_view text) {
  return leadingInteger(text, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max());
}

// Text of a value: a text itself, a number as numberText, true/false, "null".
// A missing value gives "undefined".
std::string toText(const value* v);
std::string toText(const value& v);
// Text of a record's field as a screen shows it: "" for a missing value or null,
// otherwise toText.
std::string textOrEmpty(const value* v);
std::string textOrEmpty(const value& record, std::string_view key);

// A number as the app writes prices and ids: 12700 is "12700", 0.5 is "0.5",
// NaN is "NaN", infinities "Infinity"/"-Infinity".
std::string numberText(double n);

// Loose equality: a text and a number compare as numbers ("1" equals 1), booleans
// count as 0/1, null equals only null, texts compare as texts, an object or array
// equals only itself.
bool looseEquals(const value* a, const value* b);
bool looseEquals(const value& a, const value& b);

// Walks objects by member name and arrays by decimal index; nullptr as soon as a
// step is missing or the current value is neither an object nor an array.
const value* walk(const value& root, std::initializer_list<std::string_view> path);
const value* walk(const value& root, const std::vector<std::string>& path);
value* walkMutable(value& root, std::initializer_list<std::string_view> path);
const value* member(const value& v, std::string_view key);
// A list-valued member as a list: a list as it is, one record alone as a list of one,
// absent or null as an empty list.
array listOf(const value* v);

// JSON has no NaN or infinity: a stored record holds null there, as writing it out
// and reading it back would give (and the file stays valid JSON). Gives whether it
// replaced any.
bool replaceNonFiniteNumbers(value& v);
// Whether v holds a NaN or an infinity anywhere (a number out of range parses as one).
bool holdsNonFiniteNumber(const value& v);

// Parses JSON text; gives `fallback` when the text is not valid JSON.
value parseOr(std::string_view text, value fallback = object{});
// The parsed text, or nothing when it is not JSON; its values use storage.
std::optional<value> tryParse(std::string_view text, boost::json::storage_ptr storage = {});
std::string stringify(const value& v);

}  // namespace lumo::json
