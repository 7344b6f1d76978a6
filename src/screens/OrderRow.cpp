/*
 * Shows an order's summary in labels laid over a background button. The button's activation runs
 * the callback given by the owner, so the row itself knows nothing of what opens.
 */
#include "src/screens/OrderRow.hpp"

#include "platform/controls/Label.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "platform/json/Json.hpp"
#include "src/Game.hpp"

#include <cmath>

namespace {

std::string orDash(const std::string& text) { return text.empty() ? OrderHistory::DASH : text; }

// The rounded count is part of the language key: 2 looks up "2Pieces". Rounding keeps fractions
// out of the key, and a missing count gives the dash without a lookup.
std::string piecesText(const std::optional<double>& pieces) {
  if (!pieces) return OrderHistory::DASH;
  return Game::l.getLang(lumo::json::numberText(std::round(*pieces)) + "Pieces");
}

}  // namespace

OrderRow::OrderRow(const OrderHistory::Order& order, std::function<void()> open) {
  addChild(Game::buildLayout("orderrow", false, this));
  _date->setText(orDash(order.date));
  _reference->setText(orDash(order.reference));
  _reference->setTextAlign(lumo::HorizontalAlign::Right);
  _pieces->setText(piecesText(order.pieces));
  _total->setText(OrderHistory::amountText(order.totalPaid));
  _state->setText(order.stateKey.empty() ? OrderHistory::DASH : Game::l.getLang(order.stateKey));
  _state->setTextAlign(lumo::HorizontalAlign::Right);
  // Untouchable labels let a tap on the text reach the button.
  for (lumo::DisplayObject* passive : std::initializer_list<lumo::DisplayObject*>{
           _date.get(), _reference.get(), _pieces.get(), _total.get(), _state.get()}) {
    passive->setTouchable(false);
  }
  // The callback is moved into the listener and lives as long as it does. It must not be empty,
  // since calling an empty std::function throws.
  _bgbutton->addEventListener(lumo::Event::TRIGGERED, [open = std::move(open)](lumo::Event& event) {
    event.stopPropagation();
    open();
  });
}

void OrderRow::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_bgbutton", _bgbutton).add("_date", _date).add("_reference", _reference);
  fields.add("_pieces", _pieces).add("_total", _total).add("_state", _state);
}
