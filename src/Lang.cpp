/*
 * Looks up display texts by key for one current language at a time. getLang strips an "@" mark or
 * asks find, which tries the shop's table, then the built-in one, then counted, so the first hit
 * wins. A language missing from an entry counts as a miss, so the search moves on to the next
 * source.
 */
#include "src/Lang.hpp"

#include "platform/runtime/Trace.hpp"

namespace {

// The first run of decimal digits in text: its place and length, or npos.
std::pair<std::size_t, std::size_t> digitRun(std::string_view text) {
  const std::size_t first = text.find_first_of("0123456789");
  if (first == std::string_view::npos) return {first, 0};
  const std::size_t end = text.find_first_not_of("0123456789", first);
  return {first, (end == std::string_view::npos ? text.size() : end) - first};
}

}  // namespace

Lang::Lang(std::string_view builtInJson) : builtIn_(boost::json::parse(builtInJson)) {}

std::string Lang::getLang(const std::string& key) const {
  if (!key.empty() && key.front() == '@') return key.substr(1);
  if (std::optional<std::string> text = find(key)) return *text;
  // One line per key, however often it is asked for.
  if (traced_.insert(key).second) lumo::trace("no text for the key \"" + key + "\" in " + currentLang_);
  return key;
}

std::optional<std::string> Lang::find(const std::string& key) const {
  if (std::optional<std::string> text = fromTable(words, key)) return text;
  if (std::optional<std::string> text = fromTable(builtIn_, key)) return text;
  return counted(key);
}

// A table that is not an object, such as words while still null, simply yields nothing. An empty
// string is a hit and stops the search.
std::optional<std::string> Lang::fromTable(const boost::json::value& table, const std::string& key) const {
  const boost::json::object* entries = table.if_object();
  if (entries == nullptr) return std::nullopt;
  auto entry = entries->find(key);
  if (entry == entries->end() || !entry->value().is_object()) return std::nullopt;
  const boost::json::object& texts = entry->value().get_object();
  auto text = texts.find(currentLang_);
  if (text == texts.end() || !text->value().is_string()) return std::nullopt;
  return std::string(text->value().get_string());
}

// Only the first digit run is a count: "Only12PiecesAvailable" has it at 4 with length 2, so
// "Only#PiecesAvailable" is looked up and the first "#" in its text becomes "12".
std::optional<std::string> Lang::counted(const std::string& key) const {
  const auto [at, length] = digitRun(key);
  if (at == std::string::npos) return std::nullopt;
  const std::string count = key.substr(at, length);
  std::string pattern = key;
  pattern.replace(at, length, "#");
  std::optional<std::string> text = fromTable(builtIn_, pattern);
  if (!text) return std::nullopt;
  if (const std::size_t mark = text->find('#'); mark != std::string::npos) text->replace(mark, 1, count);
  return text;
}
