#pragma once
// The HTTP face of the shop: POST /appservice/App.php and the picture folders, with the
// request log, optional latency and fault injection, and HTTPS when given a certificate.
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/CatalogueCache.hpp"
#include "server/HttpSetup.hpp"
#include "server/ServerOptions.hpp"

namespace lumo::shop {

class ShopDatabase;
class HashingPool;
class AppService;
class PictureService;
class FaultInjector;
class EventHttpServer;

class ShopServer {
 public:
  // Opens the database, seeds it when empty and sets up the HTTP server.
  explicit ShopServer(const ServerOptions& options);
  ~ShopServer();
  ShopServer(const ShopServer&) = delete;
  ShopServer& operator=(const ShopServer&) = delete;

  // Binds the listening socket and gives the port (the chosen one for port 0).
  int bind();
  // Serves until stop(); bind() first.
  void run();
  // bind() and run() on a thread of its own; gives the port.
  int start();
  void stop();

 private:
  using Request = HttpSetup::Request;
  using Response = HttpSetup::Response;

  HttpSetup httpSetup();
  // Runs on the HTTP server's worker threads.
  Response answer(const Request& request);
  // Answers the form field "data" ("" when the form has none).
  Response serveAppService(const Request& request);
  // A JSON answer, gzip-compressed when the client accepts it and the answer is big;
  // kept: the kept catalogue texts the body starts with.
  static void setJson(Response& response, const std::string& body, bool gzipAccepted,
                      const std::vector<CatalogueCache::Text>& kept = {});
  static std::optional<std::string> gzipWithKept(const std::string& body, const std::vector<CatalogueCache::Text>& kept);
  Response servePicture(const std::string& path, bool product);
  void delay() const;

  ServerOptions options_;
  std::unique_ptr<ShopDatabase> db_;
  std::unique_ptr<HashingPool> hashing_;
  std::unique_ptr<AppService> app_;
  std::unique_ptr<PictureService> pictures_;
  std::unique_ptr<FaultInjector> faults_;
  std::unique_ptr<EventHttpServer> http_;
  std::thread thread_;
};

}  // namespace lumo::shop
