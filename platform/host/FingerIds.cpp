/*
 * Keeps a map from each finger that is down to the lowest touch id no other finger holds, so an id
 * given back by a lift is the next one handed out when it is the lowest.
 */
#include "platform/host/FingerIds.hpp"

namespace lumo::host {

int FingerIds::down(std::int64_t sdlFinger) {
  if (const auto known = of(sdlFinger)) return *known;
  const int id = freeId();
  ids_[sdlFinger] = id;
  return id;
}

std::optional<int> FingerIds::of(std::int64_t sdlFinger) const {
  const auto found = ids_.find(sdlFinger);
  if (found == ids_.end()) return std::nullopt;
  return found->second;
}

std::optional<int> FingerIds::up(std::int64_t sdlFinger) {
  const auto id = of(sdlFinger);
  ids_.erase(sdlFinger);
  return id;
}

int FingerIds::freeId() const {
  for (int id = kFirstId;; ++id) {
    bool taken = false;
    // With 10 and 12 in use, this settles on 11.
    for (const auto& [finger, used] : ids_) taken = taken || used == id;
    if (!taken) return id;
  }
}

}  // namespace lumo::host
