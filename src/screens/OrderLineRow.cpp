/*
 * Fills the "orderline" layout's three labels from one order line.
 */
#include "src/screens/OrderLineRow.hpp"

#include "platform/controls/Label.hpp"
#include "platform/json/Json.hpp"
#include "src/Game.hpp"

OrderLineRow::OrderLineRow(const OrderHistory::Line& line) {
  addChild(Game::buildLayout("orderline", false, this));
  _pname->setText(line.name.empty() ? OrderHistory::DASH : line.name);
  _pov->setText(line.options);
  // Tests whether a quantity is present, not its value, so a quantity of 0 is shown as a number
  // and only a missing one becomes the dash.
  const std::string quantity = line.quantity ? lumo::json::numberText(*line.quantity) : OrderHistory::DASH;
  _qtyPrice->setText(quantity + " × " + OrderHistory::amountText(line.unitPrice));
  setTouchable(false);
}

void OrderLineRow::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_pname", _pname).add("_pov", _pov).add("_qtyPrice", _qtyPrice);
}
