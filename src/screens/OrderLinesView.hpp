#pragma once
// An order's lines over the account page: the order's reference as the title, a line
// per product, then the delivery and the total paid. Its close button (or the back
// key, through the account page) takes it away and the order history shows again.
#include "platform/display/Sprite.hpp"
#include "platform/layoutbuilder/LayoutOwner.hpp"
#include "src/OrderHistory.hpp"

#include <memory>

namespace lumo {
class Button;
class Label;
class ScrollContainer;
}  // namespace lumo

class OrderLinesView : public lumo::Sprite, public lumo::LayoutOwner {
 public:
  explicit OrderLinesView(const OrderHistory::Order& order);

  void close();

  std::shared_ptr<lumo::Label> _title;
  std::shared_ptr<lumo::Button> _close;
  std::shared_ptr<lumo::ScrollContainer> _lines;
  std::shared_ptr<lumo::Label> _deliveryCaption;
  std::shared_ptr<lumo::Label> _delivery;
  std::shared_ptr<lumo::Label> _totalCaption;
  std::shared_ptr<lumo::Label> _total;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
  void addTotals(const OrderHistory::Order& order, double top);
};
