#pragma once
// Customers: registration with an argon2id password hash and a random secure key,
// sign-in, the customer record the client stores, and the check of id and key that
// every customer-bound request must pass. Registration and sign-in release the service's
// lock while they hash, so other requests go on meanwhile.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/json/Json.hpp"
#include "server/HashingPool.hpp"

namespace lumo::shop {

class ShopDatabase;

class CustomerService {
 public:
  CustomerService(ShopDatabase& db, HashingPool& hashing);

  // Stores a new customer from the registration record; none when a field is invalid or
  // the e-mail address is taken. `lock` is held on entry and on return.
  std::optional<std::int64_t> create(const boost::json::object& options, std::unique_lock<std::mutex>& lock);
  // The customer whose e-mail address and password match; an unknown address costs one
  // hash too. `lock` is held on entry and on return.
  std::optional<std::int64_t> login(const boost::json::object& options, std::unique_lock<std::mutex>& lock);
  // The customer named by "id_customer" when "secure_key" is that customer's key.
  std::optional<std::int64_t> authenticate(const boost::json::object& options);
  // The record sent as "reqUserUpdate" (never the password hash).
  boost::json::object record(std::int64_t customerId);

 private:
  struct Account {
    std::int64_t id = 0;
    std::string passwordHash;
  };
  std::optional<Account> accountOf(const std::string& email);

  ShopDatabase& db_;
  HashingPool& hashing_;
};

}  // namespace lumo::shop
