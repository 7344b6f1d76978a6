#pragma once
// Customers: registration with an argon2id password hash and a random secure key,
// sign-in, the customer record the client stores, and the check of id and key that
// every customer-bound request must pass.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Json.hpp"
#include "server/PasswordHasher.hpp"

namespace lumo::shop {

class ShopDatabase;

class CustomerService {
 public:
  CustomerService(ShopDatabase& db, PasswordHasher hasher);

  // Stores a new customer from the registration record; none when a field is invalid or
  // the e-mail address is taken.
  std::optional<std::int64_t> create(const boost::json::object& options);
  // The customer whose e-mail address and password match.
  std::optional<std::int64_t> login(const boost::json::object& options);
  // The customer named by "id_customer" when "secure_key" is that customer's key.
  std::optional<std::int64_t> authenticate(const boost::json::object& options);
  // The record sent as "reqUserUpdate" (never the password hash).
  boost::json::object record(std::int64_t customerId);

 private:
  ShopDatabase& db_;
  PasswordHasher hasher_;
};

}  // namespace lumo::shop
