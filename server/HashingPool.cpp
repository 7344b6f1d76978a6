/*
 * Hashing and checking each hold a Slot while they run and block when none is free; the check for
 * an unknown address goes through verify(), so it waits and counts the same way.
 */
#include "server/HashingPool.hpp"

#include <algorithm>
#include <thread>

namespace lumo::shop {

namespace {

std::ptrdiff_t slotCount(std::size_t atOnce) {
  // 12 cores give 3 slots; an unknown core count is reported as 0 and gives 1.
  const std::size_t chosen = atOnce ? atOnce : std::clamp(std::thread::hardware_concurrency() / 4, 1U, 4U);
  return std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(chosen), 1, HashingPool::kMostAtOnce);
}

}  // namespace

// Holds one of the pool's slots for its lifetime and counts the run.
class HashingPool::Slot {
 public:
  explicit Slot(HashingPool& pool) : pool_(pool) {
    pool_.slots_.acquire();
    ++pool_.runs_;
  }
  ~Slot() { pool_.slots_.release(); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  HashingPool& pool_;
};

// The dummy hash comes from the same hasher, so checking against it has the same cost settings. It
// needs `hasher_` initialised first, which the order of the members ensures.
HashingPool::HashingPool(PasswordHasher hasher, std::size_t atOnce)
    : hasher_(hasher), slots_(slotCount(atOnce)), dummyHash_(hasher_.hash(PasswordHasher::randomKey())) {}

std::string HashingPool::hash(std::string_view password) {
  Slot slot(*this);
  return hasher_.hash(password);
}

bool HashingPool::verify(std::string_view hash, std::string_view password) {
  Slot slot(*this);
  return hasher_.verify(hash, password);
}

bool HashingPool::verifyUnknown(std::string_view password) {
  verify(dummyHash_, password);
  return false;
}

}  // namespace lumo::shop
