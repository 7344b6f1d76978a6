#pragma once
// What the event-driven HTTP server is told: its time and size limits, how many
// connections it keeps open, and the functions that answer requests.
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <cstddef>
#include <functional>

namespace lumo::shop {

struct HttpSetup {
  using Request = boost::beast::http::request<boost::beast::http::string_body>;
  using Response = boost::beast::http::response<boost::beast::http::string_body>;

  std::chrono::milliseconds headerLimit{10000};  // from a request's first byte (or accept, over TLS) to its blank line
  std::chrono::milliseconds bodyLimit{30000};    // from the end of the header to the body's last byte
  std::size_t bodyBytes = 1 << 20;               // a longer body, however sent, is answered 413
  std::chrono::milliseconds idleLimit{5000};     // a kept-open connection waits this long for its next request
  std::size_t requestsPerConnection = 10000;     // then the connection closes after its answer
  std::size_t maxConnections = 10000;            // beyond this, the one waiting on its peer longest closes
  // Answers a whole request; runs on a worker thread, never on the thread that does the I/O.
  std::function<Response(const Request&)> answer;
  // Told of each request refused for a body beyond `bodyBytes` (for the request log).
  std::function<void()> refusedTooLarge;
};

}  // namespace lumo::shop
