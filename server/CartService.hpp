#pragma once
// Carts on the shop side: the client sends every row a cart is to hold and the service
// replaces the stored rows with them; carts and orders are listed back in the
// web-service layout.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.hpp"

namespace lumo::shop {

class ShopDatabase;
class AddressService;

class CartService {
 public:
  struct Row {
    std::int64_t idProduct = 0;
    std::int64_t idCombination = 0;
    std::int64_t quantity = 0;
    auto operator<=>(const Row&) const = default;
  };
  struct Update {
    std::int64_t cartId = 0;
    bool created = false;
  };

  CartService(ShopDatabase& db, AddressService& addresses);

  // Replaces the rows of the customer's cart "id_cart" with "products", or starts a new
  // cart when "id_cart" is empty or that cart was ordered already. None when the cart is
  // someone else's or a row names no sellable combination of its product.
  std::optional<Update> replaceRows(std::int64_t customerId, const boost::json::object& options);
  // "reqCarts": the customer's open carts, {"ok", "answer": {"carts": {"cart": ...}}}.
  boost::json::object openCarts(std::int64_t customerId);
  // "reqOrders": the customer's orders, always a list.
  boost::json::array orders(std::int64_t customerId);
  // The lines of an order, in the order's "associations" → "order_rows" → "order_row".
  boost::json::array orderRows(std::int64_t orderId);
  // The order's "reference", nine capital letters derived from its id.
  static std::string orderReference(std::int64_t orderId);
  // The order's "current_state": 1 awaiting payment, 3 being prepared.
  static int orderState(const std::string& module);

  bool belongsTo(std::int64_t cartId, std::int64_t customerId);
  bool isOrdered(std::int64_t cartId);
  std::vector<Row> rows(std::int64_t cartId);

 private:
  // Rows as the client sends them (a list, or one row alone); none when one is not valid.
  std::optional<std::vector<Row>> parseRows(const boost::json::value* products);
  std::optional<Row> parseRow(const boost::json::value& row);
  bool sellable(const Row& row);
  std::int64_t createCart(std::int64_t customerId);
  void storeRows(std::int64_t cartId, const std::vector<Row>& rows);
  void storeChoices(std::int64_t cartId, std::int64_t customerId, const boost::json::object& options);
  boost::json::object cartRecord(std::int64_t cartId);

  ShopDatabase& db_;
  AddressService& addresses_;
};

}  // namespace lumo::shop
