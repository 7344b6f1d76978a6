#include "src/screens/CartLine.hpp"

#include "platform/controls/Label.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "platform/json/Json.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"
#include "src/overwrites/TryLocalImageLoader.hpp"
#include "src/screens/SelectSizeColor.hpp"

namespace {

namespace json = boost::json;

// The list stored under a combination id in "pai" or "pac"; empty when there is none.
json::array combinationList(const char* map, const std::string& attributeId) {
  std::optional<json::value> list = Catalogue::combinationIds(map, attributeId);
  return list && list->is_array() ? std::move(list->get_array()) : json::array();
}

}  // namespace

CartLine::CartLine(boost::json::value row)
    : row_(std::move(row)),
      productId_(lumo::json::textOrEmpty(row_, "id_product")),
      attributeId_(lumo::json::textOrEmpty(row_, "id_product_attribute")) {
  spanStage(*addChild(Game::buildLayout("cartline", true, this)));
  const json::value* product = Catalogue::product(productId_);
  showProduct(product);
  showOptions();
  showThumbnail(product);

  _delprod->setVisible(false);
  // Only the background button takes touches, so a touch anywhere on the line reaches it.
  for (lumo::DisplayObject* passive : std::initializer_list<lumo::DisplayObject*>{
           _pname.get(), _qty.get(), _price.get(), _pov.get(), _thumb.get()}) {
    passive->setTouchable(false);
  }
  _bgbutton->addEventListener(lumo::Event::TRIGGERED, [this](lumo::Event& event) {
    event.stopPropagation();
    openSelector();
  });
}

// The line's document is centred on the stage; its background button, which takes the
// line's touches, spans the stage.
void CartLine::spanStage(lumo::DisplayObject& document) {
  document.setX(Game::documentLeft());
  _bgbutton->setX(_bgbutton->x() - Game::documentLeft());
  _bgbutton->setWidth(Game::stageWidth);
}

void CartLine::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_bgbutton", _bgbutton).add("_thumb", _thumb).add("_delprod", _delprod);
  fields.add("_pname", _pname).add("_qty", _qty).add("_price", _price).add("_pov", _pov);
}

void CartLine::showProduct(const boost::json::value* product) {
  _qty->setText(lumo::json::textOrEmpty(row_, "quantity"));
  if (product == nullptr) {
    // Without its record the product has no name and no price; the line stays so that
    // the row can be taken out of the cart.
    _pname->setText(Game::l.getLang(kMissingProduct));
    _price->setText("");
    return;
  }
  _pname->setText(Catalogue::shownName(*product));
  if (!Game::isOrderableRow(row_)) {
    // A quantity below 1 or a price that is no number: nothing to count or order.
    _price->setText(Game::l.getLang(kNotOrderable));
    return;
  }
  const double net = Game::calcPrice(productId_);
  netTotal_ = net * lumo::json::toNumber(lumo::json::member(row_, "quantity"));
  _price->setText(Game::priceText(Game::addTax(net)));
}

void CartLine::showOptions() { _pov->setText(optionNames(attributeId_)); }

std::string CartLine::optionNames(const std::string& attributeId) {
  std::string names;
  for (const json::value& valueId : combinationList("pac", attributeId)) {
    const json::value* value = Catalogue::optionValue(lumo::json::toText(valueId));
    if (!names.empty()) names += ", ";
    if (value != nullptr) names += Catalogue::shownName(*value);
  }
  return names;
}

void CartLine::showThumbnail(const boost::json::value* product) {
  std::string imageId;
  const json::array images = combinationList("pai", attributeId_);
  if (!images.empty()) {
    imageId = lumo::json::toText(images.front());
  } else if (product != nullptr && lumo::json::member(*product, "idi") != nullptr) {
    imageId = lumo::json::textOrEmpty(*product, "idi");
  }
  if (imageId.empty()) return;
  pictureId_ = productId_ + "-" + imageId;
  auto loader = std::make_shared<TryLocalImageLoader>();
  loader->setWidth(THUMB_WIDTH);
  loader->maintainAspectRatio(true);
  _thumb->addChild(loader);
  loader->prestaOLDProdPicThumb(pictureId_);
}

// The selector changes or removes this very row of the cart.
void CartLine::openSelector() {
  auto selector = std::make_shared<SelectSizeColor>(productId_);
  Game::addOverlayFullPage(selector);
  selector->setup(row_);
}
