/*
 * Fills a scrolling column with one OrderRow per stored order, read once at construction, so later
 * orders need a new list. A tapped row adds an OrderLinesView as a child of this list, and
 * closeLines finds it again through a weak pointer.
 */
#include "src/screens/OrderHistoryList.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "src/Game.hpp"
#include "src/OrderHistory.hpp"
#include "src/screens/OrderLinesView.hpp"
#include "src/screens/OrderRow.hpp"

namespace {

constexpr double kTitleHeight = 30;
constexpr double kMargin = 20;

}  // namespace

OrderHistoryList::OrderHistoryList(double height) {
  title_ = std::make_shared<lumo::Label>();
  title_->setStyleName("blackboldnorm");
  title_->setWidth(Game::WIDTH - 2 * kMargin);
  title_->setText(Game::l.getLang("MyOrders"));
  title_->setPosition(kMargin, 0);
  addChild(title_);
  orders_ = std::make_shared<lumo::ScrollContainer>();
  orders_->setY(kTitleHeight);
  orders_->setWidth(Game::WIDTH);
  // A height below the title's would turn negative: 20 - 30 is held at 0.
  orders_->setHeight(std::max(0.0, height - kTitleHeight));
  addChild(orders_);
  const std::vector<OrderHistory::Order> orders = OrderHistory::stored();
  if (orders.empty()) {
    auto none = std::make_shared<lumo::Label>();
    none->setStyleName("graynormsmall");
    none->setText(Game::l.getLang("NoOrdersYet"));
    none->setPosition(kMargin, 0);
    orders_->addChild(none);
  }
  double top = 0;
  for (const OrderHistory::Order& order : orders) {
    // The order is captured by copy because the orders vector ends with the constructor, while
    // taps come later.
    auto row = std::make_shared<OrderRow>(order, [this, order] {
      if (parent() == nullptr) return;
      auto lines = std::make_shared<OrderLinesView>(order);
      // Over the whole page, whose document the list is centred with.
      lines->setX(-x());
      lines->setY(-y());
      addChild(lines);
      lines_ = lines;
    });
    row->setY(top);
    orders_->addChild(row);
    top += OrderRow::HEIGHT;
  }
}

// The view can also close itself, so both an expired pointer and a view without a parent count as
// nothing on show.
bool OrderHistoryList::closeLines() {
  auto lines = lines_.lock();
  if (!lines || lines->parent() == nullptr) return false;
  lines->close();
  return true;
}
