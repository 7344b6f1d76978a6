// Screen operations of the controller: the overlay, message and progress layers, the
// picture-cache deletions and the main-screen operations reached through Game. Each
// call is also recorded in screenCalls (name and arguments) while recording is on.
#include "platform/display/AssetManager.hpp"
#include "platform/display/BlurFilter.hpp"
#include "platform/display/Event.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"
#include "src/screens/ButtonVantor.hpp"
#include "src/screens/CenteredLabelBox.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/RotateProgressImage.hpp"

#include <system_error>

namespace {

constexpr double kDialogBackdropAlpha = 0.5;
constexpr double kMessageBackdropAlpha = 0.8;
constexpr double kProgressBackdropAlpha = 0.5;

void record(const std::string& call) {
  if (Game::recordScreenCalls) Game::screenCalls.push_back(call);
}

void removeFolder(const std::filesystem::path& folder) {
  std::error_code ignored;  // a folder that is not there is no error
  std::filesystem::remove_all(folder, ignored);
}

std::string beforeUnderscore(const std::string& text) { return text.substr(0, text.find('_')); }

double nowMs() { return lumo::Runtime::current().loop().nowMs(); }

double messageShownAtMs = 0;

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

void setMainScreenBlocked(bool blocked) {
  Game::_mainScreen->setFilter(blocked ? lightBlur() : nullptr);
  Game::_mainScreen->setTouchable(!blocked);
}

// Empties the overlay for a new page or dialog and remembers it; false when the new
// one has nothing to show.
bool replaceOverlayContent(const std::shared_ptr<lumo::Sprite>& content) {
  Game::overlay->removeChildren(true);
  Game::overlay->setFilter(nullptr);
  Game::overlayContent = content;
  return content->numChildren() > 0;
}

}  // namespace

// ---- overlay, message and progress layers ----

void Game::addOverlayFullPage(std::shared_ptr<lumo::Sprite> page) {
  record("addOverlayFullPage()");
  if (!overlay || !replaceOverlayContent(page)) return;
  page->setY(page->y() + statusBarHeight);
  auto wrapper = std::make_shared<lumo::Sprite>();
  wrapper->addChild(page);
  overlay->addChild(wrapper);
}

void Game::addOverlay(std::shared_ptr<lumo::Sprite> dialog) {
  record("addOverlay()");
  if (!overlay || !replaceOverlayContent(dialog)) return;
  setMainScreenBlocked(true);
  auto wrapper = std::make_shared<lumo::Sprite>();
  auto backdrop = wrapper->addChild(makeBackdrop("white", kDialogBackdropAlpha));
  backdrop->addEventListener(lumo::Event::TRIGGERED, [](lumo::Event& e) { removeOverlay(&e); });
  const lumo::Rectangle bounds = dialog->getBounds(dialog.get());
  dialog->setPivotX(bounds.x + bounds.width / 2);
  dialog->setPivotY(bounds.y + bounds.height / 2);
  dialog->setPosition(stageWidth / 2.0, stageHeight / 2.0 + (stageHeightFull - stageHeight));
  wrapper->addChild(dialog);
  overlay->addChild(wrapper);
}

void Game::removeOverlay(lumo::Event* backdropEvent) {
  record("removeOverlay()");
  if (!overlay) return;
  auto* backdrop = backdropEvent != nullptr ? backdropEvent->targetAs<lumo::DisplayObject>() : nullptr;
  // A closed page or dialog is disposed with its wrapper at once, not kept until the
  // next overlay replaces it.
  if (backdrop != nullptr && backdrop->parent() != nullptr) {
    overlay->removeChild(backdrop->parent(), true);
  } else {
    overlay->removeChildren(true);
  }
  if (overlay->numChildren() == 0) {
    overlayContent.reset();
    setMainScreenBlocked(false);
  }
  MainScreen::deleteAllProdPic();
}

void Game::addMessage(const std::string& text, const std::string& afterAction) {
  record("addMessage(" + text + (afterAction.empty() ? "" : ", " + afterAction) + ")");
  if (!messageLayer) return;
  messageLayer->removeChildren(true);
  overlay->setFilter(lightBlur());
  auto backdrop = messageLayer->addChild(makeBackdrop("black", kMessageBackdropAlpha));
  backdrop->setName("cancel");
  messageLayer->setName(afterAction);
  messageShownAtMs = nowMs();
  auto label = std::make_shared<CenteredLabelBox>(l.getLang(text), stageWidth, stageHeight / 2);
  label->setTouchable(false);
  label->setY(stageHeight / 2.0 - label->height() / 2);
  messageLayer->addChild(label);
}

void Game::onMessageButton() {
  if (beforeUnderscore(messageLayer->name()) == "categorylist") _mainScreen->showlastProd();
  messageLayer->setName("");
  removeMessage();
}

double Game::messageAgeMs() { return nowMs() - messageShownAtMs; }

void Game::removeMessage() {
  record("removeMessage()");
  if (!messageLayer) return;
  messageLayer->removeChildren(true);
  overlay->setFilter(nullptr);
  messageLayer->setName("");
}

void Game::showProgressInd() {
  record("showProgressInd()");
  if (!progressLayer) return;
  progressLayer->addChild(makeBackdrop("black", kProgressBackdropAlpha));
  progressLayer->addChild(std::make_shared<RotateProgressImage>());
}

void Game::hideProgressInd() {
  record("hideProgressInd()");
  if (progressLayer && progressLayer->numChildren() > 0) progressLayer->removeChildren(true);
}

bool Game::progressShown() { return progressLayer && progressLayer->numChildren() > 0; }

void Game::deleteCatPictures() {
  record("deleteCatPictures()");
  removeFolder(catImagesDir);
  remeasurePictureCache();
  std::erase_if(loadedTextures, [](const auto& entry) { return entry.first.find("-appCateg") != std::string::npos; });
  showCategoriesList(false);
}

void Game::deleteContentDir() {
  record("deleteContentDir()");
  removeFolder(contentDir);
  remeasurePictureCache();
}

void Game::currCat(const std::string& categoryId) {
  record("currCat(" + categoryId + ")");
  _currCat = categoryId;
  if (_mainScreen) _mainScreen->showprodlist2();
}

// ---- main-screen operations ----

void Game::showCategoriesList(bool show) {
  record(show ? "showCategoriesList()" : "showCategoriesList(false)");
  firstLoaded = true;
  if (_mainScreen) _mainScreen->showCategoriesList(show);
}

void Game::showlastProd() {
  record("showlastProd()");
  firstLoaded = true;
  if (_mainScreen) _mainScreen->showlastProd();
}

void Game::showCart() {
  record("showCart()");
  if (_mainScreen) _mainScreen->showCart();
}

void Game::showMyAccount() {
  record("showMyAccount()");
  if (_mainScreen) _mainScreen->showMyAccount();
}

void Game::goMyAccountPage() { showMyAccount(); }

void Game::prodlistUpdate() {
  record("prodlistUpdate()");
  if (_mainScreen) _mainScreen->prodlistUpdate();
}

void Game::refreshScreen(const std::string& screenName) {
  record("refresh(" + screenName + ")");
  if (_mainScreen) _mainScreen->refresh(screenName);
}

void Game::showFavourites() {
  record("showFavourites()");
  if (_mainScreen) _mainScreen->showFavourites();
}

void Game::reqShowProduct(const std::string& productId) {
  record("showProductPage(" + productId + ")");
  if (_mainScreen) _mainScreen->showProductPage(productId);
}

