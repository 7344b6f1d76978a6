#include "server/ShopServer.hpp"

#include <httplib.h>

#include <chrono>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "server/AppService.hpp"
#include "server/FaultInjector.hpp"
#include "server/HashingPool.hpp"
#include "server/PictureService.hpp"
#include "server/Seeder.hpp"
#include "server/ShopDatabase.hpp"

namespace lumo::shop {

namespace {

constexpr std::size_t kLargestRequest = 1 << 20;

using Clock = std::chrono::steady_clock;

// Requests are served on several threads: each line is written whole, one at a time.
void logRequest(const std::string& what, int status, Clock::time_point started) {
  static std::mutex logMutex;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
  std::ostringstream line;
  line << "shop_service: " << what << ' ' << status << ' ' << ms << "ms\n";
  std::lock_guard<std::mutex> lock(logMutex);
  std::cerr << line.str() << std::flush;
}

std::unique_ptr<httplib::Server> makeHttpServer(const ServerOptions& options) {
  if (options.certificate.empty()) return std::make_unique<httplib::Server>();
  auto secure = std::make_unique<httplib::SSLServer>(options.certificate.c_str(), options.privateKey.c_str());
  if (!secure->is_valid()) throw std::runtime_error("cannot use the certificate or key given");
  return secure;
}

PasswordHasher hasherFor(const ServerOptions& options) {
  return options.fastHash ? PasswordHasher::fast() : PasswordHasher();
}

}  // namespace

ShopServer::ShopServer(const ServerOptions& options)
    : options_(options),
      db_(std::make_unique<ShopDatabase>(options.database)),
      faults_(std::make_unique<FaultInjector>(options.faultRate)),
      http_(makeHttpServer(options)) {
  Seeder(*db_, options.seedProducts, options.seedCategory).seedIfEmpty();
  hashing_ = std::make_unique<HashingPool>(hasherFor(options));
  app_ = std::make_unique<AppService>(*db_, *hashing_);
  pictures_ = std::make_unique<PictureService>(*db_, options.fontPath);
  routes();
}

ShopServer::~ShopServer() { stop(); }

void ShopServer::routes() {
  http_->set_payload_max_length(kLargestRequest);
  http_->Post("/appservice/App.php", [this](const httplib::Request& request, httplib::Response& response) {
    serveAppService(request, response);
  });
  http_->Get(R"(/img/p/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
    servePicture(request, response, true);
  });
  http_->Get(R"(/img/c/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
    servePicture(request, response, false);
  });
}

void ShopServer::serveAppService(const httplib::Request& request, httplib::Response& response) {
  const auto started = Clock::now();
  delay();
  const auto reply = request.has_param("data") ? app_->handle(request.get_param_value("data"))
                                               : app_->handle(std::string());
  switch (faults_->next()) {
    case FaultInjector::Fault::None:
      response.status = 200;
      response.set_content(reply.body, "application/json; charset=utf-8");
      break;
    case FaultInjector::Fault::Drop:
      response.status = 503;
      break;
    case FaultInjector::Fault::Garble:
      response.status = 200;
      response.set_content(FaultInjector::garble(reply.body), "application/json; charset=utf-8");
      break;
  }
  logRequest(reply.action, response.status, started);
}

void ShopServer::servePicture(const httplib::Request& request, httplib::Response& response, bool product) {
  const auto started = Clock::now();
  delay();
  const std::string path = request.matches[1];
  const auto bytes = product ? pictures_->productPicture(path) : pictures_->categoryPicture(path);
  if (bytes) {
    response.status = 200;
    response.set_content(*bytes, "image/jpeg");
    response.set_header("Cache-Control", "max-age=86400");
  } else {
    response.status = 404;
    response.set_content("not found", "text/plain");
  }
  logRequest(product ? "picture/p" : "picture/c", response.status, started);
}

void ShopServer::delay() const {
  if (options_.latencyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.latencyMs));
}

int ShopServer::bind() {
  if (options_.port == 0) {
    const int port = http_->bind_to_any_port(options_.host);
    if (port < 0) throw std::runtime_error("cannot listen on " + options_.host);
    return port;
  }
  if (!http_->bind_to_port(options_.host, options_.port)) {
    throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  }
  return options_.port;
}

void ShopServer::run() { http_->listen_after_bind(); }

int ShopServer::start() {
  const int port = bind();
  thread_ = std::thread([this] { run(); });
  return port;
}

void ShopServer::stop() {
  http_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace lumo::shop
