/*
 * One call serves a whole connection: it waits for a request, starts the header's time limit, lets
 * the library process the request and repeats. A callback passed to the library switches the
 * stream to the body's time limit and may set `closed`, which the loop tests before the next
 * round. Whatever ends the loop, the socket is shut down and closed here, once.
 */
#include "server/GuardedHttpServer.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "server/DeadlineStream.hpp"

namespace lumo::shop {

namespace {

// How often an idle kept-open connection looks whether the server is stopping.
constexpr auto kStopCheck = std::chrono::milliseconds(100);

void sendAtOnce(socket_t sock) {
  const int on = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Coding names are case-insensitive in HTTP, so the value is lowered before the search.
bool chunked(const httplib::Request& request) {
  std::string coding = request.get_header_value("Transfer-Encoding");
  std::transform(coding.begin(), coding.end(), coding.begin(), [](unsigned char c) { return std::tolower(c); });
  return coding.find("chunked") != std::string::npos;
}

}  // namespace

GuardedHttpServer::GuardedHttpServer(Limits limits) : limits_(limits) {}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  sendAtOnce(sock);
  DeadlineStream stream(sock);
  bool closed = false;
  for (std::size_t served = 0; !closed && served < keep_alive_max_count_ && awaitRequest(stream); ++served) {
    stream.setDeadline(limits_.header);
    // A chunked or over-long body may be cut off unread: the connection ends after its answer.
    const auto startBody = [this, &stream, &closed](httplib::Request& request) {
      stream.setDeadline(limits_.body);
      if (chunked(request) || request.get_header_value<std::uint64_t>("Content-Length") > limits_.bodyBytes) closed = true;
    };
    // The second argument marks the last request allowed: with a maximum of 5, it is true when
    // `served` is 4.
    const bool answered = process_request(stream, served + 1 == keep_alive_max_count_, closed, startBody);
    // After a timeout the rest of the request may still arrive and would be taken for the start of
    // the next one.
    if (!answered || stream.timedOut()) break;
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return true;
}

bool GuardedHttpServer::awaitRequest(DeadlineStream& stream) const {
  const auto idleUntil = DeadlineStream::Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
  while (svr_sock_ != INVALID_SOCKET && DeadlineStream::Clock::now() < idleUntil) {
    if (stream.waitForData(kStopCheck)) return true;
  }
  return false;
}

}  // namespace lumo::shop
