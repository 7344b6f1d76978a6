#pragma once
// One order in the account page's order history: its date, reference, number of pieces,
// total paid and state, a dash for whatever the shop did not send. A tap opens its lines.
#include "platform/display/Sprite.hpp"
#include "platform/layoutbuilder/LayoutOwner.hpp"
#include "src/OrderHistory.hpp"

#include <functional>
#include <memory>

namespace lumo {
class Button;
class Label;
}  // namespace lumo

class OrderRow : public lumo::Sprite, public lumo::LayoutOwner {
 public:
  static constexpr double HEIGHT = 52;

  OrderRow(const OrderHistory::Order& order, std::function<void()> open);

  std::shared_ptr<lumo::Button> _bgbutton;
  std::shared_ptr<lumo::Label> _date;
  std::shared_ptr<lumo::Label> _reference;
  std::shared_ptr<lumo::Label> _pieces;
  std::shared_ptr<lumo::Label> _total;
  std::shared_ptr<lumo::Label> _state;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
};
