#include "src/RecentlyViewed.hpp"

#include "src/StoredIds.hpp"

std::vector<std::string> RecentlyViewed::ids() { return StoredIds::read(MEMBER); }

void RecentlyViewed::opened(const std::string& productId) {
  std::vector<std::string> before = ids();
  std::vector<std::string> after = withOpened(before, productId);
  // Opening the latest product again changes nothing: no write of the settings file.
  if (after == before) return;
  StoredIds::write(MEMBER, after);
  changed().emit();
}

std::vector<std::string> RecentlyViewed::withOpened(std::vector<std::string> ids, const std::string& productId) {
  std::erase(ids, productId);
  ids.insert(ids.begin(), productId);
  if (ids.size() > LIMIT) ids.resize(LIMIT);
  return ids;
}

lumo::Signal<>& RecentlyViewed::changed() {
  // Never destroyed: hearts and lists held by the controller's static state disconnect
  // from it while the program's statics are torn down.
  static auto* signal = new lumo::Signal<>();
  return *signal;
}
