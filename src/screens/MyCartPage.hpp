#pragma once
// The cart page of the main content area: the current cart's lines and their totals,
// then the delivery and invoice addresses, the carriers and the payment methods as rows
// of strips, and the place-order strip along the bottom. refresh() rebuilds it from the settings
// record; a choice changes the in-memory record at once and is written to the
// settings file at the next refresh.
#include "src/screens/PageTB.hpp"

#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumo {
class Label;
class LayoutGroup;
class ScrollContainer;
}  // namespace lumo

class StripButton;

class MyCartPage : public PageTB {
 public:
  static constexpr double PLACE_ORDER_HEIGHT = 40;
  static constexpr double ADDRESS_HEIGHT = 80;
  static constexpr double CHOICE_HEIGHT = 40;
  static constexpr double ADDRESS_WIDTH = 0.45;  // of the stage's width
  static constexpr double NEW_ADDRESS_WIDTH = 0.25;
  static constexpr double CHOICE_WIDTH = 0.3;

  // The place-order strip's caption and name for the current choices.
  struct PlaceOrderText {
    std::string text;
    std::string name;
  };
  static PlaceOrderText placeOrderText(double netTotal);
  // The totals shown under the lines: the products, and once a carrier with a delivery
  // price is chosen, the delivery and the sum to pay.
  static std::string totalsText(double netTotal);

  // contentHeight: the height of the main screen's content area, which the page fills.
  explicit MyCartPage(std::function<double()> contentHeight);

  void refresh();

  // Net unit price x quantity summed over the shown lines.
  double netTotal() const { return netTotal_; }
  // Made at the first refresh that finds a cart; nullptr before.
  const std::shared_ptr<StripButton>& placeOrderButton() const { return placeOrder_; }
  const std::shared_ptr<lumo::Label>& totals() const { return totals_; }
  // The page fills the main screen's content area, between its bars.
  double pageHeight() const { return contentHeight_(); }

  std::shared_ptr<lumo::ScrollContainer> _cartitems;
  std::shared_ptr<lumo::LayoutGroup> _cartlist;
  std::shared_ptr<lumo::ScrollContainer> _deladdresses;
  std::shared_ptr<lumo::ScrollContainer> _invaddresses;
  std::shared_ptr<lumo::ScrollContainer> _seldev;
  std::shared_ptr<lumo::ScrollContainer> _selpay;
  std::shared_ptr<lumo::Label> _delAddrLabel;
  std::shared_ptr<lumo::Label> _invAddrLabel;
  std::shared_ptr<lumo::Label> _delivLabel;
  std::shared_ptr<lumo::Label> _payLabel;

 private:
  // One row of choice strips: its scroller, the kind in its strips' names ("seldev" in
  // "seldev&12"), the settings key that holds the choice, the strips' size (width as a
  // share of the stage's) and, for an address row, the name of its new-address strip.
  struct ChoiceRow {
    std::shared_ptr<lumo::ScrollContainer> scroller;
    std::string kind;
    std::string key;
    double width = 0;
    double height = 0;
    std::string newAddress;
  };
  // One strip of a row: the id it chooses, its caption and the record it carries.
  struct Choice {
    std::string id;
    std::string text;
    boost::json::value record;
  };

  void declareLayoutFields(lumo::LayoutFields& fields) override;
  void onButton(const ButtonName& button, lumo::Event& event) override;

  void spanStage();
  void fitListAboveStrip();
  void emptyPage();
  bool showLines();
  void showChoiceRows();
  static std::vector<Choice> choicesFor(const std::string& key);
  void forgetVanishedChoice(const ChoiceRow& row, const std::vector<Choice>& choices);
  void addChoiceStrips(const ChoiceRow& row, const std::vector<Choice>& choices);
  void addNewAddressStrip(const ChoiceRow& row);
  void remark(const ChoiceRow& row);
  void setPlaceOrderText();
  void writeChoices();
  void choose(const ChoiceRow& row, const std::string& id);
  void onAddressStrip(const ChoiceRow& row, const std::string& id, const StripButton* strip);
  const ChoiceRow* rowOfKind(const std::string& kind) const;

  std::vector<std::shared_ptr<lumo::DisplayObject>> sections_;
  std::vector<ChoiceRow> rows_;
  double netTotal_ = 0;
  std::shared_ptr<StripButton> placeOrder_;
  std::shared_ptr<lumo::Label> totals_;
  std::function<double()> contentHeight_;
};
