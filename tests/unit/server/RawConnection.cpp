/*
 * Opens a loopback socket, optionally wrapped in TLS, and lets a test send arbitrary bytes and
 * watch whether the shop reacts. The constructor decides the mode: when `tls_` is set the other
 * methods go through OpenSSL, otherwise they use the socket itself. Looking for a reaction
 * consumes no application data, so readToEnd() can still collect the answer afterwards.
 */
#include "RawConnection.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>

RawConnection::RawConnection(const std::string& url, Tls tls) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
  // TLS writes to a connection the shop has closed must fail, not end the test.
  std::signal(SIGPIPE, SIG_IGN);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port is whatever follows the last colon, and the URL's host is ignored in favour of
  // loopback.
  address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  // With NoHandshake `tls_` stays null, so even an https connection remains a bare TCP socket.
  if (connected_ && url.starts_with("https://") && tls == Tls::Handshake) {
    context_ = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(context_, SSL_VERIFY_NONE, nullptr);
    tls_ = SSL_new(context_);
    SSL_set_fd(tls_, socket_);
    connected_ = SSL_connect(tls_) == 1;
  }
}

RawConnection::~RawConnection() {
  if (tls_) SSL_free(tls_);
  if (context_) SSL_CTX_free(context_);
  // SSL_set_fd leaves the descriptor with the caller, so it is closed here in both modes.
  close(socket_);
}

bool RawConnection::send(const std::string& bytes) {
  if (tls_) return SSL_write(tls_, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
  return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Over TLS a readable socket may bring only the session tickets that follow the handshake.
bool RawConnection::shopSpoke() {
  pollfd entry{socket_, POLLIN, 0};
  if (poll(&entry, 1, 0) <= 0) return false;
  if (!tls_) return true;
  const int flags = fcntl(socket_, F_GETFL);
  // A blocking SSL_peek would hang if the socket held only session tickets. Non-blocking, it
  // reports WANT_READ, which counts as silence.
  fcntl(socket_, F_SETFL, flags | O_NONBLOCK);
  char byte = 0;
  const int got = SSL_peek(tls_, &byte, 1);
  const int error = SSL_get_error(tls_, got);
  fcntl(socket_, F_SETFL, flags);
  return got > 0 || (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE);
}

bool RawConnection::shopSpeaksWithin(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!shopSpoke()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    pollfd entry{socket_, POLLIN, 0};
    poll(&entry, 1, 10);
  }
  return true;
}

std::string RawConnection::readToEnd() {
  std::string all;
  char chunk[4096];
  pollfd entry{socket_, POLLIN, 0};
  // SSL_pending finds bytes already decrypted, which poll cannot see. The 10 s limit applies to
  // each wait, not to the whole read.
  while ((tls_ && SSL_pending(tls_) > 0) || poll(&entry, 1, 10000) > 0) {
    const long got = tls_ ? SSL_read(tls_, chunk, sizeof chunk) : recv(socket_, chunk, sizeof chunk, 0);
    if (got <= 0) {
      if (tls_ && SSL_get_error(tls_, static_cast<int>(got)) == SSL_ERROR_WANT_READ) continue;
      break;
    }
    all.append(chunk, static_cast<std::size_t>(got));
  }
  return all;
}
