/*
 * Connects the HTTP front end to the shop: it builds the database, the services and the event
 * server from the options, then routes requests to the app service or to the pictures. The event
 * server calls back into answer(), which picks a handler by method and path; the handler waits out
 * the configured latency, produces the reply and logs it. App answers can be dropped or garbled on
 * purpose by the fault injector, and are sent gzipped where the client accepts it. The server runs
 * either on the caller's thread through run() or on its own through start(), and stop() ends it.
 */
#include "server/ShopServer.hpp"

#include <chrono>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string_view>

#include "server/AnswerCompression.hpp"
#include "server/AppService.hpp"
#include "server/EventHttpServer.hpp"
#include "server/FaultInjector.hpp"
#include "server/FormBody.hpp"
#include "server/HashingPool.hpp"
#include "server/PictureService.hpp"
#include "server/Seeder.hpp"
#include "server/ShopDatabase.hpp"

namespace lumo::shop {

namespace {

namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kServicePath = "/appservice/App.php";
constexpr std::string_view kProductPictures = "/img/p/";
constexpr std::string_view kCategoryPictures = "/img/c/";

// Requests are served on several threads: each line is written whole, one at a time.
void logRequest(const std::string& what, int status, Clock::time_point started) {
  static std::mutex logMutex;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
  std::ostringstream line;
  line << "shop_service: " << what << ' ' << status << ' ' << ms << "ms\n";
  // The line is formatted before the lock is taken, so threads wait for one another only during
  // the write itself.
  std::lock_guard<std::mutex> lock(logMutex);
  std::cerr << line.str() << std::flush;
}

std::optional<EventHttpServer::Tls> tlsOf(const ServerOptions& options) {
  // Testing the certificate alone is enough for parsed options, because ServerOptions::parse
  // refuses a certificate without a key and the reverse.
  if (options.certificate.empty()) return std::nullopt;
  return EventHttpServer::Tls{options.certificate, options.privateKey};
}

PasswordHasher hasherFor(const ServerOptions& options) {
  return options.fastHash ? PasswordHasher::fast() : PasswordHasher();
}

// Without a "?" find gives npos and the whole target is kept. The result points into the target's
// text, so it must not outlive the request.
std::string_view pathOf(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace

ShopServer::ShopServer(const ServerOptions& options)
    : options_(options),
      db_(std::make_unique<ShopDatabase>(options.database)),
      faults_(std::make_unique<FaultInjector>(options.faultRate)),
      http_(std::make_unique<EventHttpServer>(httpSetup(), static_cast<std::size_t>(options.workers), tlsOf(options))) {
  // The sample shop is written before the services are built on the same database. The answer
  // callback uses app_ and pictures_, which are null until the lines below have run.
  Seeder(*db_, options.seedProducts, options.seedCategory).seedIfEmpty();
  hashing_ = std::make_unique<HashingPool>(hasherFor(options));
  app_ = std::make_unique<AppService>(*db_, *hashing_);
  pictures_ = std::make_unique<PictureService>(*db_, options.fontPath);
}

// The serving thread uses this object's members, so it has to be joined before they are destroyed.
ShopServer::~ShopServer() { stop(); }

HttpSetup ShopServer::httpSetup() {
  HttpSetup setup;
  setup.headerLimit = std::chrono::milliseconds(options_.headerTimeLimitMs);
  // In HttpSetup bodyLimit is a time and bodyBytes the size, whereas in the options bodyLimit is
  // the size.
  setup.bodyLimit = std::chrono::milliseconds(options_.bodyTimeLimitMs);
  setup.bodyBytes = options_.bodyLimit;
  setup.maxConnections = options_.maxConnections;
  // The callback keeps a pointer to this object, which must therefore stay at its address for as
  // long as the HTTP server may call it.
  setup.answer = [this](const Request& request) { return answer(request); };
  // No start time is known for a refused request, so the current moment stands in and the logged
  // duration is about 0 ms.
  setup.refusedTooLarge = [] { logRequest("too-large", 413, Clock::now()); };
  return setup;
}

// Method and path must both match: a GET on the service path, or a HEAD for a picture, gets the
// 404 at the end.
ShopServer::Response ShopServer::answer(const Request& request) {
  const std::string_view path = pathOf(request.target());
  const bool get = request.method() == http::verb::get;
  if (request.method() == http::verb::post && path == kServicePath) return serveAppService(request);
  if (get && path.starts_with(kProductPictures)) {
    // Only what follows the prefix is passed on: "/img/p/abc?v=2" becomes "abc".
    return servePicture(std::string(path.substr(kProductPictures.size())), true);
  }
  if (get && path.starts_with(kCategoryPictures)) {
    return servePicture(std::string(path.substr(kCategoryPictures.size())), false);
  }
  Response response(http::status::not_found, request.version());
  response.set(http::field::content_type, "text/plain");
  response.body() = "not found";
  return response;
}

ShopServer::Response ShopServer::serveAppService(const Request& request) {
  const auto started = Clock::now();
  const auto form = FormBody::read(request.target(), request[http::field::content_type], request.body());
  const auto field = form.find("data");
  // A request without the "data" field is still handed to the app service, as an empty string.
  const std::string data = field == form.end() ? std::string() : field->second;
  const bool gzipAccepted = AnswerCompression::acceptsGzip(request[http::field::accept_encoding]);
  delay();
  const auto reply = app_->handle(data);
  Response response(http::status::ok, request.version());
  // The fault is drawn after the request has been handled, so a client that sees a 503 or a
  // garbled body may still have had its change carried out.
  switch (faults_->next()) {
    case FaultInjector::Fault::None:
      setJson(response, reply.body, gzipAccepted, reply.kept);
      break;
    case FaultInjector::Fault::Drop:
      response.result(http::status::service_unavailable);
      break;
    case FaultInjector::Fault::Garble:
      // The kept texts are left out here: their compressed forms hold the original bytes and would
      // not match the garbled body.
      setJson(response, FaultInjector::garble(reply.body), gzipAccepted);
      break;
  }
  logRequest(reply.action, response.result_int(), started);
  return response;
}

void ShopServer::setJson(Response& response, const std::string& body, bool gzipAccepted,
                         const std::vector<CatalogueCache::Text>& kept) {
  response.set(http::field::content_type, "application/json; charset=utf-8");
  // This is set on uncompressed answers too, so that a cache does not give a gzipped copy to a
  // client that cannot read it.
  response.set(http::field::vary, "Accept-Encoding");
  if (gzipAccepted && body.size() >= AnswerCompression::kSmallestCompressed) {
    // If compression fails, the plain body below is sent without a content-encoding header.
    if (auto packed = gzipWithKept(body, kept)) {
      response.set(http::field::content_encoding, "gzip");
      response.body() = std::move(*packed);
      return;
    }
  }
  response.body() = body;
}

// The kept texts go as they were compressed when kept; only the answer's own bytes
// around them are compressed now.
std::optional<std::string> ShopServer::gzipWithKept(const std::string& body, const std::vector<CatalogueCache::Text>& kept) {
  // The body must start with "{" followed by the kept texts in order, each with one separator byte
  // after it. Kept texts of 10 and 20 bytes give 1 + 11 + 21 = 33, so the tail starts at offset
  // 33. Each compressed piece must therefore cover its text and that separator.
  std::size_t rest = 1;  // after the body's "{"
  for (const CatalogueCache::Text& text : kept) {
    // One text without a compressed form is enough to compress the whole body afresh.
    if (!text->deflated) return AnswerCompression::gzip(body);
    rest += text->text.size() + 1;
  }
  // With nothing kept, or no bytes left for a tail, there is nothing to join, so the body is
  // compressed as a whole.
  if (kept.empty() || rest >= body.size()) return AnswerCompression::gzip(body);
  const auto head = AnswerCompression::deflatePiece(std::string_view(body).substr(0, 1), false);
  const auto tail = AnswerCompression::deflatePiece(std::string_view(body).substr(rest), true);
  if (!head || !tail) return std::nullopt;
  // The list holds pointers only; head, tail and the kept texts stay alive until gzipOf has joined
  // them.
  std::vector<const AnswerCompression::Piece*> pieces{&*head};
  for (const CatalogueCache::Text& text : kept) pieces.push_back(&*text->deflated);
  pieces.push_back(&*tail);
  return AnswerCompression::gzipOf(pieces);
}

ShopServer::Response ShopServer::servePicture(const std::string& path, bool product) {
  const auto started = Clock::now();
  delay();
  const auto bytes = product ? pictures_->productPicture(path) : pictures_->categoryPicture(path);
  // The number 11 is Beast's notation for HTTP/1.1; the request itself is not passed to this
  // method.
  Response response(bytes ? http::status::ok : http::status::not_found, 11);
  if (bytes) {
    response.set(http::field::content_type, "image/jpeg");
    response.set(http::field::cache_control, "max-age=86400");
    response.body() = *bytes;
  } else {
    response.set(http::field::content_type, "text/plain");
    response.body() = "not found";
  }
  logRequest(product ? "picture/p" : "picture/c", response.result_int(), started);
  return response;
}

void ShopServer::delay() const {
  // The sleep holds the calling thread, so with latency configured each waiting request occupies a
  // thread for that long.
  if (options_.latencyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.latencyMs));
}

int ShopServer::bind() { return http_->bind(options_.host, options_.port); }

void ShopServer::run() { http_->run(); }

int ShopServer::start() {
  // Binding happens before the thread starts, so the caller gets the actual port, which matters
  // when the option is 0 and a free one is picked.
  const int port = bind();
  thread_ = std::thread([this] { run(); });
  return port;
}

void ShopServer::stop() {
  // The HTTP server is told to stop first so that run() can return; joining before that would wait
  // for a loop nobody has ended. The thread is not joinable when start() was not used or an
  // earlier stop() has joined it, which lets the destructor follow an explicit stop().
  http_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace lumo::shop
