/*
 * Finds a text through two nested lookups, first the key, then the current language.
 */
#include "src/Lang.hpp"

std::string Lang::getLang(const std::string& key) const {
  // Works even while words is still null; "@" alone gives an empty string.
  if (!key.empty() && key.front() == '@') return key.substr(1);
  const boost::json::object* table = words.if_object();
  if (table == nullptr) return key;
  auto entry = table->find(key);
  if (entry == table->end() || !entry->value().is_object()) return key;
  const boost::json::object& texts = entry->value().get_object();
  auto text = texts.find(currentLang_);
  // An empty stored text passes this check and is returned as it is.
  if (text == texts.end() || !text->value().is_string()) return key;
  return std::string(text->value().get_string());
}
