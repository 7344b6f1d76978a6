#include "src/screens/ProductsListScreen.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/Button.hpp"
#include "platform/json/Json.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Catalogue.hpp"
#include "src/Favourites.hpp"
#include "src/Game.hpp"
#include "src/screens/CatButtonCont.hpp"
#include "src/screens/ProductThumbnailRenderer.hpp"
#include "src/screens/RotateProgressImage.hpp"
#include "src/screens/SortFilterChoices.hpp"
#include "src/screens/SortFilterLine.hpp"
#include "src/utils/SearchText.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace {

// The keys of the product map that a count down from maxProdId to 0 would look up,
// highest first, found without visiting the numbers in between that hold nothing.
std::vector<int> storedIdsNewestFirst(const boost::json::object& products) {
  std::vector<int> ids;
  for (const auto& entry : products) {
    const std::string_view key = entry.key();
    const lumo::json::LeadingInteger id = lumo::json::leadingIntegerAs<int>(key);
    if (!id.fits || id.value < 0 || id.value > Game::maxProdId || std::to_string(id.value) != key) continue;
    ids.push_back(static_cast<int>(id.value));
  }
  std::ranges::sort(ids, std::greater<>());
  return ids;
}

bool isInCategory(const boost::json::value& product, const std::string& category) {
  const boost::json::value* categories = lumo::json::walk(product, {"associations", "categories"});
  if (categories == nullptr || !categories->is_array()) return false;
  const boost::json::value wanted(category);
  for (const boost::json::value& id : categories->get_array())
    if (lumo::json::looseEquals(id, wanted)) return true;
  return false;
}

// A listed product's search text; "" once the catalogue no longer holds it.
std::string searchTextOf(const std::string& productId) {
  const boost::json::value* product = Catalogue::product(productId);
  return product != nullptr
             ? ProductSearchIndex::searchText(*product, Game::shownLanguagePosition(), &Game::shownText)
             : std::string();
}

}  // namespace

ProductsListScreen::ProductsListScreen(int type, int height, int rowPitch, Source source)
    : type_(type), height_(height), source_(source), search_(Game::productSearch, &searchTextOf) {
  const ProductThumbnailRenderer::Size size = ProductThumbnailRenderer::sizeOf(type);
  itemHeight_ = size.height;
  itemWidth_ = size.width;
  rowPitch_ = rowPitch != 0 ? rowPitch : static_cast<int>(itemHeight_ + Game::GAP / 2);

  addChild(Game::buildLayout("productslist", false, this));
  auto searchField = addChild(Game::buildLayout("searchfield", false, this));
  _searchInput->setPrompt(Game::l.getLang("search"));
  searchField->setX(Game::documentLeft());
  sortFilterLine_ = std::make_shared<SortFilterLine>([this] { openSortFilterChoices(); });
  sortFilterLine_->setY(searchField->height());
  addChild(sortFilterLine_);
  const double searchHeight = searchField->height() + SortFilterLine::HEIGHT;
  _scrollContainer->setY(searchHeight);
  _scrollContainer->setWidth(Game::stageWidth);
  _scrollContainer->setHeight(height - searchHeight);
  _scrollContainer->addEventListener(lumo::Event::SCROLL, [this](lumo::Event&) {
    if (!redrawing_) visibilityPass(false);
  });
  _searchInput->addEventListener(lumo::Event::CHANGE, [this](lumo::Event&) { searchChanged(); });
  _layoutGroup->removeChildren(true);
  if (source_ == Source::Favourites) followFavourites();
}

ProductsListScreen::~ProductsListScreen() {
  if (favouritesToken_ != 0) Favourites::changed().disconnect(favouritesToken_);
}

// A change of the favourites redraws the list at the next turn: the heart that made it
// may lie on a thumbnail that the redraw drops.
void ProductsListScreen::followFavourites() {
  std::weak_ptr<ProductsListScreen> self = lifeRef<ProductsListScreen>();
  favouritesToken_ = Favourites::changed().connect([self] {
    lumo::Runtime::current().loop().post([self] {
      if (auto list = self.lock(); list && !list->isDisposed()) list->redraw();
    });
  });
}

void ProductsListScreen::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_scrollContainer", _scrollContainer).add("_layoutGroup", _layoutGroup);
  fields.add("_catLayGroup", _catLayGroup).add("_settingsButton", _settingsButton);
  fields.add("_searchInput", _searchInput);
}

std::shared_ptr<ProductThumbnailRenderer> ProductsListScreen::thumbnail(const std::string& productId) const {
  auto found = thumbnails_.find(productId);
  return found != thumbnails_.end() ? found->second : nullptr;
}

void ProductsListScreen::redraw() {
  if (lastCategory_ != Game::_currCat || !categoryDrawn_) {
    _scrollContainer->stopScrolling();
    _scrollContainer->setVerticalScrollPosition(0);
  }
  lastCategory_ = Game::_currCat;
  categoryDrawn_ = true;
  collectProducts();
  searchChanged();
}

// Only the search changed: the category's products stay as the last redraw collected
// them.
void ProductsListScreen::searchChanged() {
  const ListSortFilter::Choice& choice = ListSortFilter::remembered(choiceKey());
  matching_ = sortFilter_.apply(choice, search_.search(_searchInput->text()));
  sortFilterLine_->show(choice, sortFilter_);
  layOut();
}

std::size_t ProductsListScreen::chooseSortFilter(const ListSortFilter::Choice& choice) {
  ListSortFilter::remembered(choiceKey()) = choice;
  searchChanged();
  return matching_.size();
}

// The favourites keep a choice of their own, apart from the category they were opened over.
std::string ProductsListScreen::choiceKey() const {
  return source_ == Source::Favourites ? std::string(kFavouritesChoice) : Game::_currCat;
}

void ProductsListScreen::openSortFilterChoices() {
  std::weak_ptr<ProductsListScreen> self = lifeRef<ProductsListScreen>();
  Game::addOverlayFullPage(std::make_shared<SortFilterChoices>(
      ListSortFilter::remembered(choiceKey()), sortFilter_.sizes(), sortFilter_.colours(),
      [self](const ListSortFilter::Choice& choice) -> std::size_t {
        auto list = self.lock();
        return list ? list->chooseSortFilter(choice) : 0;
      }));
}

void ProductsListScreen::layOut() {
  redrawing_ = true;
  clearContent();
  if (source_ == Source::Favourites) {
    addFavouritesHeading();
  } else {
    addSubCategoryStrips();
  }
  showNoMatch();
  addFiller();
  visibilityPass(true);
  dropThumbnailsNotShown();
  redrawing_ = false;
}

// A search that keeps nothing of a catalogue that holds products says so, with the
// query, where the first row would stand; an empty favourites list tells how to fill it.
void ProductsListScreen::showNoMatch() {
  noMatch_.reset();
  if (!matching_.empty() || waiting_) return;
  const bool searched = !SearchText::words(_searchInput->text()).empty();
  if (!searched && source_ != Source::Favourites) return;
  noMatch_ = std::make_shared<lumo::Label>();
  noMatch_->setStyleName("blacknormsmall");
  noMatch_->setWordWrap(true);
  noMatch_->setTextAlign(lumo::HorizontalAlign::Center);
  noMatch_->setWidth(Game::WIDTH - 2 * Game::GAP);
  noMatch_->setText(searched ? Game::l.getLang("NoProductsMatch") + " " + _searchInput->text()
                             : Game::l.getLang("NoFavourites"));
  noMatch_->setPosition(Game::documentLeft() + Game::GAP, rowsTop_ + Game::GAP);
  noMatch_->setTouchable(false);
  _scrollContainer->addChild(noMatch_);
}

// Thumbnails leave the scroll content but stay remembered, so that the first pass can
// put them back without building them again.
void ProductsListScreen::clearContent() {
  shown_.clear();
  _layoutGroup->removeChildren();
  _scrollContainer->removeChildren();
  filler_.reset();
}

// Strips for the sub-categories of the current category, in the order of the
// in-memory category list, 55 units apart from the top; the product rows start below
// the last strip so that both stay visible.
void ProductsListScreen::addSubCategoryStrips() {
  int strips = 0;
  const boost::json::value* categories = lumo::json::walk(Game::settings, {"categories"});
  if (categories != nullptr && categories->is_array()) {
    for (const boost::json::value& category : categories->get_array()) {
      const boost::json::value* parent = lumo::json::member(category, "id_parent");
      if (!category.is_object() || parent == nullptr || lumo::json::toText(*parent) != Game::_currCat) continue;
      auto strip = std::make_shared<CatButtonCont>();
      strip->text(Catalogue::shownName(category));
      strip->setname("subcat#" + lumo::json::toText(lumo::json::member(category, "id")));
      strip->setPosition(Game::documentLeft(), strips * STRIP_PITCH);
      _scrollContainer->addChild(strip);
      ++strips;
    }
  }
  rowsTop_ = strips * STRIP_PITCH;
}

// The favourites list has one strip, its heading, where the sub-categories would be.
void ProductsListScreen::addFavouritesHeading() {
  auto heading = std::make_shared<CatButtonCont>();
  heading->text(Game::l.getLang("Favourites"));
  heading->setPosition(Game::documentLeft(), 0);
  _scrollContainer->addChild(heading);
  rowsTop_ = STRIP_PITCH;
}

// The category's listed products, newest first: product ids from the highest one
// received down to 0. The favourites as stored: that list shows what it holds without
// waiting for the catalogue.
void ProductsListScreen::collectProducts() {
  matching_.clear();  // its positions are of the products listed before
  if (source_ == Source::Favourites) {
    search_.setProducts(Favourites::ids());
    sortFilter_.setProducts(search_.ids());
    showWaiting(false);
    return;
  }
  const boost::json::value* products = lumo::json::walk(Game::settings, {"products"});
  const boost::json::object* map = products != nullptr ? products->if_object() : nullptr;
  bool catalogueHoldsProducts = false;
  std::vector<std::string> listed;
  for (int id : map != nullptr ? storedIdsNewestFirst(*map) : std::vector<int>{}) {
    std::string key = std::to_string(id);
    const boost::json::value* product = map->if_contains(key);
    if (!lumo::json::truthy(*product)) continue;
    catalogueHoldsProducts = true;
    if (isListed(*product, key)) listed.push_back(std::move(key));
  }
  search_.setProducts(std::move(listed));
  sortFilter_.setProducts(search_.ids());
  showWaiting(!catalogueHoldsProducts);
}

// While the catalogue holds no product the list turns a spinner of its own, in the
// middle of its area and without a backdrop: the bars, the back button included, stay
// usable, so a catalogue that never arrives blocks nothing.
void ProductsListScreen::showWaiting(bool waiting) {
  if (!waiting) {
    if (waiting_) waiting_->removeFromParent(true);
    waiting_.reset();
    return;
  }
  if (waiting_) return;
  waiting_ = std::make_shared<RotateProgressImage>();
  waiting_->setTouchable(false);
  waiting_->setY(height_ / 2.0 - Game::stageHeight / 2.0);
  addChild(waiting_);
}

// Priced (a net price other than 0), active and in the current category.
bool ProductsListScreen::isListed(const boost::json::value& product, const std::string& id) const {
  return Game::calcPrice(id) != 0 && lumo::json::truthy(lumo::json::member(product, "active")) &&
         isInCategory(product, Game::_currCat);
}

int ProductsListScreen::rowCount() const {
  return static_cast<int>((matching_.size() + type_ - 1) / type_);
}

std::span<const std::uint32_t> ProductsListScreen::rowPositions(int row) const {
  const std::size_t first = static_cast<std::size_t>(row) * type_;
  return std::span<const std::uint32_t>(matching_).subspan(first, std::min<std::size_t>(type_, matching_.size() - first));
}

std::vector<ProductsListScreen::Row> ProductsListScreen::rows() const {
  std::vector<Row> rows;
  for (int row = 0; row < rowCount(); ++row) {
    rows.push_back({rowTop(row), {}});
    for (std::uint32_t position : rowPositions(row)) rows.back().productIds.push_back(productIdAt(position));
  }
  return rows;
}

// The white background of the rows, behind the strips and thumbnails; it also gives
// the scroll content its length while most rows have no thumbnails.
void ProductsListScreen::addFiller() {
  const double height = rowsTop_ + static_cast<double>(rowCount()) * itemHeight_ + 1;
  filler_ = std::make_shared<lumo::Quad>(Game::stageWidth, height, 0xFFFFFF);
  _scrollContainer->addChildAt(filler_, 0);
}

// Rows in the window around the scroll position have thumbnails, the others none.
// Rows that had thumbnails lie in the last pass's window, so only that window and the
// new one are visited: a jump of any length fills the new window at once, and the
// cost of a pass does not grow with the length of the list.
void ProductsListScreen::visibilityPass(bool first) {
  const double position = _scrollContainer->verticalScrollPosition();
  if (!first && std::abs(position - lastPassPosition_) < rowPitch_) return;
  const double below = Game::stageHeight + rowPitch_;
  const double windowTop = position - rowPitch_;
  const double windowBottom = position + below;
  hideRowsOutside(rowsWithin(lastPassPosition_ - rowPitch_, lastPassPosition_ + below), windowTop, windowBottom);
  showRowsInside(rowsWithin(windowTop, windowBottom), windowTop, windowBottom);
  lastPassPosition_ = position;
}

// The rows whose top lies in [from, to).
ProductsListScreen::RowRange ProductsListScreen::rowsWithin(double from, double to) const {
  const int count = rowCount();
  const int first = std::max(0, static_cast<int>(std::ceil((from - rowsTop_) / rowPitch_)));
  int last = std::min(count - 1, static_cast<int>(std::ceil((to - rowsTop_) / rowPitch_)) - 1);
  return {first, last};
}

void ProductsListScreen::hideRowsOutside(RowRange rows, double windowTop, double windowBottom) {
  for (int index = rows.first; index <= rows.last; ++index) {
    const double top = rowTop(index);
    if (top >= windowTop && top < windowBottom) continue;
    for (std::uint32_t position : rowPositions(index))
      if (isShown(productIdAt(position))) hideThumbnail(productIdAt(position));
  }
}

void ProductsListScreen::showRowsInside(RowRange rows, double windowTop, double windowBottom) {
  for (int index = rows.first; index <= rows.last; ++index) {
    const double top = rowTop(index);
    if (top < windowTop || top >= windowBottom) continue;
    const std::span<const std::uint32_t> positions = rowPositions(index);
    for (int column = 0; column < static_cast<int>(positions.size()); ++column)
      if (const std::string& id = productIdAt(positions[column]); !isShown(id)) showThumbnail(id, column, top);
  }
}

void ProductsListScreen::hideThumbnail(const std::string& productId) {
  shown_.erase(productId);
  auto found = thumbnails_.find(productId);
  if (found == thumbnails_.end()) return;
  std::shared_ptr<ProductThumbnailRenderer> thumb = found->second;
  thumbnails_.erase(found);
  _scrollContainer->removeChild(thumb.get());
  thumb->disposeImage();
  thumb->dispose();
}

double ProductsListScreen::columnX(int column) const {
  return Game::documentLeft() + column * (itemWidth_ + Game::GAP / 2) + Game::GAP;
}

void ProductsListScreen::showThumbnail(const std::string& productId, int column, double top) {
  std::shared_ptr<ProductThumbnailRenderer>& thumb = thumbnails_[productId];
  if (!thumb) {
    const boost::json::value* product = Catalogue::product(productId);
    const bool favourites = source_ == Source::Favourites;
    if (product == nullptr && !favourites) {
      thumbnails_.erase(productId);
      return;
    }
    // A favourite that left the catalogue keeps its place, shown as no longer available.
    const bool available = !favourites || Favourites::isInCatalogue(productId);
    thumb = std::make_shared<ProductThumbnailRenderer>(productId, available ? *product : boost::json::object{}, type_,
                                                       itemHeight_, itemWidth_, available);
  }
  thumb->setPosition(columnX(column), top);
  thumb->setAlpha(0);
  _scrollContainer->addChild(thumb);
  thumb->fadeIn(FADE_IN_SECONDS);
  shown_.insert(productId);
}

// Thumbnails that a redraw left out of the window (another search, another
// category) are released at once, so the list never holds more than its window.
void ProductsListScreen::dropThumbnailsNotShown() {
  std::erase_if(thumbnails_, [this](const auto& entry) {
    if (isShown(entry.first)) return false;
    entry.second->disposeImage();
    entry.second->dispose();
    return true;
  });
}
