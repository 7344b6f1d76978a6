#include "server/HttpSession.hpp"

#include <boost/asio/post.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <exception>

namespace lumo::shop {

namespace http = boost::beast::http;

namespace {

// A peer that stops reading an answer is given up after this long.
constexpr auto kWriteLimit = std::chrono::seconds(5);
// A closing connection waits this long for its peer to close too.
constexpr auto kLingerLimit = std::chrono::seconds(2);
// Bytes asked for at once while waiting for the next request.
constexpr std::size_t kFirstRead = 1024;

bool isHttpError(const boost::system::error_code& error) {
  return &error.category() == &http::make_error_code(http::error::bad_target).category();
}

bool peerStopped(const boost::system::error_code& error) {
  return error == http::error::end_of_stream || error == http::error::partial_message;
}

HttpSetup::Response answerOf(const HttpSetup& setup, const HttpSetup::Request& request) {
  try {
    return setup.answer(request);
  } catch (const std::exception&) {
    return HttpSetup::Response(http::status::internal_server_error, request.version());
  }
}

}  // namespace

template <class Stream>
HttpSession<Stream>::HttpSession(Stream stream, const HttpSetup& setup, boost::asio::thread_pool& workers,
                                 ConnectionRegistry& registry)
    : stream_(std::move(stream)), setup_(setup), workers_(workers), registry_(registry) {}

template <class Stream>
HttpSession<Stream>::~HttpSession() {
  if (place_) registry_.remove(*place_);
}

template <class Stream>
boost::beast::tcp_stream& HttpSession<Stream>::tcp() {
  return boost::beast::get_lowest_layer(stream_);
}

template <class Stream>
void HttpSession<Stream>::start() {
  place_ = registry_.add(*this);
  Error ignored;
  tcp().socket().set_option(boost::asio::ip::tcp::no_delay(true), ignored);
  if constexpr (kTls) {
    // A handshake is held to the header's deadline, so that slow ones cannot pile up.
    tcp().expires_after(setup_.headerLimit);
    stream_.async_handshake(boost::asio::ssl::stream_base::server,
                            [self = this->shared_from_this()](const Error& error) {
                              if (!error) self->awaitRequest();
                            });
  } else {
    awaitRequest();
  }
}

// The registry may call this from another connection's thread, or while this one is
// already going (its destructor waits for the registry): the close runs on its own strand.
template <class Stream>
void HttpSession<Stream>::drop() {
  boost::asio::post(stream_.get_executor(), [weak = this->weak_from_this()] {
    if (const auto self = weak.lock()) self->tcp().close();
  });
}

// The header's deadline runs from its first byte: waiting for that byte is idling.
template <class Stream>
void HttpSession<Stream>::awaitRequest() {
  registry_.waiting(*place_);
  if (buffer_.size() > 0) {
    readHeader();
    return;
  }
  tcp().expires_after(setup_.idleLimit);
  stream_.async_read_some(buffer_.prepare(kFirstRead),
                          [self = this->shared_from_this()](const Error& error, std::size_t got) {
                            if (error) return;
                            self->buffer_.commit(got);
                            self->readHeader();
                          });
}

template <class Stream>
void HttpSession<Stream>::readHeader() {
  tcp().expires_after(setup_.headerLimit);
  parser_.emplace();
  parser_->body_limit(setup_.bodyBytes);
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = this->shared_from_this()](const Error& error, std::size_t) {
                            self->onHeader(error);
                          });
}

template <class Stream>
void HttpSession<Stream>::onHeader(const Error& error) {
  if (readFailed(error)) return;
  if (parser_->is_done()) {
    serve();
  } else if (boost::beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
    interim_ = {http::status::continue_, parser_->get().version()};
    tcp().expires_after(kWriteLimit);
    http::async_write(stream_, interim_, [self = this->shared_from_this()](const Error& failed, std::size_t) {
      if (!failed) self->readBody();
    });
  } else {
    readBody();
  }
}

template <class Stream>
void HttpSession<Stream>::readBody() {
  tcp().expires_after(setup_.bodyLimit);
  http::async_read(stream_, buffer_, *parser_, [self = this->shared_from_this()](const Error& error, std::size_t) {
    if (!self->readFailed(error)) self->serve();
  });
}

// A timeout, a dropped connection or a peer that went away ends the connection quietly;
// a body beyond the limit and a malformed request are answered first.
template <class Stream>
bool HttpSession<Stream>::readFailed(const Error& error) {
  if (!error) return false;
  if (error == http::error::body_limit) {
    if (setup_.refusedTooLarge) setup_.refusedTooLarge();
    refuse(http::status::payload_too_large);
  } else if (isHttpError(error) && !peerStopped(error)) {
    refuse(http::status::bad_request);
  }
  return true;
}

template <class Stream>
void HttpSession<Stream>::serve() {
  registry_.busy(*place_);
  tcp().expires_never();
  request_ = parser_->release();
  ++served_;
  boost::asio::post(workers_, [self = this->shared_from_this(), io = stream_.get_executor()]() mutable {
    auto response = answerOf(self->setup_, self->request_);
    // The session goes back whole to the I/O thread: no worker keeps a share of it.
    boost::asio::post(io, [self = std::move(self), response = std::move(response)]() mutable {
      self->reply(std::move(response));
    });
  });
}

template <class Stream>
void HttpSession<Stream>::reply(HttpSetup::Response response) {
  response_ = std::move(response);
  response_.version(request_.version());
  response_.keep_alive(request_.keep_alive() && served_ < setup_.requestsPerConnection);
  write();
}

template <class Stream>
void HttpSession<Stream>::refuse(http::status status) {
  response_ = HttpSetup::Response(status, 11);
  response_.set(http::field::content_type, "text/plain");
  response_.keep_alive(false);
  write();
}

template <class Stream>
void HttpSession<Stream>::write() {
  response_.prepare_payload();
  tcp().expires_after(kWriteLimit);
  http::async_write(stream_, response_, [self = this->shared_from_this()](const Error& error, std::size_t) {
    if (error) return;
    if (!self->response_.keep_alive()) {
      self->closeAfterAnswer();
      return;
    }
    self->request_ = {};
    self->response_ = {};
    self->awaitRequest();
  });
}

template <class Stream>
void HttpSession<Stream>::closeAfterAnswer() {
  registry_.waiting(*place_);
  tcp().expires_after(kLingerLimit);
  if constexpr (kTls) {
    stream_.async_shutdown([self = this->shared_from_this()](const Error&) { self->tcp().close(); });
  } else {
    Error ignored;
    tcp().socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    discardUntilClosed();
  }
}

template <class Stream>
void HttpSession<Stream>::discardUntilClosed() {
  tcp().async_read_some(boost::asio::buffer(discarded_),
                        [self = this->shared_from_this()](const Error& error, std::size_t) {
                          if (!error) self->discardUntilClosed();
                        });
}

template class HttpSession<boost::beast::tcp_stream>;
template class HttpSession<boost::beast::ssl_stream<boost::beast::tcp_stream>>;

}  // namespace lumo::shop
