/*
 * Converts between C++ values and the texts and JSON shapes of the shop's records, keeping no
 * state between calls. Going out, numbers become texts and lists take the shape their length calls
 * for. Coming in, client values of the wrong kind turn into 0 or an empty text instead of an
 * error.
 */
#include "server/RecordShapes.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <regex>

namespace lumo::shop {

namespace json = lumo::json;

namespace {

// Built once before main(): building it lazily on request threads races on the locale.
const std::regex kStamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");

}  // namespace

boost::json::string RecordShapes::idText(std::int64_t id) {
  return boost::json::string(std::to_string(id));
}

boost::json::string RecordShapes::flag(bool on) { return on ? "1" : "0"; }

std::string RecordShapes::priceText(double amount) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", amount);
  return buffer;
}

boost::json::object RecordShapes::perLanguage(std::string_view hu, std::string_view en) {
  return {{"language", boost::json::array{boost::json::string(hu), boost::json::string(en)}}};
}

boost::json::value RecordShapes::listOrSingle(boost::json::array list) {
  if (list.size() == 1) return list.front();
  return list;
}

boost::json::value RecordShapes::association(std::string_view member, boost::json::array list) {
  // Tested here because listOrSingle would leave an empty list as [].
  if (list.empty()) return boost::json::string();
  boost::json::object wrapper;
  wrapper[member] = listOrSingle(std::move(list));
  return wrapper;
}

// Absorbs the rounding of stored net prices: 7866.141732 * 1.27 is 9989.99999964, which plain
// truncation would turn into 9989 instead of 9990.
double RecordShapes::addTax(double net) { return std::floor(net * 1.27 + 0.5); }

std::string RecordShapes::now() {
  const std::time_t seconds = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
  return buffer;
}

std::string RecordShapes::sinceStamp(const boost::json::value* lastupdate) {
  if (!lastupdate || !lastupdate->is_string()) return {};
  const std::string text(lastupdate->get_string());
  // The whole text must match, so a stamp with anything before or after it counts as none.
  return std::regex_match(text, kStamp) ? text : std::string();
}

std::int64_t RecordShapes::idOf(const boost::json::value* v) {
  if (!v) return 0;
  if (v->is_int64()) return std::max<std::int64_t>(v->get_int64(), 0);
  if (v->is_uint64()) return static_cast<std::int64_t>(std::min<std::uint64_t>(v->get_uint64(), INT64_MAX));
  if (v->is_double()) {
    const double d = v->get_double();
    // The upper bound keeps the cast inside the int64 range, and NaN fails the first comparison.
    return d > 0 && d < 9e18 && d == std::floor(d) ? static_cast<std::int64_t>(d) : 0;
  }
  if (!v->is_string()) return 0;
  const auto& text = v->get_string();
  // Eighteen digits stay below the int64 maximum of about 9.22e18, so the loop below cannot
  // overflow.
  if (text.empty() || text.size() > 18) return 0;
  std::int64_t id = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    id = id * 10 + (c - '0');
  }
  return id;
}

std::string RecordShapes::textOf(const boost::json::value* v) {
  if (!v) return {};
  if (v->is_string()) return std::string(v->get_string());
  if (v->is_number()) return json::numberText(json::toNumber(*v));
  return {};
}

}  // namespace lumo::shop
