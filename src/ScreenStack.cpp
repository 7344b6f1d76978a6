/*
 * Keeps four sibling layers on the root display object, from the bottom up main screen, overlay,
 * message and progress, and opens, closes and blocks what lies in them. The layers are shared
 * state in Game, so the functions that open or close something test for them and do nothing until
 * buildMainScreen has made them. Opening a page or dialog empties the overlay first, so one is on
 * show at a time, while messages and the progress picture cover it from their own layers. The back
 * key works through the same stack from the top down. The remaining functions pass calls on to the
 * main screen.
 */
#include "src/ScreenStack.hpp"

#include "platform/display/AssetManager.hpp"
#include "platform/display/BlurFilter.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"
#include "src/layouts/LayoutMachinery.hpp"
#include "src/overwrites/TryLocalImageLoader.hpp"
#include "src/screens/ButtonVantor.hpp"
#include "src/screens/CenteredLabelBox.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/MyThemeNew.hpp"
#include "src/screens/PageTB.hpp"
#include "src/screens/RotateProgressImage.hpp"
#include "src/screens/TryLocalImageLoaderF.hpp"

namespace {

constexpr double kDialogBackdropAlpha = 0.5;
constexpr double kMessageBackdropAlpha = 0.8;
constexpr double kProgressBackdropAlpha = 0.5;

// Without an underscore, find gives npos and substr returns the whole text: "categorylist" and
// "categorylist_12" both give "categorylist".
std::string beforeUnderscore(const std::string& text) { return text.substr(0, text.find('_')); }

double nowMs() { return lumo::Runtime::current().loop().nowMs(); }

// A full-stage image button that catches every touch reaching it and does not shrink.
std::shared_ptr<ButtonVantor> makeBackdrop(const char* textureName, double alpha) {
  auto backdrop = std::make_shared<ButtonVantor>(Game::assets->getTexture(textureName));
  backdrop->setWidth(Game::stageWidth);
  backdrop->setHeight(Game::stageHeightFull);
  backdrop->setScaleWhenDown(1);
  backdrop->setAlpha(alpha);
  return backdrop;
}

std::shared_ptr<lumo::BlurFilter> lightBlur() { return std::make_shared<lumo::BlurFilter>(1, 1, 0.5); }

// Needs the main screen to exist. The callers test Game::overlay instead, which is enough because
// addLayers creates the main screen before the overlay.
void setMainScreenBlocked(bool blocked) {
  Game::_mainScreen->setFilter(blocked ? lightBlur() : nullptr);
  Game::_mainScreen->setTouchable(!blocked);
}

// Empties the overlay for a new page or dialog and remembers it; false when the new
// one has nothing to show.
bool replaceOverlayContent(const std::shared_ptr<lumo::Sprite>& content) {
  Game::overlay->removeChildren(true);
  // addMessage blurs the overlay, so a page opened while a message is up would otherwise stay
  // blurred.
  Game::overlay->setFilter(nullptr);
  Game::overlayContent = content;
  return content->numChildren() > 0;
}

}  // namespace

std::shared_ptr<Game> ScreenStack::createRoot(lumo::Stage& stage) {
  auto game = stage.createRoot<Game>();
  // The stack keeps a plain reference to the game, so the game has to exist first and must outlive
  // the stack.
  game->useScreens(std::make_unique<ScreenStack>(*game));
  return game;
}

ScreenStack::ScreenStack(Game& root) : root_(root), theme_(std::make_unique<MyThemeNew>()) {}

// Defined here because the header only declares MyThemeNew, and unique_ptr needs the complete type
// to delete it.
ScreenStack::~ScreenStack() = default;

// ---- start ----

void ScreenStack::setUpLayouts() {
  LayoutMachinery::Parts machinery = LayoutMachinery::setUp(Game::assets);
  Game::_assetMediator = std::move(machinery.assetMediator);
  Game::layoutBuilder = std::move(machinery.builder);
}

void ScreenStack::buildMainScreen() {
  // The layers are made on the first call only; a later call positions and initialises the same
  // main screen again.
  if (!Game::_mainScreen) addLayers();
  Game::_mainScreen->setY(Game::statusBarHeight);
  Game::_mainScreen->init();
}

void ScreenStack::addLayers() {
  // A later sibling lies above an earlier one, so this order puts a message over a dialog and the
  // progress picture over both.
  Game::_mainScreen = root_.addChild(std::make_shared<MainScreen>());
  Game::overlay = root_.addChild(std::make_shared<lumo::Sprite>());
  Game::messageLayer = root_.addChild(std::make_shared<lumo::Sprite>());
  Game::progressLayer = root_.addChild(std::make_shared<lumo::Sprite>());
  // The listener sits on the layer, which stays, because the backdrop beneath the tap is rebuilt
  // for each message.
  Game::messageLayer->addEventListener(lumo::Event::TRIGGERED, [this](lumo::Event&) {
    // A tap sooner than the guard time after the message appeared is ignored, so the second half
    // of a double tap does not close it unread.
    if (messageAgeMs() >= Game::kMessageTapGuardMs) onMessageButton();
  });
}

void ScreenStack::reloadFailedPictures() {
  TryLocalImageLoaderF::reloadFailed();
  TryLocalImageLoader::reloadFailed();
}

// ---- overlay, message and progress layers ----

void ScreenStack::addOverlayFullPage(std::shared_ptr<lumo::Sprite> page) {
  // An empty page still clears what the overlay held, since the content is replaced before the
  // test for children.
  if (!Game::overlay || !replaceOverlayContent(page)) return;
  // Added to the page's own y, so an offset the page has set is kept below the status bar.
  page->setY(page->y() + Game::statusBarHeight);
  auto wrapper = std::make_shared<lumo::Sprite>();
  wrapper->addChild(page);
  Game::overlay->addChild(wrapper);
}

void ScreenStack::addOverlay(std::shared_ptr<lumo::Sprite> dialog) {
  if (!Game::overlay || !replaceOverlayContent(dialog)) return;
  // Only dialogs block the main screen; addOverlayFullPage leaves it unblurred and touchable.
  setMainScreenBlocked(true);
  auto wrapper = std::make_shared<lumo::Sprite>();
  auto backdrop = wrapper->addChild(makeBackdrop("white", kDialogBackdropAlpha));
  // The event travels along because its target, the backdrop, leads removeOverlay to the wrapper
  // that holds both backdrop and dialog.
  backdrop->addEventListener(lumo::Event::TRIGGERED, [](lumo::Event& e) { Game::removeOverlay(&e); });
  // Measured in the dialog's own coordinates, so the pivot is its visual centre wherever its
  // content starts: x -10 and width 300 give pivot 140.
  const lumo::Rectangle bounds = dialog->getBounds(dialog.get());
  dialog->setPivotX(bounds.x + bounds.width / 2);
  dialog->setPivotY(bounds.y + bounds.height / 2);
  // Centres in the lower stageHeight units of the full stage: with heights 1000 and 1040, y is 500
  // + 40 = 540.
  dialog->setPosition(Game::stageWidth / 2.0, Game::stageHeight / 2.0 + (Game::stageHeightFull - Game::stageHeight));
  wrapper->addChild(dialog);
  Game::overlay->addChild(wrapper);
}

// With a null event, as from the back key, the whole overlay is emptied; with a backdrop event
// just that backdrop's wrapper goes.
void ScreenStack::removeOverlay(lumo::Event* backdropEvent) {
  if (!Game::overlay) return;
  auto* backdrop = backdropEvent != nullptr ? backdropEvent->targetAs<lumo::DisplayObject>() : nullptr;
  // A closed page or dialog is disposed with its wrapper at once, not kept until the
  // next overlay replaces it.
  if (backdrop != nullptr && backdrop->parent() != nullptr) {
    Game::overlay->removeChild(backdrop->parent(), true);
  } else {
    Game::overlay->removeChildren(true);
  }
  // The main screen is released only once no wrapper is left above it.
  if (Game::overlay->numChildren() == 0) {
    Game::overlayContent.reset();
    setMainScreenBlocked(false);
  }
  MainScreen::deleteAllProdPic();
}

void ScreenStack::addMessage(const std::string& text, const std::string& afterAction) {
  if (!Game::messageLayer) return;
  Game::messageLayer->removeChildren(true);
  Game::overlay->setFilter(lightBlur());
  auto backdrop = Game::messageLayer->addChild(makeBackdrop("black", kMessageBackdropAlpha));
  backdrop->setName("cancel");
  // The layer's name carries the after-action until onMessageButton reads it.
  Game::messageLayer->setName(afterAction);
  messageShownAtMs_ = nowMs();
  auto label = std::make_shared<CenteredLabelBox>(Game::l.getLang(text), Game::stageWidth, Game::stageHeight / 2);
  // The label lets touches through, so a tap on the text reaches the backdrop and closes the
  // message too.
  label->setTouchable(false);
  label->setY(Game::stageHeight / 2.0 - label->height() / 2);
  Game::messageLayer->addChild(label);
}

void ScreenStack::onMessageButton() {
  // The name has to be read before the message closes, because closing blanks it.
  if (beforeUnderscore(Game::messageLayer->name()) == "categorylist") Game::_mainScreen->showlastProd();
  Game::messageLayer->setName("");
  Game::removeMessage();
}

double ScreenStack::messageAgeMs() const { return nowMs() - messageShownAtMs_; }

// Closing this way drops a pending after-action without running it; only onMessageButton acts on
// it.
void ScreenStack::removeMessage() {
  if (!Game::messageLayer) return;
  Game::messageLayer->removeChildren(true);
  Game::overlay->setFilter(nullptr);
  Game::messageLayer->setName("");
}

// Calls are not counted: a second one adds another backdrop and picture, and a single
// hideProgressInd clears them all.
void ScreenStack::showProgressInd() {
  if (!Game::progressLayer) return;
  Game::progressLayer->addChild(makeBackdrop("black", kProgressBackdropAlpha));
  Game::progressLayer->addChild(std::make_shared<RotateProgressImage>());
}

void ScreenStack::hideProgressInd() {
  if (progressShown()) Game::progressLayer->removeChildren(true);
}

bool ScreenStack::progressShown() const { return Game::progressLayer && Game::progressLayer->numChildren() > 0; }

void ScreenStack::backKey() {
  // While progress is shown the key is swallowed, so nothing beneath changes.
  if (!Game::_mainScreen || progressShown()) return;
  // Has the same effect as a tap, after-action included, but without the guard time.
  if (Game::messageLayer->numChildren() > 0) return onMessageButton();
  if (Game::overlay->numChildren() > 0) {
    auto page = std::dynamic_pointer_cast<PageTB>(Game::overlayContent);
    // A PageTB may close an inner part first and stay open; other content, or a page with nothing
    // left to close, is removed.
    if (!page || !page->closeTopPart()) Game::removeOverlay();
    return;
  }
  // When the main screen has no step left to undo, the app goes to the background instead of
  // ending.
  if (!Game::_mainScreen->stepBack()) lumo::Runtime::current().moveToBackground();
}

// ---- the main screen ----

MainScreen* ScreenStack::mainScreen() const { return Game::_mainScreen.get(); }

// Like the forwards below, this does nothing while the main screen is not built.
void ScreenStack::showCategoriesList(bool show) {
  if (MainScreen* main = mainScreen()) main->showCategoriesList(show);
}

void ScreenStack::showlastProd() {
  if (MainScreen* main = mainScreen()) main->showlastProd();
}

void ScreenStack::showprodlist2() {
  if (MainScreen* main = mainScreen()) main->showprodlist2();
}

void ScreenStack::showCart() {
  if (MainScreen* main = mainScreen()) main->showCart();
}

void ScreenStack::showMyAccount() {
  if (MainScreen* main = mainScreen()) main->showMyAccount();
}

void ScreenStack::showFavourites() {
  if (MainScreen* main = mainScreen()) main->showFavourites();
}

void ScreenStack::showProductPage(const std::string& productId) {
  if (MainScreen* main = mainScreen()) main->showProductPage(productId);
}

void ScreenStack::prodlistUpdate() {
  if (MainScreen* main = mainScreen()) main->prodlistUpdate();
}

void ScreenStack::refresh(const std::string& screenName) {
  if (MainScreen* main = mainScreen()) main->refresh(screenName);
}

void ScreenStack::readjustCategList() {
  if (MainScreen* main = mainScreen()) main->readjustCategList();
}

void ScreenStack::captionBars() {
  if (MainScreen* main = mainScreen()) main->captionBars();
}

bool ScreenStack::showsCartPage() const {
  const MainScreen* main = mainScreen();
  return main != nullptr && main->shownCartPage() != nullptr;
}

// The pointer is borrowed from the main screen, which keeps ownership, and is null before the
// screen is built.
lumo::Sprite* ScreenStack::contentArea() const {
  const MainScreen* main = mainScreen();
  return main != nullptr ? main->container.get() : nullptr;
}

void ScreenStack::zoomIN() {
  if (MainScreen* main = mainScreen()) main->zoomIN();
}

void ScreenStack::zoomOUT() {
  if (MainScreen* main = mainScreen()) main->zoomOUT();
}
