/*
 * Reads pass through a small buffer that is refilled from the socket, and each wait for the socket
 * runs against one stored deadline, so the time left shrinks from read to read. Writes ignore that
 * deadline and get a fixed wait of their own. The constructor sets the deadline to the present
 * moment, so setDeadline() must run before the first read that needs the socket.
 */
#include "server/DeadlineStream.hpp"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lumo::shop {

namespace {

// A peer that stops reading an answer is given up after this long.
constexpr auto kWriteLimit = std::chrono::seconds(5);

// Leaves `ip` and `port` as they were when the conversion fails. The numeric flags keep it from
// asking a name server.
void addressOf(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port) {
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host;
    port = std::atoi(service);
  }
}

}  // namespace

DeadlineStream::DeadlineStream(int socket) : socket_(socket), deadline_(Clock::now()) {}

void DeadlineStream::setDeadline(std::chrono::milliseconds limit) { deadline_ = Clock::now() + limit; }

bool DeadlineStream::waitForData(std::chrono::milliseconds limit) {
  return begin_ < end_ || ready(POLLIN, Clock::now() + limit);
}

// The time left is worked out anew on each round, so a signal that interrupts poll() does not
// lengthen the wait. Less than a millisecond left truncates to 0 and counts as expired.
bool DeadlineStream::ready(short events, Clock::time_point until) const {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{socket_, events, 0};
    const int result = poll(&entry, 1, static_cast<int>(left));
    if (result > 0) return true;
    if (result == 0 || errno != EINTR) return false;
  }
}

bool DeadlineStream::is_readable() const { return begin_ < end_ || ready(POLLIN, deadline_); }

bool DeadlineStream::is_writable() const { return ready(POLLOUT, Clock::now() + kWriteLimit); }

ssize_t DeadlineStream::read(char* ptr, size_t size) {
  if (begin_ == end_) {
    // With the buffer empty, a read of 4096 bytes or more goes straight to the caller's memory and
    // saves a copy.
    if (size >= buffer_.size()) return receive(ptr, size);
    const ssize_t got = receive(buffer_.data(), buffer_.size());
    if (got <= 0) return got;
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
  }
  // May hand out less than was asked for: with 10 bytes buffered and `size` 100 the result is 10,
  // and the caller has to read again.
  const std::size_t taken = std::min(size, end_ - begin_);
  std::memcpy(ptr, buffer_.data() + begin_, taken);
  begin_ += taken;
  return static_cast<ssize_t>(taken);
}

ssize_t DeadlineStream::receive(char* into, size_t size) {
  if (!ready(POLLIN, deadline_)) {
    timedOut_ = true;
    return -1;
  }
  ssize_t got = 0;
  do {
    got = recv(socket_, into, size, 0);
  } while (got < 0 && errno == EINTR);
  return got;
}

ssize_t DeadlineStream::write(const char* ptr, size_t size) {
  if (!is_writable()) return -1;
  ssize_t sent = 0;
  do {
    // MSG_NOSIGNAL turns a write to a closed connection into an error result; without it SIGPIPE
    // could end the process.
    sent = send(socket_, ptr, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent;
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, length, ip, port);
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, length, ip, port);
}

socket_t DeadlineStream::socket() const { return socket_; }

}  // namespace lumo::shop
