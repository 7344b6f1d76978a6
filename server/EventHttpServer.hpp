#pragma once
// An event-driven HTTP/1.1 server over plain TCP or TLS: a few I/O threads serve every open
// connection (so idle and slow ones cost memory, not threads), each connection on a strand
// of its own, and whole requests are answered on a pool of worker threads, so that slow
// work never holds up the I/O.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>

#include <cstddef>
#include <optional>
#include <string>

#include "server/ConnectionRegistry.hpp"
#include "server/HttpSetup.hpp"

namespace lumo::shop {

class EventHttpServer {
 public:
  struct Tls {
    std::string certificate;  // PEM files
    std::string privateKey;
  };

  // Throws std::runtime_error when the certificate or key cannot be used.
  EventHttpServer(HttpSetup setup, std::size_t workers, const std::optional<Tls>& tls);
  ~EventHttpServer();
  EventHttpServer(const EventHttpServer&) = delete;
  EventHttpServer& operator=(const EventHttpServer&) = delete;

  // Listens on host:port (0 picks a free port) and gives the port; throws std::runtime_error.
  int bind(const std::string& host, int port);
  // Serves on the calling thread and a few more until stop().
  void run();
  // Closes the listening socket and every connection and makes run() return; from any thread.
  void stop();

 private:
  void accept();
  void onAccepted(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket);
  void startSession(boost::asio::ip::tcp::socket socket);

  HttpSetup setup_;
  ConnectionRegistry registry_;
  std::optional<boost::asio::ssl::context> tls_;
  boost::asio::io_context io_;
  // The listening socket and its retry timer, used on this strand only.
  boost::asio::strand<boost::asio::io_context::executor_type> listening_{io_.get_executor()};
  boost::asio::ip::tcp::acceptor acceptor_{listening_};
  boost::asio::steady_timer acceptPause_{listening_};
  boost::asio::thread_pool workers_;
};

}  // namespace lumo::shop
