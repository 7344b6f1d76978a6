#pragma once
// One HTTP connection of the event-driven server, over plain TCP or TLS, whose handlers
// run one at a time on the strand of its stream's executor: it waits for a
// request without holding a thread, reads its header and body each within its deadline
// (however slowly the bytes trickle), hands the whole request to a worker thread and
// writes the answer, then waits for the next one while the connection is kept open.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

#include "server/ConnectionRegistry.hpp"
#include "server/HttpSetup.hpp"

namespace lumo::shop {

template <class Stream>
class HttpSession : public ConnectionRegistry::Connection, public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  HttpSession(Stream stream, const HttpSetup& setup, boost::asio::thread_pool& workers, ConnectionRegistry& registry);
  ~HttpSession() override;
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // Registers the connection and starts serving it (after the TLS handshake, over TLS).
  void start();
  void drop() override;

 private:
  using Error = boost::system::error_code;
  static constexpr bool kTls = !std::is_same_v<Stream, boost::beast::tcp_stream>;

  boost::beast::tcp_stream& tcp();
  void awaitRequest();
  void readHeader();
  void onHeader(const Error& error);
  void readBody();
  // True when a read ended in `error`; answers what deserves an answer before closing.
  bool readFailed(const Error& error);
  void serve();
  void reply(HttpSetup::Response response);
  // Answers an unreadable or too large request with `status` and closes.
  void refuse(boost::beast::http::status status);
  void write();
  // Ends the connection so that the peer still reads the last answer: over TCP the
  // sending side is shut and what the peer still sends is read and thrown away until it
  // closes; over TLS the TLS session is shut down.
  void closeAfterAnswer();
  void discardUntilClosed();

  Stream stream_;
  const HttpSetup& setup_;
  boost::asio::thread_pool& workers_;
  ConnectionRegistry& registry_;
  std::optional<ConnectionRegistry::Place> place_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  HttpSetup::Request request_;
  HttpSetup::Response response_;
  boost::beast::http::response<boost::beast::http::empty_body> interim_;
  std::array<char, 4096> discarded_{};
  std::size_t served_ = 0;
};

extern template class HttpSession<boost::beast::tcp_stream>;
extern template class HttpSession<boost::beast::ssl_stream<boost::beast::tcp_stream>>;

}  // namespace lumo::shop
