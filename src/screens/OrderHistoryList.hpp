#pragma once
// The signed-in account page's order history: "MyOrders" over a scrolling list of the
// stored orders, newest first (or "NoOrdersYet"). A tap on an order shows its lines
// over the page that holds the list.
#include "platform/display/Sprite.hpp"

#include <memory>

namespace lumo {
class Label;
class ScrollContainer;
}  // namespace lumo

class OrderLinesView;

class OrderHistoryList : public lumo::Sprite {
 public:
  // height: the room from the list's top to the bottom of the page.
  explicit OrderHistoryList(double height);

  // Takes away the lines of an order on show; false when none shows.
  bool closeLines();
  const std::shared_ptr<lumo::ScrollContainer>& orders() const { return orders_; }

 private:
  std::shared_ptr<lumo::Label> title_;
  std::shared_ptr<lumo::ScrollContainer> orders_;
  std::weak_ptr<OrderLinesView> lines_;
};
