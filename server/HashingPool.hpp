#pragma once
// Password hashing for the request threads: at most a few hashes run at once (each takes
// tens of milliseconds and tens of megabytes), and a sign-in for an unknown e-mail address
// checks its password against a dummy hash, so it costs what a wrong password costs.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <semaphore>
#include <string>
#include <string_view>

#include "server/PasswordHasher.hpp"

namespace lumo::shop {

class HashingPool {
 public:
  static constexpr std::ptrdiff_t kMostAtOnce = 64;

  // `atOnce` is clamped to 1..kMostAtOnce; 0 picks a quarter of the cores, 1 to 4.
  HashingPool(PasswordHasher hasher, std::size_t atOnce = 0);
  HashingPool(const HashingPool&) = delete;
  HashingPool& operator=(const HashingPool&) = delete;

  std::string hash(std::string_view password);
  bool verify(std::string_view hash, std::string_view password);
  // The work of verify() against a hash that matches nothing; always false.
  bool verifyUnknown(std::string_view password);
  // Hashes and checks run so far (the dummy check included).
  std::uint64_t runs() const { return runs_; }

 private:
  class Slot;

  PasswordHasher hasher_;
  std::counting_semaphore<kMostAtOnce> slots_;
  std::string dummyHash_;
  std::atomic<std::uint64_t> runs_ = 0;
};

}  // namespace lumo::shop
