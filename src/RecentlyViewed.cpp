#include "src/RecentlyViewed.hpp"

#include "src/utils/StoredIds.hpp"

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
  static lumo::Signal<> signal;
  return signal;
}
