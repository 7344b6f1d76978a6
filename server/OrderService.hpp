#pragma once
// Turns a customer's open cart into an order: checks ownership, addresses, carrier and
// payment, recomputes every total from the shop's own prices, refuses any mismatch or a
// line beyond its combination's stock, and never makes a second order from one cart.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Json.hpp"
#include "server/CartService.hpp"

namespace lumo::shop {

class ShopDatabase;
class AddressService;

class OrderService {
 public:
  OrderService(ShopDatabase& db, CartService& carts, AddressService& addresses);

  // "reqPlaceOrder": {"ok": true, "answer": {"order": {"valid": "1", ...}}} when the order
  // was stored, {"ok": false, "answer": {"order": {"valid": "0"}, "error": ...}} otherwise.
  boost::json::object place(std::int64_t customerId, const boost::json::object& options);
  // The "reqPlaceOrder" answer of an order that was not placed, with the reason.
  static boost::json::object refused(const std::string& reason);

 private:
  struct Totals {
    double products = 0;    // net, unrounded
    double productsWt = 0;  // gross, whole forints
    double shipping = 0;
  };
  struct Line {
    CartService::Row row;
    std::string name;
    std::string reference;
    double netPrice = 0;
  };
  // The reason an order cannot be placed, or "" when it can.
  std::string refusal(std::int64_t customerId, std::int64_t cartId, const boost::json::object& options);
  std::string carrierPrice(std::int64_t carrierId, double& price);
  std::vector<Line> lines(const std::vector<CartService::Row>& rows);
  static Totals totalsOf(const std::vector<Line>& lines, double shipping);
  static std::string totalsMismatch(const Totals& totals, const boost::json::object& options);
  // True when every combination has at least the quantity its lines ask for.
  bool inStock(const std::vector<CartService::Row>& rows);
  static bool sameLines(const std::vector<CartService::Row>& rows, const boost::json::value* sent);
  static std::string paymentLabel(const std::string& module);
  std::int64_t store(std::int64_t customerId, std::int64_t cartId, const boost::json::object& options,
                     const std::vector<Line>& lines, const Totals& totals);

  ShopDatabase& db_;
  CartService& carts_;
  AddressService& addresses_;
};

}  // namespace lumo::shop
