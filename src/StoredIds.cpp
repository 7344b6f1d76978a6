/*
 * Converts between a list of ids and one member of the shared settings record, accepting mixed
 * entries on reading and storing texts only on writing.
 */
#include "src/StoredIds.hpp"

#include "platform/json/Json.hpp"
#include "src/Game.hpp"

std::vector<std::string> StoredIds::read(std::string_view member) {
  std::vector<std::string> ids;
  const boost::json::value* stored = lumo::json::member(Game::settings, member);
  const boost::json::array* list = stored != nullptr ? stored->if_array() : nullptr;
  // A missing member and one that is not a list both read as no ids, so callers need no separate
  // check.
  if (list == nullptr) return ids;
  for (const boost::json::value& entry : *list) {
    if (!entry.is_string() && !entry.is_number()) continue;
    std::string id = lumo::json::toText(entry);
    if (!id.empty()) ids.push_back(std::move(id));
  }
  return ids;
}

void StoredIds::write(const std::string& member, const std::vector<std::string>& ids) {
  boost::json::array list;
  list.reserve(ids.size());
  for (const std::string& id : ids) list.emplace_back(id);
  Game::aa_readwriteSOL(boost::json::object{{member, std::move(list)}});
}
