#pragma once
// A customer's delivery and invoice addresses: validated on the way in, listed for the client.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Json.hpp"

namespace lumo::shop {

class ShopDatabase;

class AddressService {
 public:
  explicit AddressService(ShopDatabase& db);

  // Stores a new address of the customer; none when a required field is missing, no
  // phone number is usable or the country is unknown.
  std::optional<boost::json::object> add(std::int64_t customerId, const boost::json::object& options);
  boost::json::array list(std::int64_t customerId);
  bool belongsTo(std::int64_t addressId, std::int64_t customerId);
  // An optional "+" or "00" and 4 to 13 digits, once everything but digits and "+" is dropped.
  static bool usablePhone(const std::string& phone);

 private:
  boost::json::object record(std::int64_t addressId);
  ShopDatabase& db_;
};

}  // namespace lumo::shop
