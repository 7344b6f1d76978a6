#pragma once
// Connections held open against the shop, as a crowd of idle and slow clients would: the
// idle ones stay silent after connecting (over HTTPS, after the TLS handshake), the
// trickling ones send the start of a request and then one header line a second without
// ever ending it. One thread keeps them all; a connection the shop closes is opened again
// at once, so the crowd stays whole.
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace lumo::bench {

class HeldConnections {
 public:
  // Opens the connections to the loopback shop at `url` (http:// or https://).
  HeldConnections(const std::string& url, int idle, int trickling);
  ~HeldConnections();
  HeldConnections(const HeldConnections&) = delete;
  HeldConnections& operator=(const HeldConnections&) = delete;

 private:
  using Clock = std::chrono::steady_clock;
  struct Held {
    int socket = -1;
    SSL* tls = nullptr;
    bool trickles = false;
    int lines = 0;
    Clock::time_point nextLine;
  };

  void open(Held& held);
  void close(Held& held);
  bool send(Held& held, const std::string& bytes);
  // True when the shop has closed the connection or answered on it.
  bool shopSpoke(Held& held);
  void keep();
  void trickle(Held& held);

  int port_;
  SSL_CTX* tls_ = nullptr;
  std::vector<Held> held_;
  std::atomic<bool> stop_ = false;
  std::thread keeper_;
};

}  // namespace lumo::bench
