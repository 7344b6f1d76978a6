/*
 * Covers the stage with a white sheet and stacks an order's rows in a scroll container, with the
 * totals directly below the last row. Two layout documents, "orderlines" and "ordertotals", are
 * bound to this one object in turn, so the totals labels can be used only after addTotals has
 * built the second.
 */
#include "src/screens/OrderLinesView.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Quad.hpp"
#include "src/Game.hpp"
#include "src/screens/OrderLineRow.hpp"

OrderLinesView::OrderLinesView(const OrderHistory::Order& order) {
  // Added first so that it lies beneath the document and hides the page behind.
  addChild(std::make_shared<lumo::Quad>(Game::stageWidth, Game::stageHeight, 0xFFFFFF));
  auto document = addChild(Game::buildLayout("orderlines", false, this));
  document->setX(Game::documentLeft());
  _title->setText(Game::l.getLang("OrderTitle") + " " + (order.reference.empty() ? OrderHistory::DASH : order.reference));
  // The list takes the rest of the stage: at y 60 on a stage 480 high it gets 420.
  _lines->setHeight(Game::stageHeight - _lines->y());
  double top = 0;
  for (const OrderHistory::Line& line : order.lines) {
    _lines->addChild(std::make_shared<OrderLineRow>(line))->setY(top);
    top += OrderLineRow::HEIGHT;
  }
  // After the loop, top is the height of all the rows: three lines give 3 × 68 = 204, and an order
  // without lines puts the totals at 0.
  addTotals(order, top);
  // The page's own close button closes the whole page; this one only the lines.
  _close->addEventListener(lumo::Event::TRIGGERED, [this](lumo::Event& event) {
    event.stopPropagation();
    close();
  });
}

void OrderLinesView::addTotals(const OrderHistory::Order& order, double top) {
  _lines->addChild(Game::buildLayout("ordertotals", false, this))->setY(top);
  _deliveryCaption->setText(Game::l.getLang("DeliveryPrice"));
  _delivery->setText(OrderHistory::amountText(order.delivery));
  _totalCaption->setText(Game::l.getLang("OrderTotal"));
  _total->setText(OrderHistory::amountText(order.totalPaid));
  _delivery->setTextAlign(lumo::HorizontalAlign::Right);
  _total->setTextAlign(lumo::HorizontalAlign::Right);
}

void OrderLinesView::close() { removeFromParent(true); }

// Serves both documents, so elements of either one must be listed here.
void OrderLinesView::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_title", _title).add("_close", _close).add("_lines", _lines);
  fields.add("_deliveryCaption", _deliveryCaption).add("_delivery", _delivery);
  fields.add("_totalCaption", _totalCaption).add("_total", _total);
}
