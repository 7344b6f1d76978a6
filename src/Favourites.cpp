/*
 * Reads the id list through StoredIds on each call and holds no copy. toggle() writes the new list
 * before it emits changed(), so a listener that calls ids() reads after the write.
 */
#include "src/Favourites.hpp"

#include "platform/json/Json.hpp"
#include "src/Game.hpp"
#include "src/StoredIds.hpp"

#include <algorithm>

std::vector<std::string> Favourites::ids() { return StoredIds::read(MEMBER); }

bool Favourites::holds(const std::string& productId) { return std::ranges::count(ids(), productId) != 0; }

void Favourites::toggle(const std::string& productId) {
  StoredIds::write(MEMBER, toggled(ids(), productId));
  changed().emit();
}

std::vector<std::string> Favourites::toggled(std::vector<std::string> ids, const std::string& productId) {
  // Erasing removes duplicates too and gives their count; 0 means the id was absent, so it goes in
  // front: "5" turns {"3"} into {"5", "3"}.
  if (std::erase(ids, productId) == 0) ids.insert(ids.begin(), productId);
  return ids;
}

bool Favourites::isInCatalogue(const std::string& productId) {
  const boost::json::value* product = lumo::json::walk(Game::settings, {"products", productId});
  // The product is tested first because the next check dereferences it.
  return lumo::json::truthy(product) && lumo::json::truthy(lumo::json::member(*product, "active")) &&
         Game::calcPrice(productId) != 0;
}

lumo::Signal<>& Favourites::changed() {
  // Never destroyed: hearts and lists held by the controller's static state disconnect
  // from it while the program's statics are torn down.
  static auto* signal = new lumo::Signal<>();
  return *signal;
}
