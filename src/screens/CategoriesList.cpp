/*
 * Fills a scrolling page with promotion pictures, a strip of recently viewed products and one
 * block per listed category, and opens the category whose button is tapped. redraw() sets the
 * loaded and loading pictures aside, empties the page, rebuilds its parts from the stored data and
 * disposes the pictures no part took back. A loader sits in loading_ until it completes and then
 * moves to the display tree; lastPictures_ holds it by address only during a redraw.
 * Game::catPagePos carries the scroll position from a tap to the later relayouts.
 */
#include "src/screens/CategoriesList.hpp"

#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/json/Json.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"
#include "src/screens/CatButtonCont.hpp"
#include "src/screens/RecentlyViewedStrip.hpp"
#include "src/screens/TryLocalImageLoaderF.hpp"
#include "src/utils/PictureAddress.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace json = lumo::json;

namespace {

bool isExcludedId(const std::string& id) { return id == "1" || id == "33"; }

bool isLastCategory(const boost::json::value& category) {
  return json::toNumber(json::member(category, "id")) == CategoriesList::LAST_CATEGORY;
}

// Records without a usable position go after every positioned one.
double positionOf(const boost::json::value& category) {
  const double position = json::toNumber(json::member(category, "position"));
  // NaN must not reach the sort: it compares false with everything, so it would seem equal to both
  // 1 and 2 and the order would be invalid.
  return std::isnan(position) ? std::numeric_limits<double>::infinity() : position;
}

std::string nameOf(const boost::json::value& category) {
  return Game::shownText(json::member(category, "name"));
}

// One white square needs no more pixels than a few.
constexpr double kPlaceholderPixelsPerUnit = 8.0 / CategoriesList::PICTURE_WIDTH;

}  // namespace

CategoriesList::CategoriesList(int height)
    : promoStep_(lumo::Runtime::current().loop(), PROMO_STEP_DELAY_MS, [this] { stepPromotion(); }) {
  // Building the layout fills the fields named in declareLayoutFields, so it has to come before
  // their first use.
  root_ = addChild(Game::buildLayout("categorieslist", false, this));
  _scrollContainer->setHeight(height);
  _scrollContainer->setWidth(Game::stageWidth);
  _scrollContainer->validate();
  _layoutGroup->removeChildren(true);
  recentStrip_ = std::make_shared<RecentlyViewedStrip>();
  // Taking the group's own index puts the strip just before the blocks. As it stands outside the
  // group, emptying the group in redraw() leaves it in place.
  _scrollContainer->addChildAt(recentStrip_, _scrollContainer->getChildIndex(_layoutGroup.get()));
  // Button events bubble up to this one listener, so the blocks need none of their own.
  addEventListener(lumo::Event::TRIGGERED, [this](lumo::Event& e) { onTriggered(e); });
  root_->addEventListener(lumo::TouchEvent::TOUCH,
                          [this](lumo::Event& e) { onTouch(static_cast<lumo::TouchEvent&>(e)); });
  _scrollContainer->addEventListener(lumo::Event::SCROLL, [this](lumo::Event&) { onScroll(); });
  // The promotion pictures are as wide as the stage, and so are the strip's pages.
  _promoScroll->setWidth(Game::stageWidth);
  _promoScroll->setPageWidth(Game::stageWidth);
  _promoScroll->setSnapToPages(true);
  promoStep_.start();
}

CategoriesList::~CategoriesList() {
  // The loaders' listeners hold a plain pointer to this screen, so they must be taken off before
  // it goes.
  dropLoaders();
  disposeUnusedPictures();
}

void CategoriesList::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_scrollContainer", _scrollContainer).add("_promoScroll", _promoScroll).add("_layoutGroup", _layoutGroup);
}

std::shared_ptr<CatButtonCont> CategoriesList::block(const std::string& categoryId) const {
  auto found = blocks_.find(categoryId);
  return found == blocks_.end() ? nullptr : found->second;
}

void CategoriesList::redraw() {
  keepPicturesOfLastRedraw();
  _layoutGroup->removeChildren(true);
  // Cleared together with the group, so that block() does not return a removed block.
  blocks_.clear();
  rebuildPromotionStrip();
  recentStrip_->redraw();
  rebuildBlocks();
  // Comes last, once the promotion strip and the blocks have had their chance to take a picture
  // back.
  disposeUnusedPictures();
}

void CategoriesList::rebuildBlocks() {
  const boost::json::value* stored = json::member(Game::settings, "categories");
  if (stored == nullptr || !stored->is_array()) return;
  // The list is opened for editing only after the check above, so a missing or malformed one is
  // left alone.
  boost::json::array& list = Game::editedSetting("categories").get_array();
  // Sorts in place. Positions 3, 1 and none come out as 1, 3, none; the second loop then adds
  // LAST_CATEGORY at the end, whatever its position, parent or active flag.
  sortByPosition(list);
  for (const auto& category : list)
    if (isListedTopLevel(category)) makeBlock(category);
  for (const auto& category : list)
    if (category.is_object() && isLastCategory(category)) makeBlock(category);
}

bool CategoriesList::isListedTopLevel(const boost::json::value& category) {
  if (!category.is_object()) return false;
  if (json::toNumber(json::member(category, "id_parent")) != TOP_LEVEL_PARENT) return false;
  if (!json::truthy(json::member(category, "active"))) return false;
  const std::string id = json::toText(json::member(category, "id"));
  // The last category is refused here because rebuildBlocks adds it in a pass of its own.
  return !isExcludedId(id) && !isLastCategory(category);
}

void CategoriesList::sortByPosition(boost::json::array& categories) {
  // Stable, so categories with equal or unusable positions keep their stored order.
  std::stable_sort(categories.begin(), categories.end(), [](const boost::json::value& a, const boost::json::value& b) {
    return positionOf(a) < positionOf(b);
  });
}

// ---- promotion strip ----

void CategoriesList::rebuildPromotionStrip() {
  _promoScroll->removeChildren(true);
  const boost::json::value* promo = Catalogue::product(PROMO_PRODUCT);
  if (!json::truthy(promo)) return;
  const boost::json::value* images = json::walk(*promo, {"associations", "images"});
  if (images == nullptr || !images->is_array()) return;
  for (const auto& picture : images->get_array())
    if (json::truthy(picture)) loadPromotionPicture(json::toText(picture));
}

void CategoriesList::loadPromotionPicture(const std::string& pictureId) {
  if (auto kept = takePictureOfLastRedraw(Game::shopPictures().prestaOLDProdPicBig(pictureId))) {
    // A picture still on its way needs nothing here: its listener is still attached and shows it
    // when it completes.
    if (kept->isLoaded()) showPromotionPicture(kept);
    return;
  }
  auto loader = std::make_shared<TryLocalImageLoaderF>();
  loader->setMaintainAspectRatio(true);
  // The listener goes on before the request below, so even a completion during that call is heard.
  startLoader(loader, &CategoriesList::showPromotionPicture);
  loader->prestaOLDProdPicBig(pictureId);
}

void CategoriesList::showPromotionPicture(const std::shared_ptr<TryLocalImageLoaderF>& loader) {
  // Set at each showing, so a picture kept from an earlier redraw takes the present stage width.
  // Pictures join the strip in the order they become ready, not in the order of the list.
  loader->setWidth(Game::stageWidth);
  _promoScroll->addChild(loader);
  _promoScroll->readjustLayout();
}

void CategoriesList::stepPromotion() {
  double target = std::trunc(_promoScroll->horizontalScrollPosition() + Game::stageWidth);
  // With nothing to scroll the maximum is 0, so an empty or one-picture strip stays at the start.
  if (target >= _promoScroll->maxHorizontalScrollPosition()) target = 0;
  _promoScroll->scrollToPosition(target, _promoScroll->verticalScrollPosition(), PROMO_STEP_SECONDS);
}

void CategoriesList::onScroll() {
  // Only the visibility changes; the strip keeps its pictures and its timer keeps running.
  _promoScroll->setVisible(_scrollContainer->verticalScrollPosition() < PROMO_HIDDEN_FROM);
}

// ---- category blocks ----

void CategoriesList::makeBlock(const boost::json::value& category) {
  const std::string id = json::toText(json::member(category, "id"));
  // A repeated id replaces the earlier block, so the map and the page hold one block per id. A
  // picture still loading for the old button is dropped in showCategoryPicture.
  if (auto old = blocks_.find(id); old != blocks_.end()) {
    old->second->removeFromParent(true);
    blocks_.erase(old);
  }
  auto block = std::make_shared<CatButtonCont>();
  blocks_[id] = block;
  block->text(nameOf(category));
  // The strip and the picture button both carry the id, which onTriggered passes on as the
  // category to open.
  block->setname(id);

  // The pixel density makes this 8 by 8 pixels whatever PICTURE_WIDTH is.
  auto placeholder = lumo::Texture::fromColor(PICTURE_WIDTH, PICTURE_WIDTH, 0xFFFFFF, 1, kPlaceholderPixelsPerUnit);
  auto pictureButton = std::make_shared<lumo::Button>(placeholder, "", placeholder);
  pictureButton->setName(id);
  block->addToLayout(pictureButton);
  _layoutGroup->addChild(block);

  if (auto kept = takePictureOfLastRedraw(Game::shopPictures().prestaOLDCatPicBig(id))) {
    // The picture's former button went with the emptied group, so the new one must be set before
    // showCategoryPicture reads it.
    kept->setWillParent(pictureButton);
    if (kept->isLoaded()) showCategoryPicture(kept);
    _layoutGroup->readjustLayout();
    return;
  }
  auto loader = std::make_shared<TryLocalImageLoaderF>();
  loader->setMaintainAspectRatio(true);
  loader->setWidth(PICTURE_WIDTH);
  loader->setWillParent(pictureButton);
  startLoader(loader, &CategoriesList::showCategoryPicture);
  loader->prestaOLDCatPicBig(id);
  _layoutGroup->readjustLayout();
}

void CategoriesList::showCategoryPicture(const std::shared_ptr<TryLocalImageLoaderF>& loader) {
  auto button = loader->willParent();
  // The button may have gone while the picture loaded. The loader has left loading_ by now, so it
  // is disposed here.
  if (!button || button->isDisposed()) {
    loader->dispose();
    return;
  }
  button->addChild(loader);
  categoryPictures_.push_back(loader);
  // The delayed call can outlive the screen, so it holds a weak reference and also checks for
  // disposal.
  std::weak_ptr<CategoriesList> self = lifeRef<CategoriesList>();
  lumo::Runtime::current().loop().callLater(RELAYOUT_DELAY_MS, [self] {
    if (auto screen = self.lock(); screen && !screen->isDisposed()) screen->readjustLayoutAll();
  });
}

void CategoriesList::readjustLayoutAll() {
  _layoutGroup->readjustLayout();
  // The vertical target is the position saved at the last category tap; the horizontal one stays
  // as it is.
  _scrollContainer->scrollToPosition(_scrollContainer->horizontalScrollPosition(), Game::catPagePos,
                                     SCROLL_BACK_SECONDS);
}

// ---- pictures kept from one redraw to the next ----

// The pictures of the last redraw, shown or on their way, are taken out before the
// screen is emptied, so that this redraw shows those it still needs without asking for
// them again (a failed one is asked for again).
void CategoriesList::keepPicturesOfLastRedraw() {
  // These loaders also stay in loading_, so their listeners go on working during the redraw.
  for (const auto& loader : loading_) lastPictures_[loader->source()] = loader;
  auto keepShown = [this](const std::shared_ptr<TryLocalImageLoaderF>& loader) {
    if (!loader || loader->isDisposed() || !loader->isLoaded()) return;
    loader->removeFromParent();
    lastPictures_[loader->source()] = loader;
  };
  // The references are weak, so a picture that no longer exists gives null and is skipped.
  for (const auto& picture : categoryPictures_) keepShown(picture.lock());
  categoryPictures_.clear();
  // Collected first because keepShown takes pictures out of the very list of children being
  // walked.
  std::vector<std::shared_ptr<TryLocalImageLoaderF>> promotion;
  for (const auto& child : _promoScroll->children())
    if (auto loader = std::dynamic_pointer_cast<TryLocalImageLoaderF>(child)) promotion.push_back(loader);
  for (const auto& loader : promotion) keepShown(loader);
}

std::shared_ptr<TryLocalImageLoaderF> CategoriesList::takePictureOfLastRedraw(const std::string& address) {
  auto found = lastPictures_.find(address);
  if (found == lastPictures_.end()) return nullptr;
  auto loader = found->second;
  // Erased so that a picture is handed out once and disposeUnusedPictures leaves it alone.
  lastPictures_.erase(found);
  loader->reload();
  return loader;
}

// The pictures this redraw did not take are disposed; one still on its way so gives up
// its download (another loader that wants the same address keeps it going).
void CategoriesList::disposeUnusedPictures() {
  for (const auto& [address, loader] : lastPictures_) {
    // Taken out of loading_ before disposal, so that no disposed loader stays there; lastPictures_
    // keeps it alive meanwhile.
    if (loading_.count(loader) != 0) forgetLoader(loader);
    loader->dispose();
  }
  lastPictures_.clear();
}

// ---- loaders in flight ----

void CategoriesList::startLoader(const std::shared_ptr<TryLocalImageLoaderF>& loader,
                                 void (CategoriesList::*onReady)(const std::shared_ptr<TryLocalImageLoaderF>&)) {
  loading_.insert(loader);
  // A plain pointer, since a shared one inside the loader's own listener would keep the loader
  // alive for good.
  TryLocalImageLoaderF* raw = loader.get();
  loader->addEventListener(lumo::Event::COMPLETE, [this, raw, onReady](lumo::Event&) {
    auto held = loading_.find(raw->sharedAs<TryLocalImageLoaderF>());
    // A loader that has already been forgotten is ignored.
    if (held == loading_.end()) return;
    // A copy, because forgetLoader erases the set's entry and a reference to it would then dangle.
    auto ready = *held;
    forgetLoader(ready);
    (this->*onReady)(ready);
  });
  // A failed loader stays, listening: it loads again when the connection comes back.
}

void CategoriesList::dropLoaders() {
  for (const auto& loader : loading_) {
    // Listeners come off first, so disposing cannot call back into the screen. forgetLoader is not
    // used here, as it would erase from the set during the loop.
    loader->removeEventListeners();
    loader->dispose();
  }
  loading_.clear();
}

void CategoriesList::forgetLoader(const std::shared_ptr<TryLocalImageLoaderF>& loader) {
  loader->removeEventListeners();
  loading_.erase(loader);
}

// ---- touches ----

void CategoriesList::onTouch(lumo::TouchEvent& event) {
  if (const lumo::Touch* began = event.getTouch(root_.get(), lumo::TouchPhase::Began)) {
    touchStart_ = {began->globalX(), began->globalY()};
    touchMoved_ = false;
  } else if (const lumo::Touch* moved = event.getTouch(root_.get(), lumo::TouchPhase::Moved)) {
    // The mark stays once set, so a finger that slides away and returns to its start still does
    // not count as a tap.
    if (std::hypot(moved->globalX() - touchStart_.x, moved->globalY() - touchStart_.y) > TAP_LIMIT)
      touchMoved_ = true;
  }
}

void CategoriesList::onTriggered(lumo::Event& event) {
  auto* button = event.targetAs<lumo::DisplayObject>();
  if (button == nullptr) return;
  // The press was a scroll: its event opens nothing, and the mark is used up so that the next tap
  // counts.
  if (touchMoved_) {
    touchMoved_ = false;
    return;
  }
  event.stopPropagation();
  // Saved before the category opens, for readjustLayoutAll to scroll back to.
  Game::catPagePos = _scrollContainer->verticalScrollPosition();
  Game::currCat(button->name());
}
