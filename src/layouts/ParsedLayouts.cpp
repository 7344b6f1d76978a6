/*
 * Keeps the parsed documents in one map that load fills and get searches.
 */
#include "src/layouts/ParsedLayouts.hpp"

#include "src/layouts/EmbeddedLayouts.hpp"

#include <boost/json/parse.hpp>

void ParsedLayouts::load() {
  auto& parsed = slots();
  if (!parsed.empty()) return;
  for (const std::string& name : EmbeddedLayouts::names()) {
    parsed.emplace(name, boost::json::parse(*EmbeddedLayouts::text(name)));
  }
}

const boost::json::value* ParsedLayouts::get(std::string_view name) {
  const auto& parsed = slots();
  auto found = parsed.find(name);
  // The pointer stays usable because a std::map does not move its entries and nothing here erases
  // them.
  return found == parsed.end() ? nullptr : &found->second;
}

// The std::less<> comparator lets get search with a string_view.
std::map<std::string, boost::json::value, std::less<>>& ParsedLayouts::slots() {
  static std::map<std::string, boost::json::value, std::less<>> parsed;
  return parsed;
}
