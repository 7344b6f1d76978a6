#pragma once
// The command line of shop_service.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumo::shop {

class ServerOptions {
 public:
  std::string host = "127.0.0.1";
  int port = 8080;  // 0 picks a free port
  std::string database = "shop.db";
  int seedProducts = 80;
  // A seeded category that every generated product also belongs to (0: none), so that
  // one category holds the whole generated catalogue.
  std::int64_t seedCategory = 0;
  int latencyMs = 0;
  double faultRate = 0;
  std::string certificate;
  std::string privateKey;
  bool fastHash = false;  // cheapest password hashing, for tests only
  std::string fontPath;
  std::size_t bodyLimit = 1 << 20;  // request body bytes, however the body is sent
  int headerTimeLimitMs = 10000;    // a request's header must arrive within this
  int bodyTimeLimitMs = 30000;      // and its body within this after the header
  // Requests answered at once (threads of the worker pool). More threads than this only
  // contend for the service's lock; fewer would let a storm of sign-ins, each waiting
  // for a hashing slot, hold every one.
  int workers = 64;
  std::size_t maxConnections = 10000;  // open connections; beyond, the longest-waiting one closes

  // Parses the arguments after the program name; throws std::invalid_argument with a
  // message naming the bad option.
  static ServerOptions parse(const std::vector<std::string>& arguments);
  static std::string usage();
};

}  // namespace lumo::shop
