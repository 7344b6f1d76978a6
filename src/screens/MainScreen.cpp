/*
 * Builds the shop's frame, a top and a bottom bar around one content area, and swaps the screens
 * inside that area. init must run first: it fills and measures the bars, and placeBars then works
 * out the content height that new screens are built with. Button activations arrive in
 * onTriggered, which picks the action by the button's name. showScreen puts a category screen,
 * product list or cart into the container, while the account and product pages go to Game as
 * overlays. Going back relies on Game::lastcat and, for favourites, on favouritesOverCategory_.
 */
#include "src/screens/MainScreen.hpp"

#include "platform/controls/LayoutGroup.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"
#include "platform/json/Json.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"
#include "src/RecentlyViewed.hpp"
#include "src/overwrites/TryLocalImageLoader.hpp"
#include "src/screens/ButtonTB.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/MyAccountPage.hpp"
#include "src/screens/MyCartPage.hpp"
#include "src/screens/ProductPage.hpp"
#include "src/screens/ProductsListScreen.hpp"
#include "src/utils/ButtonName.hpp"

#include <algorithm>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::int64_t kBlackIcon = 0x000000;
constexpr double kBackLift = 2;
constexpr double kDefaultRowPitch = 0;
constexpr double kFavouritesButtonSize = 28;
constexpr double kFavouritesButtonMargin = 8;

// Counts other than 1 and 2, such as the 4 of showprodlist4, get the pitch 0.
double rowPitchOf(int perRow) {
  if (perRow == 1) return MainScreen::ONE_PER_ROW_PITCH;
  if (perRow == 2) return MainScreen::TWO_PER_ROW_PITCH;
  return kDefaultRowPitch;
}

}  // namespace

MainScreen::MainScreen() = default;

// Ties names in the bar layouts to fields; init uses these fields as soon as both layouts are
// built.
void MainScreen::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_back", _back).add("_searchButton", _searchButton).add("_buttons", _buttons);
  fields.add("_products", _products).add("_myaccount", _myaccount).add("_stores", _stores);
}

void MainScreen::init() {
  addChild(std::make_shared<lumo::Quad>(Game::stageWidth, Game::stageHeight, kWhite));
  topBar_ = addChild(Game::buildLayout("top", true, this));
  bottomBar_ = Game::buildLayout("bottom", true, this);
  // Must come before the bottom bar is measured, because the buttons help decide the height of its
  // group.
  addBottomButtons();

  // The bars are as high as their backgrounds: the top bar's rectangle and the bottom
  // bar's group (the back button reaches below the top bar's rectangle).
  topBarHeight_ = std::static_pointer_cast<lumo::Sprite>(topBar_)->getChildByName("quad")->height();
  bottomBarHeight_ = _buttons->height();
  addFavouritesButton();

  _back->setUpState(Game::assets->getTexture("back_sec"));
  _back->setY(_back->y() - kBackLift);
  _back->setVisible(false);
  _searchButton->setUpState(Game::assets->getTexture("search"));
  _searchButton->setColor(0x000000);
  _searchButton->setVisible(false);

  // The bars are WIDTH-wide documents, centred on a wider stage.
  topBar_->setX(Game::documentLeft());
  bottomBar_->setX(Game::documentLeft());
  placeBars();
  addChild(container);
  // Added after the container, so the bottom bar is drawn over content that reaches below its
  // area.
  addChild(bottomBar_);
  addEventListener(lumo::Event::TRIGGERED, [this](lumo::Event& e) { onTriggered(e); });
  // The connection holds only a weak handle, so it neither keeps this screen alive nor calls into
  // one that is gone.
  std::weak_ptr<MainScreen> self = weakAs<MainScreen>();
  lumo::Runtime::current().safeAreaChanged.connect([self] {
    if (auto screen = self.lock()) screen->followSafeArea();
  });
}

// The safe area comes in physical pixels, the stage's scale apart from stage units. The
// top band already left free for a status bar is not left free twice.
void MainScreen::placeBars() {
  const lumo::DeviceFacts& device = lumo::Runtime::current().device();
  const lumo::Stage* display = stage();
  // A view port 640 pixels wide on a 320 unit stage gives 2 pixels per unit, so a top safe area of
  // 88 pixels is 44 units; with a status bar height of 20, the bar moves down by 24. While off the
  // stage, the scale counts as 1.
  const double pixelsPerUnit = display ? display->viewPort().width / display->stageWidth() : 1;
  const double topInset = std::max(0.0, device.safeAreaTop / pixelsPerUnit - Game::statusBarHeight);
  const double bottomInset = device.safeAreaBottom / pixelsPerUnit;
  topBar_->setY(topInset);
  bottomBar_->setY(Game::stageHeight - bottomBarHeight_ - bottomInset);
  container->setY(topInset + topBarHeight_);
  // What the bars and insets leave over: a stage 480 high with two bars of 50, a top inset of 24
  // and no bottom inset leaves 356.
  contentHeight_ = Game::stageHeight - topBarHeight_ - bottomBarHeight_ - topInset - bottomInset;
}

void MainScreen::followSafeArea() {
  // The bars go first, since the screen rebuilt below takes its height from contentHeight_. A
  // product list keeps its number per row and its source.
  placeBars();
  if (auto list = shownProductList()) {
    showProductList(list->type(), list->source());
  } else if (shownCartPage()) {
    showCart();
  } else if (categoryScreen_ && container->contains(categoryScreen_.get())) {
    showCategoriesList();
  }
}

// At the top bar's right end, where the hidden search button sits, in the middle of the
// bar's height.
void MainScreen::addFavouritesButton() {
  favouritesButton_ = std::make_shared<lumo::Button>(Game::assets->getTexture("heart"));
  favouritesButton_->setName("favourites");
  favouritesButton_->setWidth(kFavouritesButtonSize);
  favouritesButton_->setHeight(kFavouritesButtonSize);
  // Counted in the bar's own units, so the button moves with the centred bar. Its left edge lies
  // 36 units (28 + 8) before the right end, and in a bar 50 high its top is at 11.
  favouritesButton_->setPosition(Game::WIDTH - kFavouritesButtonSize - kFavouritesButtonMargin,
                                 (topBarHeight_ - kFavouritesButtonSize) / 2);
  favouritesButton_->setVisible(false);
  std::static_pointer_cast<lumo::Sprite>(topBar_)->addChild(favouritesButton_);
}

// The back button shows on every screen but the categories screen, the heart only there.
void MainScreen::showBackButton(bool show) {
  _back->setVisible(show);
  favouritesButton_->setVisible(!show);
}

void MainScreen::addBottomButtons() {
  const std::pair<std::shared_ptr<lumo::Sprite>, std::pair<const char*, const char*>> slots[] = {
      {_products, {"products", "Products"}},
      {_myaccount, {"myacount", "MyAccount"}},
      {_stores, {"shopbag", "MyCart"}},
  };
  for (const auto& [slot, button] : slots) {
    const auto& [icon, text] = button;
    slot->addChild(std::make_shared<ButtonTB>(Game::assets->getTexture(icon), BUTTON_WIDTH, BUTTON_HEIGHT, kWhite,
                                              kBlackIcon, text));
  }
  // The slots have just received their buttons, so the group is laid out again before init reads
  // its height.
  _buttons->readjustLayout();
}

void MainScreen::captionBars() {
  for (const auto& slot : {_products, _myaccount, _stores}) {
    // A slot is empty until init has built the bars, so an earlier call passes over it.
    if (!slot) continue;
    for (const auto& child : slot->children())
      if (auto button = std::dynamic_pointer_cast<ButtonTB>(child)) button->recaption();
  }
}

// ---- activation events ----

void MainScreen::onTriggered(lumo::Event& event) {
  auto* button = event.targetAs<lumo::DisplayObject>();
  if (button == nullptr) return;
  const ButtonName name(button->name());
  const std::string& kind = name.kind();
  if (kind == "subcat") {
    // The category being left is pushed before the new one is set, because goBack pops it to
    // return there.
    Game::lastcat.push_back(Game::_currCat);
    Game::currCat(name.id());
  } else if (kind == "_back") {
    goBack();
  } else if (kind == "Products") {
    showlastProd();
  } else if (kind == "MyAccount") {
    showMyAccount();
  } else if (kind == "MyCart") {
    showCart();
  } else if (kind == "favourites") {
    showFavourites();
  }
}

bool MainScreen::stepBack() {
  // On the category screen there is nowhere to go back to: false tells the caller that no step was
  // taken.
  if (categoryScreen_ && container->contains(categoryScreen_.get())) return false;
  goBack();
  return true;
}

void MainScreen::goBack() {
  // Favourites are not part of the category trail, so leaving them does not touch lastcat. A
  // category list beneath them comes back with two per row, whatever it had before.
  if (auto list = shownProductList(); list && list->source() == ProductsListScreen::Source::Favourites) {
    if (favouritesOverCategory_) {
      showprodlist2();
    } else {
      showCategoriesList();
    }
    return;
  }
  if (Game::lastcat.empty()) {
    showCategoriesList();
    return;
  }
  // Copied before the pop, which destroys the element. After going from A to B to C the trail is
  // A, B: one step back opens B and leaves A.
  std::string parent = Game::lastcat.back();
  Game::lastcat.pop_back();
  Game::currCat(parent);
}

// ---- the content area ----

void MainScreen::showScreen(const std::shared_ptr<lumo::DisplayObject>& screen) {
  container->removeChildren(true);
  // The screen joins the container before its redraw, so it is drawn in place; content that is no
  // ScreenTB is shown as it is.
  container->addChild(screen);
  if (auto content = std::dynamic_pointer_cast<ScreenTB>(screen)) content->redraw();
}

void MainScreen::centreContent() {
  // Measured in the container's own coordinates, so a scale left from the last screen does not
  // count. Content 320 wide from x 0 on a stage of 400 gets pivot 160, x 200 and scale 1.25, and
  // so spans 0 to 400. Empty content keeps scale 1 instead of dividing by zero.
  const lumo::Rectangle bounds = container->getBounds(container.get());
  container->setPivotX(bounds.width / 2);
  container->setX(Game::stageWidth / 2.0);
  container->setScale(bounds.width > 0 ? Game::stageWidth / bounds.width : 1);
}

// A rebuild that is not to be shown leaves the screen on display, a product list
// keeping its back button; but when the old category screen was the one on display,
// the new one takes its place, so the content area never stays empty.
void MainScreen::showCategoriesList(bool show) {
  Game::firstLoaded = true;
  bool wasShown = false;
  if (categoryScreen_) {
    // Has to be asked before the old screen is taken out, as the answer decides below whether the
    // new one must fill the gap.
    wasShown = container->contains(categoryScreen_.get());
    if (wasShown) container->removeChild(categoryScreen_.get());
    categoryScreen_->dispose();
  }
  deleteAllProdPic();
  categoryScreen_ = std::make_shared<CategoriesList>(static_cast<int>(contentHeight_));
  // The new screen is then only held in categoryScreen_, where refresh and readjustCategList can
  // still reach it.
  if (!show && !wasShown) return;
  showBackButton(false);
  showScreen(categoryScreen_);
  centreContent();
}

void MainScreen::showlastProd() { showCategoriesList(true); }

void MainScreen::showProductList(int perRow, ProductsListScreen::Source source) {
  Game::firstLoaded = true;
  showBackButton(true);
  auto list = std::make_shared<ProductsListScreen>(perRow, static_cast<int>(contentHeight_),
                                                   static_cast<int>(rowPitchOf(perRow)), source);
  // Drawn once before it joins the content area and once more on show.
  list->redraw();
  showScreen(list);
  centreContent();
}

void MainScreen::showprodlist1() { showProductList(1); }
void MainScreen::showprodlist2() { showProductList(2); }
void MainScreen::showprodlist4() { showProductList(4); }

void MainScreen::showFavourites() {
  auto list = shownProductList();
  // Without this return, a second tap on the button would count the favourites list itself as a
  // category list, and goBack would then miss the category screen.
  if (list && list->source() == ProductsListScreen::Source::Favourites) return;
  favouritesOverCategory_ = list != nullptr;
  showProductList(2, ProductsListScreen::Source::Favourites);
}

// Null whenever the content area shows something else; the callers test for that.
std::shared_ptr<ProductsListScreen> MainScreen::shownProductList() const {
  for (const auto& child : container->children())
    if (auto list = std::dynamic_pointer_cast<ProductsListScreen>(child)) return list;
  return nullptr;
}

void MainScreen::zoomIN() {
  auto list = shownProductList();
  if (!list) return;
  // One step per call, from 4 to 2 to 1, where it stops. The source is passed on, so favourites
  // stay favourites.
  if (list->type() == 2) showProductList(1, list->source());
  else if (list->type() == 4) showProductList(2, list->source());
}

void MainScreen::zoomOUT() {
  auto list = shownProductList();
  if (!list) return;
  if (list->type() == 1) showProductList(2, list->source());
  else if (list->type() == 2) showProductList(4, list->source());
}

void MainScreen::prodlistUpdate() {
  if (auto list = shownProductList()) list->redraw();
}

void MainScreen::refresh(const std::string& screenName) {
  // The category screen is redrawn even while off display, the cart only while it is shown; other
  // names do nothing.
  if (screenName == "catlist" && categoryScreen_ && !categoryScreen_->isDisposed()) categoryScreen_->redraw();
  if (screenName == "mycart") {
    if (auto cart = shownCartPage()) cart->refresh();
  }
}

void MainScreen::readjustCategList() {
  if (categoryScreen_ && !categoryScreen_->isDisposed()) categoryScreen_->readjustLayoutAll();
}

// ---- pages ----

void MainScreen::showCart() {
  // Without a customer the account page opens and the content area keeps its screen.
  if (Catalogue::customer() == nullptr) {
    Game::showMyAccount();
    return;
  }
  // The page gets a function instead of a number, so it can ask for the height again after
  // placeBars has changed it.
  auto cart = std::make_shared<MyCartPage>([this] { return contentHeight(); });
  cart->setName("mycart");
  cart->refresh();
  showScreen(cart);
}

std::shared_ptr<MyCartPage> MainScreen::shownCartPage() const {
  for (const auto& child : container->children())
    if (auto cart = std::dynamic_pointer_cast<MyCartPage>(child)) return cart;
  return nullptr;
}

void MainScreen::showMyAccount() { Game::addOverlayFullPage(std::make_shared<MyAccountPage>()); }

void MainScreen::showProductPage(const std::string& productId) {
  // The container is left alone, so the screen beneath is still there when the page goes.
  Game::addOverlayFullPage(std::make_shared<ProductPage>(productId));
  RecentlyViewed::opened(productId);
}

// ---- pictures ----

void MainScreen::deleteAllProdPic() { TryLocalImageLoader::deleteProductPictures(); }
