/*
 * Accepts connections and hands each to a session of its own, over TLS when a certificate was
 * given and plain TCP otherwise. bind() opens the socket and queues the first accept, but its
 * handler runs only once run() lends threads to the I/O context. Each accept that succeeds queues
 * the next. stop() ends that chain from the listening strand.
 */
#include "server/EventHttpServer.hpp"

#include <boost/asio/post.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/HttpSession.hpp"

namespace lumo::shop {

namespace {

using boost::asio::ip::tcp;

// Connections the kernel keeps waiting for accept().
constexpr int kListenBacklog = 1024;
// TLS handshakes and HTTP parsing take a few of the cores, at least one.
unsigned ioThreads() { return std::clamp(std::thread::hardware_concurrency() / 4, 1u, 4u); }

// After a failed accept (out of file descriptors, for one), the next try waits this long.
constexpr auto kAcceptPause = std::chrono::milliseconds(20);

boost::asio::ssl::context tlsContext(const EventHttpServer::Tls& tls) {
  boost::asio::ssl::context context(boost::asio::ssl::context::tls_server);
  context.set_options(boost::asio::ssl::context::default_workarounds | boost::asio::ssl::context::no_sslv2 |
                      boost::asio::ssl::context::no_sslv3);
  boost::system::error_code error;
  context.use_certificate_chain_file(tls.certificate, error);
  // Each step runs only if the one before succeeded, so the first error is the one still set
  // below.
  if (!error) context.use_private_key_file(tls.privateKey, boost::asio::ssl::context::pem, error);
  if (error) throw std::runtime_error("cannot use the certificate or key given");
  return context;
}

}  // namespace

// setup_ is declared before registry_, so the cap is read from the member already filled and not
// from the moved-from argument.
EventHttpServer::EventHttpServer(HttpSetup setup, std::size_t workers, const std::optional<Tls>& tls)
    : setup_(std::move(setup)), registry_(setup_.maxConnections), workers_(workers) {
  if (tls) tls_.emplace(tlsContext(*tls));
}

EventHttpServer::~EventHttpServer() {
  stop();
  // Waits for answers still being worked on while the I/O context they post back to exists;
  // members are destroyed only after this body.
  workers_.join();
}

int EventHttpServer::bind(const std::string& host, int port) {
  boost::system::error_code error;
  tcp::resolver resolver(io_);
  const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, error);
  if (!error && !found.empty()) {
    // Only the first address the name resolves to is used.
    const tcp::endpoint endpoint = found.begin()->endpoint();
    acceptor_.open(endpoint.protocol(), error);
    // Must come before bind(): it lets a restarted server take the port while old connections on
    // it still linger.
    if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(kListenBacklog, error);
  }
  if (error || found.empty()) {
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  }
  accept();
  // Asked of the socket, since a port of 0 is replaced by the one the system chose.
  return acceptor_.local_endpoint().port();
}

void EventHttpServer::run() {
  std::vector<std::thread> helpers;
  // Counts from 1 because the calling thread serves too: 16 cores give 4 threads, so 3 helpers; 2
  // cores give 1 and no helper.
  for (unsigned i = 1; i < ioThreads(); ++i) helpers.emplace_back([this] { io_.run(); });
  io_.run();
  for (auto& helper : helpers) helper.join();
}

void EventHttpServer::stop() {
  // Posted to the strand because the acceptor and timer may be in use on an I/O thread at this
  // moment.
  boost::asio::post(listening_, [this] {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    acceptPause_.cancel();
    registry_.dropAll();
    io_.stop();
  });
}

void EventHttpServer::accept() {
  // Each new socket gets a strand of its own, so that its connection's handlers never overlap.
  acceptor_.async_accept(boost::asio::make_strand(io_),
                         [this](const boost::system::error_code& error, tcp::socket socket) {
                           onAccepted(error, std::move(socket));
                         });
}

void EventHttpServer::onAccepted(const boost::system::error_code& error, tcp::socket socket) {
  // Returning without a new accept ends the chain. The second test catches an accept that had
  // already completed when stop() closed the socket.
  if (error == boost::asio::error::operation_aborted || !acceptor_.is_open()) return;
  if (error) {
    // Trying again at once would spin, as a lack of descriptors lasts until some connection
    // closes.
    acceptPause_.expires_after(kAcceptPause);
    acceptPause_.async_wait([this](const boost::system::error_code& cancelled) {
      if (!cancelled) accept();
    });
    return;
  }
  startSession(std::move(socket));
  accept();
}

void EventHttpServer::startSession(tcp::socket socket) {
  using Plain = boost::beast::tcp_stream;
  using Secure = boost::beast::ssl_stream<boost::beast::tcp_stream>;
  if (tls_) {
    auto stream = Secure(Plain(std::move(socket)), *tls_);
    // No list here owns the session: the handlers it starts hold shares of it, and it goes with
    // the last of them.
    std::make_shared<HttpSession<Secure>>(std::move(stream), setup_, workers_, registry_)->start();
  } else {
    std::make_shared<HttpSession<Plain>>(Plain(std::move(socket)), setup_, workers_, registry_)->start();
  }
}

}  // namespace lumo::shop
