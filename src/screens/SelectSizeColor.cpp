#include "src/screens/SelectSizeColor.hpp"

#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Quad.hpp"
#include "platform/json/Json.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"
#include "src/screens/ColourSwatch.hpp"
#include "src/screens/StripButtonATC.hpp"
#include "src/utils/ButtonName.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

namespace json = boost::json;

// The option group that holds the colours of a cart line's combination.
constexpr int kColourGroupOfCartLines = 2;

// An id as text; "" for a missing or null value.
std::string idText(const json::value* id) {
  return id == nullptr || id->is_null() ? std::string() : lumo::json::toText(*id);
}

std::string colourTextOf(const std::string& valueId) {
  const json::value* value = Catalogue::optionValue(valueId);
  const json::value* colour = value != nullptr ? lumo::json::member(*value, "color") : nullptr;
  return colour != nullptr && colour->is_string() ? std::string(colour->get_string()) : std::string();
}

std::string sizeNameOf(const std::string& valueId) {
  const json::value* value = Catalogue::optionValue(valueId);
  return value != nullptr ? Catalogue::shownName(*value) : std::string();
}

// The key of the words table for a stock below the chosen quantity.
std::string limitedStockKey(double stock) {
  // A stock of 1 gives "Only1PieceAvailable" and a stock of 3 gives "Only3PiecesAvailable", so the
  // words table needs an entry for each number to be shown.
  return "Only" + lumo::json::numberText(stock) + "Piece" + (stock > 1 ? "s" : "") + "Available";
}

// The swatch of a colour value and the chip of a size value, named as their choice.
std::shared_ptr<ColourSwatch> colourSwatch(const std::string& valueId) {
  auto swatch = std::make_shared<ColourSwatch>(colourTextOf(valueId), SelectSizeColor::SWATCH_SIZE);
  swatch->setName("selcol#" + valueId);
  return swatch;
}

std::shared_ptr<StripButton> sizeChip(const std::string& valueId) {
  auto chip = std::make_shared<StripButton>(SelectSizeColor::SWATCH_SIZE, SelectSizeColor::SWATCH_SIZE);
  chip->setText(sizeNameOf(valueId));
  chip->setName("selsize#" + valueId);
  return chip;
}

// The ids of the buttons in a group of "kind#id" buttons, in order.
std::vector<std::string> buttonIds(const lumo::LayoutGroup& group) {
  std::vector<std::string> ids;
  for (const auto& child : group.children()) ids.push_back(ButtonName(child->name()).id());
  return ids;
}

}  // namespace

SelectSizeColor::SelectSizeColor(std::string productId) : PageTB(Lifetime::Kept), productId_(std::move(productId)) {
  const json::value* product = Catalogue::product(productId_);
  product_ = product != nullptr && product->is_object() ? *product : json::object{};
  addLayout("selColoSize", true);
  // The background and the column span the stage; the column centres its rows and
  // its strips are as wide as the stage.
  _bgscs->setWidth(Game::stageWidth);
  _bgscs->setHeight(Game::stageHeight);
  _layoutRoot->setWidth(Game::stageWidth);
  _close->setName("closeSelCS");
  setUpStepper();
  addOptionButtons();
  addStrips();
  chooseSingleOptions();
}

void SelectSizeColor::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_bgscs", _bgscs).add("_layoutRoot", _layoutRoot).add("_close", _close);
  fields.add("_scrollColor", _scrollColor).add("_layoutColor", _layoutColor);
  fields.add("_scrollSize", _scrollSize).add("_layoutSize", _layoutSize);
  fields.add("_qtyStepper", _qtyStepper);
}

// ---- construction ----

void SelectSizeColor::setUpStepper() {
  // The starting quantity is set before the listener is added, so it does not set off a stock
  // check.
  _qtyStepper->setValue(1);
  _qtyStepper->setHeight(STEPPER_HEIGHT);
  _qtyStepper->setWidth(STEPPER_WIDTH);
  _qtyStepper->decrementButton().setText("");
  _qtyStepper->incrementButton().setText("");
  _qtyStepper->addEventListener(lumo::Event::CHANGE, [this](lumo::Event&) { onQuantityChange(); });
}

void SelectSizeColor::addOptionButtons() {
  _layoutColor->removeChildren(true);
  _layoutSize->removeChildren(true);
  const json::array values =
      Game::cleanArray(lumo::json::walk(product_, {"associations", "product_option_values", "product_option_value"}));
  for (const json::value& id : values) {
    if (!lumo::json::truthy(id)) continue;
    const std::string valueId = lumo::json::toText(id);
    if (Catalogue::isColourValue(valueId)) {
      _layoutColor->addChild(colourSwatch(valueId));
    } else {
      _layoutSize->addChild(sizeChip(valueId));
    }
  }
  centreRow(*_scrollColor, *_layoutColor);
  centreRow(*_scrollSize, *_layoutSize);
}

// A row narrower than the stage lies in its middle; a wider one starts at the left
// edge and scrolls.
void SelectSizeColor::centreRow(lumo::ScrollContainer& scroller, lumo::LayoutGroup& row) {
  scroller.setWidth(Game::stageWidth);
  row.validate();
  row.setX(std::max(0.0, (Game::stageWidth - row.width()) / 2));
}

void SelectSizeColor::addStrips() {
  atcStrip_ = std::make_shared<StripButtonATC>(Game::stageWidth, STRIP_HEIGHT);
  json::object record = product_.as_object();
  record["qty"] = 1;
  atcStrip_->object = std::move(record);
  showStripState("PleaseSelectColorSize", "");
  _layoutRoot->addChild(atcStrip_);

  // Adding, the top strip names the product (a tap on it closes the selector, as the
  // close button does); editing a line, it removes the line.
  removeStrip_ = std::make_shared<StripButtonATC>(Game::stageWidth, STRIP_HEIGHT);
  removeStrip_->setText(Catalogue::shownName(product_));
  removeStrip_->setName("del");
  _layoutRoot->addChildAt(removeStrip_, 1);
}

// A product with exactly one colour and one size is ready to add at once, as the second call
// completes the choice. With one colour and several sizes, the strip goes on to ask for the size.
void SelectSizeColor::chooseSingleOptions() {
  const std::vector<std::string> colours = buttonIds(*_layoutColor);
  const std::vector<std::string> sizes = buttonIds(*_layoutSize);
  if (colours.size() == 1) chooseColour(colours.front());
  if (sizes.size() == 1) chooseSize(sizes.front());
}

// ---- editing mode ----

void SelectSizeColor::setup(const boost::json::value& cartLine) {
  editing_ = true;
  setLifetime(Lifetime::DisposedWhenRemoved);
  removeStrip_->setText(Game::l.getLang("RemoveFromCart"));
  editedLine_ = json::object{};
  for (const char* member : {"id_product", "id_product_attribute", "quantity"}) {
    const json::value* v = lumo::json::member(cartLine, member);
    editedLine_.as_object()[member] = v != nullptr ? *v : json::value(nullptr);
  }
  askForStock();
  takeLineQuantity();
  chooseLineOptions();
}

// The stored stock map holds the product whose page was opened last: a line of another
// product is judged only once its own product's stock has come.
void SelectSizeColor::askForStock() {
  stock_ = Stock::Checking;
  Game::reqProdStock(productId_, [self = weakAs<SelectSizeColor>()](bool answered) {
    if (auto selector = self.lock(); selector && !selector->isDisposed()) selector->onStockSettled(answered);
  });
}

void SelectSizeColor::onStockSettled(bool answered) {
  stock_ = answered ? Stock::Known : Stock::Unknown;
  if (!answered) Game::addMessage(kStockCheckFailed);
  if (!colour_.empty() && !size_.empty()) checkAvailability();
}

void SelectSizeColor::takeLineQuantity() {
  const double quantity = lumo::json::toNumber(editedLine_.at("quantity"));
  // A quantity that can't be read as a number leaves the stepper and the record at their starting
  // 1.
  if (std::isnan(quantity)) return;
  // The line's quantity is what an unchanged apply sends back, stock map or not.
  atcStrip_->object.as_object()["qty"] = static_cast<std::int64_t>(quantity);
  _qtyStepper->setValue(quantity);
}

// The combination's first value is the colour when it belongs to the colour group of
// cart lines, otherwise the second is.
void SelectSizeColor::chooseLineOptions() {
  const std::optional<json::value> values =
      Catalogue::combinationIds("pac", idText(&editedLine_.at("id_product_attribute")));
  if (!values || !values->is_array() || values->get_array().size() < 2) return;
  const double first = lumo::json::leadingIntOf(values->get_array()[0]);
  const double second = lumo::json::leadingIntOf(values->get_array()[1]);
  if (std::isnan(first) || std::isnan(second)) return;
  const std::string firstId = lumo::json::numberText(first);
  const std::string secondId = lumo::json::numberText(second);
  const json::value* firstValue = Catalogue::optionValue(firstId);
  const json::value colourGroup = kColourGroupOfCartLines;
  const bool firstIsColour = firstValue != nullptr &&
                             lumo::json::looseEquals(lumo::json::member(*firstValue, "id_attribute_group"), &colourGroup);
  chooseColour(firstIsColour ? firstId : secondId);
  chooseSize(firstIsColour ? secondId : firstId);
}

// ---- choosing ----

void SelectSizeColor::chooseColour(const std::string& valueId) {
  atcStrip_->atcCol->removeChildren(true);
  auto swatch = colourSwatch(valueId);
  swatch->setTouchable(false);
  atcStrip_->atcCol->addChild(swatch);
  colour_ = valueId;
  for (const auto& child : _layoutColor->children())
    if (auto row = std::dynamic_pointer_cast<ColourSwatch>(child)) row->setMarked(ButtonName(row->name()).id() == valueId);
  if (!size_.empty()) {
    completeChoice();
  } else {
    showStripState("PleaseSelectSize", "");
  }
}

void SelectSizeColor::chooseSize(const std::string& valueId) {
  atcStrip_->atcSize->removeChildren(true);
  auto chip = sizeChip(valueId);
  chip->setTouchable(false);
  chip->setX(Game::stageWidth - SWATCH_SIZE);
  atcStrip_->atcSize->addChild(chip);
  size_ = valueId;
  for (const auto& child : _layoutSize->children())
    if (auto row = std::dynamic_pointer_cast<StripButton>(child)) row->setSelected(ButtonName(row->name()).id() == valueId);
  if (!colour_.empty()) {
    completeChoice();
  } else {
    showStripState("PleaseSelectColor", "");
  }
}

void SelectSizeColor::completeChoice() {
  showStripState("AddToCart", "atcwithCS");
  atcStrip_->object.as_object()["ipa"] = Catalogue::combinationFor(product_, size_, colour_);
  checkAvailability();
}

void SelectSizeColor::onQuantityChange() {
  // While a choice is missing, the strip's request for it must stay, and the check would replace
  // it with "AddToCart".
  if (!colour_.empty() && !size_.empty()) checkAvailability();
}

// The strip carries the stepper's quantity whatever it then says; it acts only for a
// quantity of at least 1 that the stock, less the pieces already in the cart, allows.
void SelectSizeColor::checkAvailability() {
  const double quantity = _qtyStepper->value();
  json::object& record = atcStrip_->object.as_object();
  record["qty"] = static_cast<std::int64_t>(quantity);
  if (stock_ == Stock::Checking) return showStripState(kCheckingStock, "");
  if (stock_ == Stock::Unknown) return showStripState(kStockUnknown, "");
  if (!(quantity >= 1)) return showStripState(kChooseQuantity, "");
  const std::string combination = idText(record.if_contains("ipa"));
  const json::value* stock = lumo::json::member(Game::settings, "stock");
  showStripState("AddToCart", "atcwithCS");
  if (stock == nullptr || !stock->is_object()) return;
  const json::value* entry = stock->get_object().if_contains(productId_ + "_" + combination);
  const double available = entry != nullptr ? lumo::json::toNumber(*entry) : 0;
  const double inCart = Game::piecesInCart(productId_, combination, editing_ ? &editedLine_ : nullptr);
  // A missing, zero, negative or unreadable entry: none to be had.
  if (!(available > 0)) {
    showStripState("NoAvaliableProduct", "nap");
  } else if (available < quantity + inCart) {
    showStripState(limitedStockKey(available), "nap");
  }
}

void SelectSizeColor::showStripState(std::string_view textKey, const std::string& name) {
  atcStrip_->setText(Game::l.getLang(std::string(textKey)));
  atcStrip_->setName(name);
}

// ---- presses ----

void SelectSizeColor::onButton(const ButtonName& button, lumo::Event& event) {
  event.stopPropagation();
  bool goesOff = false;
  if (button.kind() == "selcol") {
    chooseColour(button.id());
  } else if (button.kind() == "selsize") {
    chooseSize(button.id());
  } else if (button.kind() == "atcwithCS") {
    goesOff = addOrApply();
  } else if (button.kind() == "del") {
    goesOff = removeLine();
  } else if (button.kind() == "closeSelCS") {
    goesOff = true;
  }
  Game::refreshScreen("mycart");
  // Last: in editing mode this disposes the selector.
  if (goesOff) takeOff();
}

// The pointer leads into the given array, so it holds only until lines are added or erased.
// Returns nullptr when no line still has all three opening values.
json::value* SelectSizeColor::findEditedLine(json::array& lines) const {
  for (json::value& line : lines) {
    bool same = true;
    for (const char* member : {"id_product", "id_product_attribute", "quantity"})
      same = same && lumo::json::looseEquals(lumo::json::member(line, member), &editedLine_.at(member));
    if (same) return &line;
  }
  return nullptr;
}

bool SelectSizeColor::addOrApply() {
  json::object& record = atcStrip_->object.as_object();
  if (!editing_) {
    Game::reqAddToCart(&record);
    return true;
  }
  if (json::array* lines = Game::getCartItems()) {
    if (json::value* line = findEditedLine(*lines)) applyTo(*lines, *line, record);
  }
  Game::reqAddToCart();
  return true;
}

// The edited line takes the new combination and quantity; when another line already
// holds that combination, the pieces join that line instead of making a twin of it.
void SelectSizeColor::applyTo(json::array& lines, json::value& line, const json::object& record) const {
  const json::value& combination = record.at("ipa");
  if (Game::joinRowOf(lines, editedLine_.at("id_product"), combination, record.at("qty"), &line)) {
    removeFrom(lines, line);
    return;
  }
  line.as_object()["id_product_attribute"] = combination;
  line.as_object()["quantity"] = record.at("qty");
}

// A cart's only line goes with its line entry (the cart becomes empty).
void SelectSizeColor::removeFrom(json::array& lines, json::value& line) {
  if (lines.size() == 1) {
    lumo::json::walkMutable(Game::editedSetting("currCart"), {"associations", "cart_rows"})->as_object().erase("cart_row");
  } else {
    lines.erase(lines.begin() + (&line - lines.data()));
  }
}

bool SelectSizeColor::removeLine() {
  if (!editing_) return true;
  if (json::array* lines = Game::getCartItems()) {
    if (json::value* line = findEditedLine(*lines)) removeFrom(*lines, *line);
  }
  Game::reqAddToCart();
  return false;
}

void SelectSizeColor::takeOff() {
  if (editing_) {
    Game::removeOverlay();
  } else {
    removeFromParent();
  }
}
