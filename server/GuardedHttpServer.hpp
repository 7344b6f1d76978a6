#pragma once
// The plain-HTTP server with the connection handling of a shop facing many clients: no
// delayed small writes (TCP_NODELAY), kept-open connections served until they idle, and
// a request whose header or body trickles in beyond its time limit dropped, so slow or
// stalled peers cannot hold the workers.
#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace lumo::shop {

class DeadlineStream;

class GuardedHttpServer : public httplib::Server {
 public:
  struct Limits {
    std::chrono::milliseconds header;  // from a request's first byte to its blank line
    std::chrono::milliseconds body;    // from the end of the header to the body's last byte
    std::size_t bodyBytes;             // a longer or chunked body ends its connection
  };

  explicit GuardedHttpServer(Limits limits);

 private:
  bool process_and_close_socket(socket_t sock) override;
  // Waits for the next request on a kept-open connection; false when it idles out or the
  // server stops.
  bool awaitRequest(DeadlineStream& stream) const;

  Limits limits_;
};

}  // namespace lumo::shop
