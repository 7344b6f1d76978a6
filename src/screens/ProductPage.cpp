#include "src/screens/ProductPage.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/DropShadowFilter.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/json/Json.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"
#include "src/overwrites/TryLocalImageLoader.hpp"
#include "src/screens/ColourSwatch.hpp"
#include "src/screens/FavouriteHeart.hpp"
#include "src/screens/SelectSizeColor.hpp"
#include "src/screens/StripButton.hpp"
#include "src/screens/TouchSheetIgnit.hpp"
#include "src/screens/TouchSheetLumo.hpp"
#include "src/utils/ButtonName.hpp"

#include <algorithm>
#include <cmath>

namespace json = boost::json;

namespace {

constexpr double kSwatchShadowAlpha = 0.2;

// A list of ids as the catalogue keeps them: a list, or one id standing alone.
std::vector<std::string> idsOf(const json::value* listOrId) {
  std::vector<std::string> ids;
  if (listOrId == nullptr || listOrId->is_null()) return ids;
  if (const json::array* list = listOrId->if_array()) {
    for (const json::value& id : *list) ids.push_back(lumo::json::toText(id));
  } else {
    ids.push_back(lumo::json::toText(*listOrId));
  }
  return ids;
}

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
  std::string replaced;
  std::size_t start = 0;
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    replaced.append(text, start, at - start).append(to);
    start = at + from.size();
  }
  return replaced.append(text, start, std::string::npos);
}

std::string withoutFirst(const std::string& text, const std::string& tag) {
  const auto at = text.find(tag);
  return at == std::string::npos ? text : text.substr(0, at) + text.substr(at + tag.size());
}

// The shop's paragraphs as line breaks; other markup is shown as it comes.
std::string descriptionText(const std::string& text) {
  return withoutFirst(withoutFirst(replaceAll(text, "</p><p>", "\n"), "<p>"), "</p>");
}

double roundHalfUp(double value) { return std::floor(value + 0.5); }

std::shared_ptr<lumo::Label> saleText(const std::string& text) {
  auto label = std::make_shared<lumo::Label>();
  label->setStyleName("whitenormsmall");
  label->setText(text);
  return label;
}

}  // namespace

ProductPage::ProductPage(std::string productId) : productId_(std::move(productId)) {
  if (const json::value* product = Catalogue::product(productId_)) product_ = *product;
  buildLayout();
  const double netPrice = lumo::json::toNumber(lumo::json::member(product_, "my_price"));
  const double basePrice = lumo::json::toNumber(lumo::json::member(product_, "price"));
  // The texts first: a picture still in the loaded-picture registry arrives at once,
  // and its offset in the column must count the description above it.
  showTexts();
  startPictureLoaders();
  showSaleBand(basePrice, netPrice);
  collectCombinations();
  addToCartStripFor(netPrice);
  Game::reqProdStock(productId_);
  addColourSwatches();
}

ProductPage::~ProductPage() = default;

void ProductPage::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_pname", _pname).add("_scrollContainer", _scrollContainer).add("_description", _description);
  fields.add("_layoutColor", _layoutColor).add("_sale_lg", _sale_lg).add("_addToCartC", _addToCartC);
  fields.add("_colors", _colors).add("_tsContainer", _tsContainer).add("_closebutton", _closebutton);
}

// The document reaches 5 units left of the stage (the column is 330 wide about the
// stage's middle, so that its 320-wide content lines up with the stage), which the trim
// of leading space turns into a shift of everything 5 units right. The document places
// the name row at x 0: moving the root back by the row's trimmed x puts the name, the
// column, the band and the strip where the document means them on the stage. On a wider
// stage the document is centred; the sale band, the strip below it and the zoom view
// still span the stage.
void ProductPage::buildLayout() {
  addStageBackground();
  auto root = addLayout("productpage", true);
  if (lumo::DisplayObject* nameRow = _pname->parent()) root->setX(root->x() - nameRow->x() + Game::documentLeft());
  alignWithStage(*_addToCartC);
  alignWithStage(*_tsContainer);
  alignWithStage(*_sale_lg);
  _sale_lg->setWidth(Game::stageWidth);
  // The swatches stand wholly on the stage, along its right edge beside the pictures.
  const lumo::Point rightEdge{Game::stageWidth - SWATCH_SIZE - SWATCH_MARGIN, 0};
  if (lumo::DisplayObject* column = _layoutColor->parent()) _layoutColor->setX(column->globalToLocal(rightEdge).x);
  _scrollContainer->setHorizontalScrollPolicy(lumo::ScrollPolicy::Off);
  _scrollContainer->setHeight(Game::stageHeight - STRIP_HEIGHT - _scrollContainer->y());
  _sale_lg->setY(Game::stageHeight - STRIP_HEIGHT - SALE_BAND_HEIGHT);
  _closebutton->setName("exit");
  // Under the zoom view, like everything but the close button.
  heart_ = std::make_shared<FavouriteHeart>(productId_, HEART_SIZE);
  heart_->setPosition((_pname->parent() ? _pname->parent()->x() : 0) + HEART_X, HEART_Y);
  lumo::Sprite* layers = _tsContainer->parent();
  layers->addChildAt(heart_, layers->getChildIndex(_tsContainer.get()));
  _pname->setStyleName("blackboldnorm");
  _description->setStyleName("blackboldnorm");
  // As wide as the pictures below it, so that the swatches beside them never cover it.
  _description->setWidth(PICTURE_WIDTH);
}

// One empty slot per picture at the end of the column, in picture order; each picture
// takes its own slot when it arrives.
void ProductPage::startPictureLoaders() {
  const json::value* images = lumo::json::walk(product_, {"associations", "images"});
  const std::vector<std::string> pictureIds = idsOf(images);
  for (std::size_t index = 0; index < pictureIds.size(); ++index) {
    slots_.push_back(_scrollContainer->addChild(std::make_shared<lumo::Sprite>()));
    auto loader = loaders_.emplace_back(std::make_shared<TryLocalImageLoader>());
    loader->maintainAspectRatio(true);
    loader->index = static_cast<int>(index);
    loader->setName(pictureIds[index]);
    loader->addEventListener(TryLocalImageLoader::LOADEDLOCAL, [this](lumo::Event& event) {
      if (auto arrived = event.targetAs<TryLocalImageLoader>()) onPictureArrived(arrived->sharedAs<TryLocalImageLoader>());
    });
    loader->prestaOLDProdPicBig(pictureIds[index]);
  }
}

void ProductPage::showTexts() {
  _pname->setText(Catalogue::shownName(product_));
  _description->setText(descriptionText(Game::shownText(lumo::json::member(product_, "description"))));
}

void ProductPage::showSaleBand(double basePrice, double netPrice) {
  const bool onSale = Catalogue::isOnSale(product_);
  _sale_lg->setVisible(onSale);
  if (!onSale) return;
  oldPrice_ = saleText(Game::l.getLang("OldPrice:") + lumo::json::numberText(Game::addTax(basePrice)) + "Ft ");
  discount_ = saleText(" -" + lumo::json::numberText(roundHalfUp(100 - netPrice / basePrice * 100)) + "% ");
  _sale_lg->addChildAt(discount_, 0);
  _sale_lg->addChildAt(oldPrice_, 0);
}

void ProductPage::collectCombinations() {
  const json::value* list = lumo::json::walk(product_, {"associations", "combinations", "combination"});
  for (const json::value& id : Game::cleanArray(list)) {
    if (id.is_null()) continue;
    Combination combination{lumo::json::toText(id), {}, {}};
    const std::optional<json::value> pictureIds = Catalogue::combinationIds("pai", combination.id);
    const std::optional<json::value> optionValueIds = Catalogue::combinationIds("pac", combination.id);
    combination.pictureIds = idsOf(pictureIds ? &*pictureIds : nullptr);
    combination.optionValueIds = idsOf(optionValueIds ? &*optionValueIds : nullptr);
    combinations_.push_back(std::move(combination));
  }
}

void ProductPage::addToCartStripFor(double netPrice) {
  strip_ = std::make_shared<StripButton>(Game::stageWidth, STRIP_HEIGHT);
  strip_->object = product_;
  const bool customer = Catalogue::signedIn();
  strip_->setText(Game::l.getLang(customer ? "AddToCart" : "PleaseLogIn") + " " +
                  lumo::json::numberText(Game::addTax(netPrice)) + " Ft");
  strip_->setName(customer ? "atc" : "pli");
  strip_->setY(Game::stageHeight - STRIP_HEIGHT);
  _addToCartC->addChild(strip_);
}

void ProductPage::addColourSwatches() {
  const json::value* values =
      lumo::json::walk(product_, {"associations", "product_option_values", "product_option_value"});
  for (const json::value& id : Game::cleanArray(values)) {
    if (id.is_null()) continue;
    const std::string valueId = lumo::json::toText(id);
    if (!Catalogue::isColourValue(valueId)) continue;
    const json::value* value = Catalogue::optionValue(valueId);
    addColourSwatch(valueId, lumo::json::toText(lumo::json::member(*value, "color")));
  }
}

void ProductPage::addColourSwatch(const std::string& valueId, const std::string& colour) {
  auto swatch = std::make_shared<ColourSwatch>(colour, SWATCH_SIZE);
  swatch->setFilter(std::make_shared<lumo::DropShadowFilter>(0, 0.785, 0x000000, kSwatchShadowAlpha));
  swatch->setName("selcol#" + valueId);
  _layoutColor->addChild(swatch);
}

// ---- pictures ----

void ProductPage::onPictureArrived(const std::shared_ptr<TryLocalImageLoader>& loader) {
  const auto index = static_cast<std::size_t>(loader->index);
  if (index >= slots_.size()) return;
  loader->setWidth(PICTURE_WIDTH);
  auto holder = std::make_shared<lumo::Sprite>();
  holder->setName(loader->name());
  holder->addChild(std::make_shared<TouchSheetIgnit>(
      loader, [this](const std::shared_ptr<lumo::DisplayObject>& picture, TouchSheetIgnit& wrapper,
                     lumo::TouchEvent& event) { showTouchSheet(picture, wrapper, event); }));
  const int at = _scrollContainer->getChildIndex(slots_[index].get());
  if (at >= 0) {
    _scrollContainer->removeChild(slots_[index].get(), true);
    _scrollContainer->addChildAt(holder, at);
  } else {
    _scrollContainer->addChild(holder);
  }
  slots_[index] = holder;
  _scrollContainer->readjustLayout();
  recordPictureOffsets();
}

void ProductPage::recordPictureOffsets() {
  pictureOffsets_.clear();
  for (std::size_t index = 0; index < slots_.size(); ++index)
    if (!slots_[index]->name().empty()) pictureOffsets_[slots_[index]->name()] = slots_[index]->y();
}

// The first combination in the product's order that has the colour shows its first
// picture at the top of the column.
void ProductPage::scrollToColour(const std::string& valueId) {
  for (const Combination& combination : combinations_) {
    const auto& values = combination.optionValueIds;
    if (std::find(values.begin(), values.end(), valueId) == values.end()) continue;
    if (combination.pictureIds.empty()) return;
    auto offset = pictureOffsets_.find(combination.pictureIds.front());
    if (offset != pictureOffsets_.end())
      _scrollContainer->scrollToPosition(0, offset->second, SCROLL_TO_COLOUR_SECONDS);
    return;
  }
}

// ---- zoom view ----

void ProductPage::showTouchSheet(const std::shared_ptr<lumo::DisplayObject>& picture, TouchSheetIgnit& wrapper,
                                 lumo::TouchEvent& event) {
  zoomPicture_ = picture;
  zoomWrapper_ = wrapper.weakAs<TouchSheetIgnit>();
  _tsContainer->addChild(std::make_shared<lumo::Quad>(Game::stageWidth, Game::stageHeight, 0xFFFFFF));
  auto sheet = std::make_shared<TouchSheetLumo>(picture, ZOOM_MAX_SCALE, ZOOM_MIN_SCALE, true, [this] { resetTouch(); });
  _tsContainer->addChild(sheet);
  sheet->inject(event);
}

void ProductPage::resetTouch() {
  auto picture = std::move(zoomPicture_);
  zoomPicture_.reset();
  if (auto wrapper = zoomWrapper_.lock(); wrapper && picture) wrapper->resetTouch(picture);
  zoomWrapper_.reset();
  _tsContainer->removeChildren(true);
}

// ---- buttons ----

void ProductPage::showColorAndSize() {
  if (!selector_) selector_ = std::make_shared<SelectSizeColor>(productId_);
  addChild(selector_);
}

void ProductPage::onButton(const ButtonName& button, lumo::Event& event) {
  if (button.kind() == "selcol") {
    scrollToColour(button.id());
  } else if (button.kind() == "atc") {
    showColorAndSize();
  } else if (button.kind() == "pli") {
    Game::removeOverlay();
    Game::goMyAccountPage();
  } else if (button.kind() == "exit") {
    if (zoomOpen())
      resetTouch();
    else
      Game::removeOverlay();
  } else {
    return;
  }
  event.stopPropagation();
}

bool ProductPage::closeTopPart() {
  if (zoomOpen()) {
    resetTouch();
    return true;
  }
  if (selector_ && selector_->parent() == this) {
    removeChild(selector_.get());
    return true;
  }
  return false;
}

void ProductPage::onLeavingStage() {
  // A selector on show goes with the page's children; one kept off the page goes here.
  if (selector_ && selector_->parent() != this) selector_->dispose();
  selector_.reset();
  for (const auto& loader : loaders_)
    if (loader->parent() == nullptr) loader->dispose();
  loaders_.clear();
  TryLocalImageLoader::deleteProductPictures();
}
