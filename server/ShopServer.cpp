/*
 * Connects the HTTP library to the shop's services. Construction opens the database, builds the
 * HTTP server, seeds the shop, creates the services and registers the routes; only then can bind()
 * and run(), or start(), accept clients. App requests pass from the body reader through AppService
 * and the fault injector to a JSON answer, while picture requests go to PictureService. Handlers
 * run on several pool threads at once and share the service objects.
 */
#include "server/ShopServer.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "server/AnswerCompression.hpp"
#include "server/AppService.hpp"
#include "server/FaultInjector.hpp"
#include "server/FormBody.hpp"
#include "server/GuardedHttpServer.hpp"
#include "server/HashingPool.hpp"
#include "server/PictureService.hpp"
#include "server/Seeder.hpp"
#include "server/ShopDatabase.hpp"

namespace lumo::shop {

namespace {

// Connections the kernel keeps waiting for accept() (the library listens with 5).
constexpr int kListenBacklog = 1024;
// Requests served on one kept-open connection before it is closed.
constexpr std::size_t kRequestsPerConnection = 10000;

using Clock = std::chrono::steady_clock;

// Requests are served on several threads: each line is written whole, one at a time.
void logRequest(const std::string& what, int status, Clock::time_point started) {
  // One mutex for all callers. The line is composed before the lock is taken, so threads wait only
  // for the write itself.
  static std::mutex logMutex;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
  std::ostringstream line;
  line << "shop_service: " << what << ' ' << status << ' ' << ms << "ms\n";
  std::lock_guard<std::mutex> lock(logMutex);
  std::cerr << line.str() << std::flush;
}

std::unique_ptr<httplib::Server> makeHttpServer(const ServerOptions& options) {
  if (options.certificate.empty()) {
    return std::make_unique<GuardedHttpServer>(GuardedHttpServer::Limits{
        std::chrono::milliseconds(options.headerTimeLimitMs), std::chrono::milliseconds(options.bodyTimeLimitMs),
        options.bodyLimit});
  }
  // SSLServer's constructor does not throw for an unusable certificate or key; is_valid() is where
  // that shows, and the check turns it into an error at startup.
  auto secure = std::make_unique<httplib::SSLServer>(options.certificate.c_str(), options.privateKey.c_str());
  if (!secure->is_valid()) throw std::runtime_error("cannot use the certificate or key given");
  secure->set_tcp_nodelay(true);
  return secure;
}

PasswordHasher hasherFor(const ServerOptions& options) {
  return options.fastHash ? PasswordHasher::fast() : PasswordHasher();
}

}  // namespace

// An unusable certificate throws while http_ is being made, before seeding begins. Seeding ends
// before anything listens, so no client meets a half-filled shop. hashing_ must be set before
// app_, which is built from it. Members are destroyed in reverse order of declaration, so http_
// goes before the services its handlers use.
ShopServer::ShopServer(const ServerOptions& options)
    : options_(options),
      db_(std::make_unique<ShopDatabase>(options.database)),
      faults_(std::make_unique<FaultInjector>(options.faultRate)),
      http_(makeHttpServer(options)) {
  sizeForManyClients();
  Seeder(*db_, options.seedProducts, options.seedCategory).seedIfEmpty();
  hashing_ = std::make_unique<HashingPool>(hasherFor(options));
  app_ = std::make_unique<AppService>(*db_, *hashing_);
  pictures_ = std::make_unique<PictureService>(*db_, options.fontPath);
  routes();
}

// Destroying a std::thread that is still joinable terminates the program, so it is joined first.
// Without start() there is no thread to wait for.
ShopServer::~ShopServer() { stop(); }

void ShopServer::sizeForManyClients() {
  const auto workers = static_cast<std::size_t>(options_.workers);
  // The library takes ownership of the returned pool. A kept-open connection occupies its worker
  // until it closes, so the number of workers is also the number of connections served at once.
  http_->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  http_->set_keep_alive_max_count(kRequestsPerConnection);
  http_->set_payload_max_length(options_.bodyLimit);
  // Setting this callback replaces the library's own, hence the explicit call for its defaults. It
  // runs while the socket is being bound, so it must be in place before bind(), which needs the
  // saved descriptor.
  http_->set_socket_options([this](socket_t sock) {
    httplib::default_socket_options(sock);
    listeningSocket_ = sock;
  });
}

// The body is read here rather than by the library, whose own form limit (8 KB) would
// refuse a big cart before the service sees it.
void ShopServer::routes() {
  http_->Post("/appservice/App.php", [this](const httplib::Request& request, httplib::Response& response,
                                            const httplib::ContentReader& reader) {
    const auto started = Clock::now();
    const auto form = FormBody::read(request, reader, options_.bodyLimit);
    // This path never reaches serveAppService, so it writes its own log line. For accepted forms
    // serveAppService starts a new clock, and the logged time leaves out reading the body.
    if (!form) {
      response.status = 413;
      logRequest("too-large", response.status, started);
      return;
    }
    const auto data = form->find("data");
    serveAppService(data == form->end() ? std::string() : data->second,
                    AnswerCompression::acceptsGzip(request.get_header_value("Accept-Encoding")), response);
  });
  // The group captures everything after the folder, slashes included: "/img/p/1/2.jpg" hands
  // "1/2.jpg" to servePicture as matches[1].
  http_->Get(R"(/img/p/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
    servePicture(request, response, true);
  });
  http_->Get(R"(/img/c/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
    servePicture(request, response, false);
  });
}

void ShopServer::serveAppService(const std::string& data, bool gzipAccepted, httplib::Response& response) {
  const auto started = Clock::now();
  delay();
  // The request is carried out before a fault is drawn, so an action whose answer is then dropped
  // or garbled has already been handled.
  const auto reply = app_->handle(data);
  switch (faults_->next()) {
    case FaultInjector::Fault::None:
      response.status = 200;
      setJson(response, reply.body, gzipAccepted);
      break;
    case FaultInjector::Fault::Drop:
      response.status = 503;
      break;
    case FaultInjector::Fault::Garble:
      response.status = 200;
      // Garbling comes before compression, so the client unpacks the gzip normally and meets the
      // damage in the JSON.
      setJson(response, FaultInjector::garble(reply.body), gzipAccepted);
      break;
  }
  logRequest(reply.action, response.status, started);
}

void ShopServer::setJson(httplib::Response& response, const std::string& body, bool gzipAccepted) {
  constexpr const char* kJson = "application/json; charset=utf-8";
  // Sent with uncompressed answers too, so a cache keeps the two forms apart. If gzip() gives
  // nothing, the plain body is sent.
  response.set_header("Vary", "Accept-Encoding");
  if (gzipAccepted && body.size() >= AnswerCompression::kSmallestCompressed) {
    if (auto packed = AnswerCompression::gzip(body)) {
      response.set_header("Content-Encoding", "gzip");
      response.set_content(*packed, kJson);
      return;
    }
  }
  response.set_content(body, kJson);
}

void ShopServer::servePicture(const httplib::Request& request, httplib::Response& response, bool product) {
  const auto started = Clock::now();
  delay();
  const std::string path = request.matches[1];
  const auto bytes = product ? pictures_->productPicture(path) : pictures_->categoryPicture(path);
  if (bytes) {
    response.status = 200;
    response.set_content(*bytes, "image/jpeg");
    // 86400 seconds is one day, during which a client may reuse the picture without asking. The
    // 404 answer carries no such header.
    response.set_header("Cache-Control", "max-age=86400");
  } else {
    response.status = 404;
    response.set_content("not found", "text/plain");
  }
  logRequest(product ? "picture/p" : "picture/c", response.status, started);
}

// Sleeps on the worker serving the request, so latency also limits throughput: 4 workers at 500 ms
// finish at most 8 requests a second.
void ShopServer::delay() const {
  if (options_.latencyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.latencyMs));
}

int ShopServer::bind() {
  // The library reports a chosen port as a number and a fixed port as true or false; both are
  // brought to one form, with -1 for failure.
  const int port = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                                      : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
  if (port < 0) throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  // Listening again on the bound socket only widens its backlog.
  ::listen(listeningSocket_, kListenBacklog);
  return port;
}

void ShopServer::run() { http_->listen_after_bind(); }

int ShopServer::start() {
  // Binding on the caller's thread lets a failure throw to the caller. Clients may connect once
  // start() returns, as the kernel queues them until the loop accepts.
  const int port = bind();
  thread_ = std::thread([this] { run(); });
  return port;
}

// Can be called repeatedly, since a joined thread is no longer joinable. Do not call it from a
// request handler: the serving thread waits for its workers before it ends, and the join would
// wait for that handler.
void ShopServer::stop() {
  // The library's stop() does nothing before its accept loop runs: a server stopped right
  // after start() would otherwise go on accepting, and the join below would never return.
  while (thread_.joinable() && !http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  http_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace lumo::shop
