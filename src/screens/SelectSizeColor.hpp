#pragma once
// The size and colour selector: the shopper picks one colour, one size and a quantity
// for a product, sees whether that combination is in stock, and adds it to the cart,
// or, opened for a cart line, changes or removes that line.
//
// Two modes and two lifetimes:
// - Adding mode (constructed with a product id): the product page makes it once, lays
//   it over itself and keeps it in a shared_ptr. Taking itself off ("closeSelCS",
//   "atcwithCS", "del") only removes it from the page, with its choices intact for the
//   next opening; it is not disposed when it leaves the stage. The product page disposes
//   it together with itself.
// - Editing mode (`setup` called after Game::addOverlayFullPage(selector)): it lives in
//   the overlay layer. Taking itself off removes the overlay (Game::removeOverlay), and
//   leaving the stage disposes it, as it does when the overlay is cleared for another page.
//
// Every activation event of a button inside the selector stops at the selector; each is
// followed by a refresh of the cart page (MainScreen's "mycart").
#include "src/screens/PageTB.hpp"

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace lumo {
class Button;
class LayoutGroup;
class NumericStepper;
class Quad;
class ScrollContainer;
}  // namespace lumo

class StripButtonATC;

class SelectSizeColor : public PageTB {
 public:
  static constexpr double SWATCH_SIZE = 60;
  static constexpr double STRIP_HEIGHT = 60;
  static constexpr double STEPPER_WIDTH = 200;
  static constexpr double STEPPER_HEIGHT = 40;
  // Strip texts while the line's stock is asked for, when it could not be had, and for
  // a quantity of 0; the message when the stock could not be had.
  static constexpr const char* kCheckingStock = "CheckingStock";
  static constexpr const char* kStockUnknown = "StockUnknown";
  static constexpr const char* kChooseQuantity = "ChooseQuantity";
  static constexpr const char* kStockCheckFailed = "StockCheckFailed";

  // Adding mode for the product.
  explicit SelectSizeColor(std::string productId);

  // Editing mode for a cart line ({"id_product", "id_product_attribute", "quantity"}):
  // pre-selects the line's colour, size and quantity and asks for the product's stock;
  // the strip does not apply until it has come. Call it once the selector is shown.
  void setup(const boost::json::value& cartLine);

  bool editing() const { return editing_; }
  const std::string& productId() const { return productId_; }
  // The strip that adds or applies; its `object` is the product record carrying the
  // chosen combination under "ipa" and the quantity under "qty".
  const std::shared_ptr<StripButtonATC>& addToCartStrip() const { return atcStrip_; }
  const std::shared_ptr<StripButtonATC>& removeStrip() const { return removeStrip_; }
  const std::string& chosenColour() const { return colour_; }
  const std::string& chosenSize() const { return size_; }

  std::shared_ptr<lumo::Quad> _bgscs;
  std::shared_ptr<lumo::LayoutGroup> _layoutRoot;
  std::shared_ptr<lumo::Button> _close;
  std::shared_ptr<lumo::ScrollContainer> _scrollColor;
  std::shared_ptr<lumo::LayoutGroup> _layoutColor;
  std::shared_ptr<lumo::ScrollContainer> _scrollSize;
  std::shared_ptr<lumo::LayoutGroup> _layoutSize;
  std::shared_ptr<lumo::NumericStepper> _qtyStepper;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
  void onButton(const ButtonName& button, lumo::Event& event) override;

  void setUpStepper();
  void addOptionButtons();
  static void centreRow(lumo::ScrollContainer& scroller, lumo::LayoutGroup& row);
  void addStrips();
  void chooseSingleOptions();
  void takeLineQuantity();
  void chooseLineOptions();

  void chooseColour(const std::string& valueId);
  void chooseSize(const std::string& valueId);
  void completeChoice();
  void onQuantityChange();
  void checkAvailability();
  void showStripState(std::string_view textKey, const std::string& name);
  void askForStock();
  void onStockSettled(bool answered);

  // What a press of "atcwithCS" and "del" does; true when the selector then takes
  // itself off the screen.
  bool addOrApply();
  bool removeLine();
  void applyTo(boost::json::array& lines, boost::json::value& line, const boost::json::object& record) const;
  static void removeFrom(boost::json::array& lines, boost::json::value& line);
  void takeOff();
  // The first cart line with the edited line's product, combination and quantity.
  boost::json::value* findEditedLine(boost::json::array& lines) const;

  std::string productId_;
  boost::json::value product_;
  bool editing_ = false;
  boost::json::value editedLine_;
  // The stock the strip is judged against: the stored map (adding mode, whose product
  // page asks for it), or, in editing mode, the line's product's, asked for at setup.
  enum class Stock { Known, Checking, Unknown };
  Stock stock_ = Stock::Known;
  std::string colour_;
  std::string size_;
  std::shared_ptr<StripButtonATC> atcStrip_;
  std::shared_ptr<StripButtonATC> removeStrip_;
};
