#pragma once
// Spoils a share of the answers on purpose, for reliability tests of the client: a
// dropped answer comes back as an empty 503, a garbled one as a cut-off body.
#include <mutex>
#include <random>
#include <string>

namespace lumo::shop {

class FaultInjector {
 public:
  enum class Fault { None, Drop, Garble };

  explicit FaultInjector(double rate);
  Fault next();
  // The first half of the body: no longer valid JSON.
  static std::string garble(const std::string& body);

 private:
  double rate_;
  std::mutex mutex_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace lumo::shop
