#pragma once
// The open connections of the HTTP server, in the order they began waiting on their peer
// (for a request, the rest of one, or a TLS handshake), so that beyond the cap the one
// that has waited longest is dropped. Connections being served are never dropped here.
// Safe to use from every I/O thread.
#include <cstddef>
#include <list>
#include <mutex>

namespace lumo::shop {

class ConnectionRegistry {
 public:
  class Connection {
   public:
    virtual ~Connection() = default;
    // Has the socket closed (on the connection's own thread, later); the connection's
    // pending reads and writes end with an error. Called with the registry locked.
    virtual void drop() = 0;
  };

 private:
  enum class State { Waiting, Busy, Dropped };
  struct Entry {
    Connection* connection;
    State state;
  };

 public:
  using Place = std::list<Entry>::iterator;

  explicit ConnectionRegistry(std::size_t cap);
  ConnectionRegistry(const ConnectionRegistry&) = delete;
  ConnectionRegistry& operator=(const ConnectionRegistry&) = delete;

  // Registers a new connection as waiting; drops the longest-waiting one when the cap is
  // passed (the new one itself when no other waits).
  Place add(Connection& connection);
  // The connection waits on its peer from now on (the newest of the waiting ones).
  void waiting(Place place);
  // The connection is being served.
  void busy(Place place);
  void remove(Place place);
  void dropAll();
  // Connections open and not yet dropped.
  std::size_t open() const;

 private:
  std::list<Entry>& listOf(State state);
  void moveTo(Place place, State state);

  mutable std::mutex mutex_;
  std::size_t cap_;
  std::list<Entry> waiting_;
  std::list<Entry> busy_;
  std::list<Entry> dropped_;
};

}  // namespace lumo::shop
