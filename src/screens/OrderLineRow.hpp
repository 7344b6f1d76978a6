#pragma once
// One line of an order: the product's name, its options, and the quantity with the
// unit price paid ("2 × 12700 Ft"); a dash for what the shop did not send.
#include "platform/display/Sprite.hpp"
#include "platform/layoutbuilder/LayoutOwner.hpp"
#include "src/OrderHistory.hpp"

#include <memory>

namespace lumo {
class Label;
}  // namespace lumo

class OrderLineRow : public lumo::Sprite, public lumo::LayoutOwner {
 public:
  static constexpr double HEIGHT = 68;

  explicit OrderLineRow(const OrderHistory::Line& line);

  std::shared_ptr<lumo::Label> _pname;
  std::shared_ptr<lumo::Label> _pov;
  std::shared_ptr<lumo::Label> _qtyPrice;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
};
