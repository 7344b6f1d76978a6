#include "bench/HeldConnections.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace lumo::bench {

namespace {

using namespace std::chrono_literals;

constexpr auto kLineInterval = 1s;
constexpr auto kLoopPause = 20ms;

int connectTo(int port) {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (sock >= 0 && connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return sock;
  if (sock >= 0) ::close(sock);
  return -1;
}

void nonBlocking(int sock) { fcntl(sock, F_SETFL, fcntl(sock, F_GETFL) | O_NONBLOCK); }

}  // namespace

HeldConnections::HeldConnections(const std::string& url, int idle, int trickling)
    : port_(std::stoi(url.substr(url.rfind(':') + 1))), held_(static_cast<std::size_t>(idle + trickling)) {
  if (url.starts_with("https://")) {
    tls_ = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(tls_, SSL_VERIFY_NONE, nullptr);
  }
  for (std::size_t i = 0; i < held_.size(); ++i) {
    held_[i].trickles = i >= static_cast<std::size_t>(idle);
    open(held_[i]);
    if (held_[i].socket < 0) throw std::runtime_error("cannot hold a connection to the shop");
  }
  keeper_ = std::thread([this] { keep(); });
}

HeldConnections::~HeldConnections() {
  stop_ = true;
  keeper_.join();
  for (auto& held : held_) close(held);
  if (tls_) SSL_CTX_free(tls_);
}

// Connects and, over TLS, shakes hands, then goes non-blocking for the keeper. A shop
// too busy to finish the handshake within a second keeps the connection half-shaken
// (a slow handshake holds it just as well).
void HeldConnections::open(Held& held) {
  held.socket = connectTo(port_);
  if (held.socket >= 0 && tls_) {
    const timeval limit{1, 0};
    setsockopt(held.socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    held.tls = SSL_new(tls_);
    SSL_set_fd(held.tls, held.socket);
    SSL_connect(held.tls);
  }
  if (held.socket < 0) return;
  nonBlocking(held.socket);
  held.lines = 0;
  held.nextLine = Clock::now();
}

void HeldConnections::close(Held& held) {
  if (held.tls) SSL_free(held.tls);
  if (held.socket >= 0) ::close(held.socket);
  held.tls = nullptr;
  held.socket = -1;
}

bool HeldConnections::send(Held& held, const std::string& bytes) {
  const int size = static_cast<int>(bytes.size());
  if (held.tls) return SSL_write(held.tls, bytes.data(), size) == size;
  return ::send(held.socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

// Over TLS a readable socket may only bring the session tickets sent after the handshake.
bool HeldConnections::shopSpoke(Held& held) {
  pollfd entry{held.socket, POLLIN, 0};
  if (poll(&entry, 1, 0) <= 0) return false;
  char byte = 0;
  if (!held.tls) return recv(held.socket, &byte, 1, MSG_DONTWAIT) >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
  if (SSL_read(held.tls, &byte, 1) > 0) return true;
  const int error = SSL_get_error(held.tls, -1);
  return error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE;
}

void HeldConnections::trickle(Held& held) {
  if (!held.trickles || Clock::now() < held.nextLine) return;
  const std::string line = held.lines == 0 ? "POST /appservice/App.php HTTP/1.1\r\n"
                                           : "X-Slow: " + std::to_string(held.lines) + "\r\n";
  if (!send(held, line)) close(held);
  ++held.lines;
  held.nextLine += kLineInterval;
}

void HeldConnections::keep() {
  while (!stop_) {
    for (auto& held : held_) {
      if (held.socket >= 0 && shopSpoke(held)) close(held);
      if (held.socket >= 0) trickle(held);
      if (held.socket < 0 && !stop_) open(held);
    }
    std::this_thread::sleep_for(kLoopPause);
  }
}

}  // namespace lumo::bench
