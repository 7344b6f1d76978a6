#pragma once
// One plain TCP connection as the HTTP library's stream, with one deadline over all reads:
// a request whose header or body does not arrive in time is given up, however slowly its
// bytes trickle in (the library's own timeout restarts with every byte).
#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

namespace lumo::shop {

class DeadlineStream : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  explicit DeadlineStream(int socket);

  // Reads from now on end with an error once `limit` has passed.
  void setDeadline(std::chrono::milliseconds limit);
  // Waits up to `limit` for bytes (or the peer's close); false when none came.
  bool waitForData(std::chrono::milliseconds limit);
  // True once a read has failed at the deadline: the request was given up.
  bool timedOut() const { return timedOut_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  using httplib::Stream::write;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override;

 private:
  // Polls for `events` until `until`; true when the socket is ready.
  bool ready(short events, Clock::time_point until) const;
  ssize_t receive(char* into, size_t size);

  int socket_;
  Clock::time_point deadline_;
  std::array<char, 4096> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool timedOut_ = false;
};

}  // namespace lumo::shop
