#pragma once
// The signed-in customer's orders as the account page shows them, read from the stored
// "orders" record (orders by cart id): newest first, each with its lines. A shop may
// send less than an order record can carry; what is missing stays empty (a text) or
// absent (an amount), so the page shows a dash for it and never a made-up figure.
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <vector>

class OrderHistory {
 public:
  struct Line {
    std::string name;     // the catalogue's name in the shown language, else the order's
    std::string options;  // the combination's option names, joined by ", "
    std::optional<double> quantity;
    std::optional<double> unitPrice;  // gross, as paid
  };

  struct Order {
    std::string cartId;
    std::string date;       // "YYYY-MM-DD"
    std::string reference;
    std::string stateKey;   // the words-table key of its state, "" for an unknown one
    std::optional<double> pieces;    // the lines' quantities summed; none without lines
    std::optional<double> delivery;  // gross
    std::optional<double> totalPaid;
    std::vector<Line> lines;
  };

  // The orders of the settings record, newest first.
  static std::vector<Order> stored();
  // The orders of an "orders" record (or list): newest "date_add" first, then the higher
  // order id; orders without either keep their place after those with one.
  static std::vector<Order> of(const boost::json::value& orders);
  static Order orderOf(const boost::json::value& record);
  // An amount as the page writes it: "12700 Ft", or a dash when there is none.
  static std::string amountText(const std::optional<double>& gross);
  static constexpr const char* DASH = "–";

 private:
  static Line lineOf(const boost::json::value& row);
  static const char* stateKeyOf(const boost::json::value* state);
};
