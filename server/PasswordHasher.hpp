#pragma once
// Argon2id password hashes (libsodium's self-describing hash strings) and random keys.
#include <cstddef>
#include <string>
#include <string_view>

namespace lumo::shop {

class PasswordHasher {
 public:
  // The interactive limits by default; tests pass cheaper ones.
  PasswordHasher();
  PasswordHasher(unsigned long long opsLimit, std::size_t memLimit);
  // The cheapest limits libsodium accepts, for tests and local development.
  static PasswordHasher fast();

  std::string hash(std::string_view password) const;
  bool verify(std::string_view hash, std::string_view password) const;
  // 32 random hexadecimal digits.
  static std::string randomKey();

 private:
  unsigned long long opsLimit_;
  std::size_t memLimit_;
};

}  // namespace lumo::shop
