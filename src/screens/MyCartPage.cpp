#include "src/screens/MyCartPage.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Event.hpp"
#include "platform/json/Json.hpp"
#include "src/Game.hpp"
#include "src/screens/AddressEdit.hpp"
#include "src/screens/CartLine.hpp"
#include "src/screens/StripButton.hpp"
#include "src/utils/ButtonName.hpp"

#include <algorithm>
#include <optional>

namespace {

namespace json = boost::json;

constexpr const char* kDeliveryAddress = "selDelivAddr";
constexpr const char* kInvoiceAddress = "selInvAddr";
constexpr const char* kCarrier = "selDeliv";
constexpr const char* kPayment = "selPayment";

// The current choice under a selection key; "" for nothing chosen.
std::string selection(const std::string& key) { return lumo::json::textOrEmpty(Game::settings, key); }

// A list member of the settings record, a single record counting as a list of one.
json::array listAt(std::initializer_list<std::string_view> path) {
  return lumo::json::listOf(lumo::json::walk(Game::settings, path));
}

}  // namespace

MyCartPage::MyCartPage(std::function<double()> contentHeight)
    : PageTB(Lifetime::DisposedWhenRemoved, '&'), contentHeight_(std::move(contentHeight)) {
  addBackground(Game::stageWidth, pageHeight());
  addLayout("cart", true);
  // The headings are the labels' groups; refresh puts them back in this order.
  auto headingOf = [this](const std::shared_ptr<lumo::Label>& label) {
    for (const auto& part : _cartitems->children())
      if (part.get() == label->parent()) return part;
    return std::shared_ptr<lumo::DisplayObject>(label);
  };
  sections_ = {
      _cartlist,
      headingOf(_delAddrLabel), _deladdresses,
      headingOf(_invAddrLabel), _invaddresses,
      headingOf(_delivLabel),   _seldev,
      headingOf(_payLabel),     _selpay,
  };
  rows_ = {
      {_invaddresses, "selinvAddr", kInvoiceAddress, ADDRESS_WIDTH, ADDRESS_HEIGHT, "newinvAddr"},
      {_deladdresses, "seldelAddr", kDeliveryAddress, ADDRESS_WIDTH, ADDRESS_HEIGHT, "newdelAddr"},
      {_selpay, "selpay", kPayment, CHOICE_WIDTH, CHOICE_HEIGHT, ""},
      {_seldev, "seldev", kCarrier, CHOICE_WIDTH, CHOICE_HEIGHT, ""},
  };
  totals_ = std::make_shared<lumo::Label>();
  totals_->setStyleName("blacknormsmall");
  totals_->setTextAlign(lumo::HorizontalAlign::Right);
  totals_->setPadding(Game::GAP);
  totals_->setTouchable(false);
  sections_.insert(sections_.begin() + 1, totals_);
  spanStage();
  if (!Game::settingsHas({"countries"})) Game::reqConstantsAndVariables();
}

void MyCartPage::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_cartitems", _cartitems).add("_cartlist", _cartlist);
  fields.add("_deladdresses", _deladdresses).add("_invaddresses", _invaddresses);
  fields.add("_seldev", _seldev).add("_selpay", _selpay);
  fields.add("_delAddrLabel", _delAddrLabel).add("_invAddrLabel", _invAddrLabel);
  fields.add("_delivLabel", _delivLabel).add("_payLabel", _payLabel);
}

// The choice strips are measured on the stage, so the list, its headings and its rows
// are as wide as the stage too; the cart lines centre their documents on it.
void MyCartPage::spanStage() {
  _cartitems->setWidth(Game::stageWidth);
  for (const auto& section : sections_)
    if (section != _cartlist) section->setWidth(Game::stageWidth);
}


// ---- refresh ----

void MyCartPage::refresh() {
  emptyPage();
  if (!Game::settingsHas({"currCart", "associations", "cart_rows", "cart_row"})) {
    Game::addMessage("Your cart is empty.", "categorylist");
    return;
  }
  const bool anyLine = showLines();
  if (!placeOrder_) placeOrder_ = std::make_shared<StripButton>(Game::stageWidth, PLACE_ORDER_HEIGHT);
  placeOrder_->setY(pageHeight() - PLACE_ORDER_HEIGHT);
  if (anyLine) {
    for (const auto& section : sections_) _cartitems->addChild(section);
    addChild(placeOrder_);
  }
  showChoiceRows();
  setPlaceOrderText();
  fitListAboveStrip();
  writeChoices();
  Game::removeMessage();
}

// The list reaches down to the strip, so that its last section (the payment methods)
// can be scrolled into view above it on every screen.
void MyCartPage::fitListAboveStrip() { _cartitems->setHeight(placeOrder_->y() - _cartitems->y()); }

void MyCartPage::emptyPage() {
  _cartitems->removeChildren();
  _cartlist->removeChildren(true);
  for (const ChoiceRow& row : rows_) row.scroller->removeChildren(true);
  netTotal_ = 0;
  if (placeOrder_) placeOrder_->removeFromParent();
}

// A line for every product row; false when there is none.
bool MyCartPage::showLines() {
  const json::array* rows = Game::getCartItems();
  if (rows == nullptr) return false;
  for (const json::value& row : *rows) {
    if (Game::isPlaceholderRow(row)) continue;
    auto line = _cartlist->addChild(std::make_shared<CartLine>(row));
    netTotal_ += line->netTotal();
  }
  return _cartlist->numChildren() > 0;
}

void MyCartPage::showChoiceRows() {
  for (const ChoiceRow& row : rows_) {
    const std::vector<Choice> choices = choicesFor(row.key);
    if (!row.newAddress.empty()) forgetVanishedChoice(row, choices);
    addChoiceStrips(row, choices);
    if (!row.newAddress.empty()) addNewAddressStrip(row);
  }
}

// The addresses, the payment methods or the carriers, as strips of a row offer them.
std::vector<MyCartPage::Choice> MyCartPage::choicesFor(const std::string& key) {
  using lumo::json::textOrEmpty;
  std::vector<Choice> choices;
  if (key == kInvoiceAddress || key == kDeliveryAddress) {
    for (const json::value& address : listAt({"address"}))
      if (address.is_object()) choices.push_back({textOrEmpty(address, "id"), Game::addressText(&address), address});
  } else if (key == kPayment) {
    for (const Game::PaymentMethod& method : Game::paymentMethods()) choices.push_back({method.module, Game::l.getLang(method.label), {}});
  } else {
    for (const json::value& carrier : listAt({"carriers", "carrier"}))
      if (carrier.is_object()) choices.push_back({textOrEmpty(carrier, "id"), textOrEmpty(carrier, "name"), carrier});
  }
  return choices;
}

// An address chosen earlier that the list no longer holds is no choice: the first
// address takes its place, or, with none, the strip asks for one.
void MyCartPage::forgetVanishedChoice(const ChoiceRow& row, const std::vector<Choice>& choices) {
  const std::string chosen = selection(row.key);
  if (chosen.empty() || std::ranges::any_of(choices, [&](const Choice& c) { return c.id == chosen; })) return;
  choose(row, "");
}

// The first choice becomes the default when nothing is chosen yet. A strip's caption
// style follows its selected state.
void MyCartPage::addChoiceStrips(const ChoiceRow& row, const std::vector<Choice>& choices) {
  for (const Choice& choice : choices) {
    auto strip = std::make_shared<StripButton>(row.width * Game::stageWidth, row.height, false, "graynormsmall");
    strip->setText(choice.text);
    strip->object = choice.record;
    strip->setName(row.kind + "&" + choice.id);
    if (selection(row.key).empty()) choose(row, choice.id);
    strip->setSelected(selection(row.key) == choice.id);
    row.scroller->addChild(strip);
  }
}

void MyCartPage::addNewAddressStrip(const ChoiceRow& row) {
  auto strip = std::make_shared<StripButton>(NEW_ADDRESS_WIDTH * Game::stageWidth, row.height, true);
  strip->setText(Game::l.getLang("newaddress"));
  strip->setName(row.newAddress);
  row.scroller->addChild(strip);
}

void MyCartPage::remark(const ChoiceRow& row) {
  const std::string chosen = selection(row.key);
  for (const auto& child : row.scroller->children()) {
    auto strip = std::dynamic_pointer_cast<StripButton>(child);
    if (!strip) continue;
    const ButtonName name(strip->name(), '&');
    strip->setSelected(name.kind() == row.kind && name.id() == chosen);
  }
}

// The first choice still missing names the strip; with all four it offers the order
// at the sum to pay, products and delivery (the caption alone while the chosen
// carrier has no delivery price: the order is not sent then, and says why).
MyCartPage::PlaceOrderText MyCartPage::placeOrderText(double netTotal) {
  static const std::pair<const char*, const char*> missing[] = {
      {kCarrier, "plsSelDel"},
      {kInvoiceAddress, "plsSelInvAddr"},
      {kDeliveryAddress, "plsSelDelAddr"},
      {kPayment, "plsSelPayment"},
  };
  for (const auto& [key, prompt] : missing)
    if (selection(key).empty()) return {Game::l.getLang(prompt), prompt};
  const std::optional<double> delivery = Game::deliveryPrice();
  if (!delivery) return {Game::l.getLang("PlaceOrder"), "PlaceOrder"};
  return {Game::l.getLang("PlaceOrder") + " " + Game::priceText(Game::addTax(netTotal) + *delivery), "PlaceOrder"};
}

// The products' gross total, and with a carrier's delivery price that price and the
// sum to pay, one a line.
std::string MyCartPage::totalsText(double netTotal) {
  const double products = Game::addTax(netTotal);
  std::string text = Game::l.getLang("ProductsTotal") + " " + Game::priceText(products);
  if (selection(kCarrier).empty()) return text;
  const std::optional<double> delivery = Game::deliveryPrice();
  if (!delivery) return text;
  text += "\n" + Game::l.getLang("DeliveryPrice") + " " + Game::priceText(*delivery);
  text += "\n" + Game::l.getLang("SumToPay") + " " + Game::priceText(products + *delivery);
  return text;
}

void MyCartPage::setPlaceOrderText() {
  PlaceOrderText shown = placeOrderText(netTotal_);
  placeOrder_->setText(shown.text);
  placeOrder_->setName(shown.name);
  totals_->setText(totalsText(netTotal_));
}

void MyCartPage::writeChoices() {
  json::object choices;
  for (const char* key : {kDeliveryAddress, kInvoiceAddress, kCarrier, kPayment}) choices[key] = selection(key);
  Game::aa_readwriteSOL(std::move(choices));
}

void MyCartPage::choose(const ChoiceRow& row, const std::string& id) {
  Game::editedSetting(row.key) = id;
}

// ---- buttons ----

const MyCartPage::ChoiceRow* MyCartPage::rowOfKind(const std::string& kind) const {
  for (const ChoiceRow& row : rows_)
    if (row.kind == kind) return &row;
  return nullptr;
}

void MyCartPage::onButton(const ButtonName& button, lumo::Event& event) {
  const std::string& kind = button.kind();
  if (kind == "PlaceOrder") {
    event.stopPropagation();
    Game::reqPlaceOrder(netTotal_);
  } else if (kind == "plsSelDel" || kind == "plsSelInvAddr" || kind == "plsSelDelAddr" || kind == "plsSelPayment") {
    event.stopPropagation();
  } else if (kind == "newinvAddr" || kind == "newdelAddr") {
    event.stopPropagation();
    AddressEdit::open(nullptr);
  } else if (const ChoiceRow* row = rowOfKind(kind)) {
    event.stopPropagation();
    if (!row->newAddress.empty()) {
      onAddressStrip(*row, button.id(), event.targetAs<StripButton>());
      return;
    }
    choose(*row, button.id());
    remark(*row);
    setPlaceOrderText();
  }
}

// The address already chosen opens its page; another one only takes the mark.
void MyCartPage::onAddressStrip(const ChoiceRow& row, const std::string& id, const StripButton* strip) {
  if (selection(row.key) == id) {
    if (strip != nullptr) AddressEdit::open(&strip->object);
    return;
  }
  choose(row, id);
  remark(row);
  setPlaceOrderText();
}
