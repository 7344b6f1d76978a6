#include "src/screens/ProductThumbnailRenderer.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/json/Json.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"
#include "src/screens/FavouriteHeart.hpp"
#include "src/screens/TryLocalImageLoaderF.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const char* layoutNameOf(int type) {
  switch (type) {
    case 1: return "prod_thumb1";
    case 2: return "prod_thumb2";
    case 4: return "prod_thumb";
  }
  throw std::invalid_argument("no thumbnail layout for " + std::to_string(type) + " per row");
}

double distance(lumo::Point a, lumo::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Room between a four-per-row picture and the name under it.
constexpr double kTextGap = 3;
constexpr std::uint32_t kUnavailableSlotColour = 0xEEEEEE;

}  // namespace

ProductThumbnailRenderer::Size ProductThumbnailRenderer::sizeOf(int type) {
  switch (type) {
    case 1: return {500, 300};
    case 2: return {219, 150};
    case 4: return {125, 72};
  }
  throw std::invalid_argument("a product list has 1, 2 or 4 products per row, not " + std::to_string(type));
}

ProductThumbnailRenderer::ProductThumbnailRenderer(std::string productId, boost::json::value product, int type,
                                                   int itemHeight, int itemWidth, bool available)
    : product_(std::move(product)),
      id_(std::move(productId)),
      type_(type),
      itemHeight_(itemHeight),
      itemWidth_(itemWidth),
      available_(available) {
  addEventListener(lumo::Event::ADDED, [this](lumo::Event&) {
    if (!built_) build();
  });
  addEventListener(lumo::Event::ADDED_TO_STAGE, [this](lumo::Event&) {
    if (pendingFadeSeconds_) startFade();
  });
  addEventListener(lumo::TouchEvent::TOUCH, [this](lumo::Event& e) { onTouch(static_cast<lumo::TouchEvent&>(e)); });
}

ProductThumbnailRenderer::~ProductThumbnailRenderer() = default;

void ProductThumbnailRenderer::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_imageCont", _imageCont).add("_pCont", _pCont).add("_name", _name).add("_price", _price);
  fields.add("_sale", _sale).add("_sale_sp", _sale_sp).add("_sale_lg", _sale_lg);
}

void ProductThumbnailRenderer::build() {
  built_ = true;
  addChild(Game::buildLayout(layoutNameOf(type_), true, this));
  addPlaceholderLogo();
  _price->setTouchable(false);
  if (available_) {
    startPictureLoader();
    showSaleMark();
    showTexts();
  } else {
    showUnavailable();
  }
  addHeart();
}

// A light-grey square (the shape of the shop's pictures) behind the logo stands in the
// picture's place, with the notice under it.
void ProductThumbnailRenderer::showUnavailable() {
  showSaleMark();
  if (auto slot = std::dynamic_pointer_cast<lumo::Quad>(_imageCont->getChildAt(0))) {
    slot->setColor(kUnavailableSlotColour);
  } else {
    _imageCont->addChildAt(std::make_shared<lumo::Quad>(itemWidth_, itemWidth_, kUnavailableSlotColour), 0);
  }
  moveTextsUnder(itemWidth_);
  const std::string notice = Game::l.getLang("NoLongerAvailable");
  if (type_ == 4) {
    _sale->setVisible(false);
    _price->setText(notice);
    return;
  }
  _name->setText(notice);
  _name->setTouchable(false);
  _price->setText("");
}

void ProductThumbnailRenderer::addHeart() {
  const double size = type_ == 4 ? SMALL_HEART : HEART;
  heart_ = std::make_shared<FavouriteHeart>(id_, size);
  heart_->setPosition(itemWidth_ - size - HEART_MARGIN, HEART_MARGIN);
  addChild(heart_);
}

// The shop's logo stands in the picture's place until the picture arrives, and stays
// when it cannot be loaded.
void ProductThumbnailRenderer::addPlaceholderLogo() {
  auto logo = _imageCont->addChild(std::make_shared<lumo::Image>(Game::assets->getTexture("lumologo")));
  logo->setWidth(itemWidth_);
  logo->setScaleY(logo->scaleX());
  logo->setY(itemHeight_ / 2.0 - logo->height());
}

// A picture that cannot be loaded is ignored: the logo stays.
void ProductThumbnailRenderer::startPictureLoader() {
  loader_ = std::make_shared<TryLocalImageLoaderF>();
  loader_->setMaintainAspectRatio(true);
  loader_->setWidth(itemWidth_);
  _imageCont->addChild(loader_);
  loader_->addEventListener(lumo::Event::COMPLETE, [this](lumo::Event&) { moveTextsUnder(loader_->height()); });
  const std::string pictureId = lumo::json::toText(lumo::json::member(product_, "idi"));
  if (type_ == 4) {
    loader_->prestaProdPicMicro(pictureId);
  } else {
    loader_->prestaProdPic(pictureId);
  }
}

// The layouts keep a portrait slot for the picture. A shorter picture (a square one)
// takes what lies under it up by as much, so that a two-line name and the price stay
// within the row instead of running under the next one, and the sale band stays at
// the picture's foot.
void ProductThumbnailRenderer::moveTextsUnder(double pictureHeight) {
  if (type_ == 4) {
    lumo::Sprite* texts = _price->parent();
    texts->setY(std::min(texts->y(), _imageCont->y() + pictureHeight + kTextGap));
    return;
  }
  auto slot = std::dynamic_pointer_cast<lumo::Quad>(_imageCont->getChildAt(0));
  if (!slot || slot->height() <= pictureHeight) return;
  const double shrink = slot->height() - pictureHeight;
  slot->setHeight(pictureHeight);
  if (_sale_lg) _sale_lg->setY(_sale_lg->y() - shrink);
}

void ProductThumbnailRenderer::showSaleMark() {
  const bool onSale = Catalogue::isOnSale(product_);
  if (_sale_lg) _sale_lg->setVisible(onSale);
  if (_sale_sp) {
    _sale_sp->setVisible(onSale);
    if (onSale) _sale_sp->addChild(std::make_shared<lumo::Image>(Game::assets->getTexture("sale")))->setX(1);
  }
}

void ProductThumbnailRenderer::showTexts() {
  if (type_ == 4) {
    _sale->setVisible(false);
    _price->setText(productName());
    return;
  }
  _name->setText(productName() + (hasSeveralCombinations() ? " " + Game::l.getLang("+colors") : ""));
  _name->setTouchable(false);
  _price->setText(lumo::json::numberText(Game::addTax(Game::calcPrice(id_))) + " Ft");
}

std::string ProductThumbnailRenderer::productName() const { return Catalogue::shownName(product_); }

// "combination" holds a list of combinations, or one combination as a record.
bool ProductThumbnailRenderer::hasSeveralCombinations() const {
  const boost::json::value* combinations = lumo::json::walk(product_, {"associations", "combinations", "combination"});
  return combinations != nullptr && combinations->is_array() && combinations->get_array().size() > 1;
}

void ProductThumbnailRenderer::disposeImage() {
  if (!loader_) return;
  if (_imageCont) _imageCont->removeChild(loader_.get());
  loader_->disposeTexture();
  loader_.reset();
}

void ProductThumbnailRenderer::fadeIn(double seconds) {
  setAlpha(0);
  pendingFadeSeconds_ = seconds;
  if (stage() != nullptr) startFade();
}

void ProductThumbnailRenderer::startFade() {
  lumo::Animator& animator = stage()->animator();
  animator.removeTweens(this);
  animator.tween(sharedAs<lumo::DisplayObject>(), *pendingFadeSeconds_, lumo::Transition::Linear)->fadeTo(1);
  pendingFadeSeconds_.reset();
}

// A tap opens the product: no pinch of the list was noted while the finger moved, and
// the thumbnail itself moved less than TAP_MOVE_LIMIT on the stage (the list did not
// scroll). A touch that the list took over to scroll it ends cancelled and opens nothing.
void ProductThumbnailRenderer::onTouch(lumo::TouchEvent& event) {
  const lumo::Touch* touch = event.getTouch(this);
  if (touch == nullptr || !available_) return;
  // The heart's own tap toggles the favourite and opens nothing.
  if (heart_ && heart_->contains(dynamic_cast<const lumo::DisplayObject*>(event.target()))) return;
  switch (touch->phase()) {
    case lumo::TouchPhase::Began:
      pinchNoted_ = false;
      touchStart_ = localToGlobal({0, 0});
      break;
    case lumo::TouchPhase::Moved:
      if (!pinchNoted_) pinchNoted_ = Game::zoom;
      break;
    case lumo::TouchPhase::Ended: {
      if (!touchStart_) return;
      const double moved = distance(localToGlobal({0, 0}), *touchStart_);
      touchStart_.reset();
      if (!touch->cancelled() && !pinchNoted_ && moved < TAP_MOVE_LIMIT) Game::reqShowProduct(id_);
      break;
    }
    default:
      break;
  }
}
