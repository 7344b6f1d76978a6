/*
 * Moves each connection's entry between three lists under one mutex. add() hands out the list
 * position that later calls take back. Dropping only marks the entry and asks for the close, so
 * the entry lives on until remove().
 */
#include "server/ConnectionRegistry.hpp"

namespace lumo::shop {

ConnectionRegistry::ConnectionRegistry(std::size_t cap) : cap_(cap) {}

ConnectionRegistry::Place ConnectionRegistry::add(Connection& connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_.push_back({&connection, State::Waiting});
  const Place added = std::prev(waiting_.end());
  // Dropped entries no longer count. With a cap of 2, one busy and one waiting, a newcomer makes 3
  // and the earlier waiting one goes.
  if (waiting_.size() + busy_.size() > cap_) {
    const Place oldest = waiting_.begin();
    moveTo(oldest, State::Dropped);
    oldest->connection->drop();
  }
  return added;
}

void ConnectionRegistry::waiting(Place place) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A dropped connection may still report in; it must not return to the counted lists.
  if (place->state != State::Dropped) moveTo(place, State::Waiting);
}

void ConnectionRegistry::busy(Place place) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (place->state != State::Dropped) moveTo(place, State::Busy);
}

void ConnectionRegistry::remove(Place place) {
  std::lock_guard<std::mutex> lock(mutex_);
  listOf(place->state).erase(place);
}

void ConnectionRegistry::dropAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto* list : {&waiting_, &busy_}) {
    // Takes the front each time, because moveTo() carries the entry off to another list.
    while (!list->empty()) {
      const Place first = list->begin();
      moveTo(first, State::Dropped);
      first->connection->drop();
    }
  }
}

std::size_t ConnectionRegistry::open() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_.size() + busy_.size();
}

std::list<ConnectionRegistry::Entry>& ConnectionRegistry::listOf(State state) {
  switch (state) {
    case State::Waiting:
      return waiting_;
    case State::Busy:
      return busy_;
    case State::Dropped:
      break;
  }
  return dropped_;
}

// Splicing keeps every Place valid; a connection moved to "waiting" becomes its newest.
void ConnectionRegistry::moveTo(Place place, State state) {
  auto& to = listOf(state);
  // The old state still names the source list here, so it is updated only afterwards.
  to.splice(to.end(), listOf(place->state), place);
  place->state = state;
}

}  // namespace lumo::shop
