// Screen operations of the controller: the overlay, message and progress layers and
// the main-screen operations reached through Game, carried out by the screens above it
// (ScreenOperations) once it has them, and the picture-cache deletions. Each call is
// also recorded in screenCalls (name and arguments) while recording is on.
#include "src/Game.hpp"
#include "src/ScreenOperations.hpp"

#include <system_error>

namespace {

// Callers build the call text before the flag is tested here, so the string work is done even
// while recording is off.
void record(const std::string& call) {
  if (Game::recordScreenCalls) Game::screenCalls.push_back(call);
}

// The error_code overload keeps remove_all from throwing. It drops every failure the same way, so
// a file that cannot be deleted stays on disk and the caller is not told.
void removeFolder(const std::filesystem::path& folder) {
  std::error_code ignored;  // a folder that is not there is no error
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

// Non-owning pointer to the object held by ownScreens_. It is null until useScreens runs, so each
// forwarding method tests it first and without screens only records.
ScreenOperations* Game::screens_ = nullptr;

// Both members must change together: replacing ownScreens_ frees the previous object, and screens_
// would dangle if it were not set again. Passing null returns to recording only.
void Game::useScreens(std::unique_ptr<ScreenOperations> screens) {
  ownScreens_ = std::move(screens);
  screens_ = ownScreens_.get();
}

// ---- overlay, message and progress layers ----

void Game::addOverlayFullPage(std::shared_ptr<lumo::Sprite> page) {
  record("addOverlayFullPage()");
  if (screens_) screens_->addOverlayFullPage(std::move(page));
}

void Game::addOverlay(std::shared_ptr<lumo::Sprite> dialog) {
  record("addOverlay()");
  if (screens_) screens_->addOverlay(std::move(dialog));
}

void Game::removeOverlay(lumo::Event* backdropEvent) {
  record("removeOverlay()");
  if (screens_) screens_->removeOverlay(backdropEvent);
}

void Game::addMessage(const std::string& text, const std::string& afterAction) {
  // The action appears only when given: text "Hi" is recorded as "addMessage(Hi)", and with action
  // "cart" as "addMessage(Hi, cart)".
  record("addMessage(" + text + (afterAction.empty() ? "" : ", " + afterAction) + ")");
  if (screens_) screens_->addMessage(text, afterAction);
}

void Game::removeMessage() {
  record("removeMessage()");
  if (screens_) screens_->removeMessage();
}

void Game::showProgressInd() {
  record("showProgressInd()");
  if (screens_) screens_->showProgressInd();
}

void Game::hideProgressInd() {
  record("hideProgressInd()");
  if (screens_) screens_->hideProgressInd();
}

bool Game::progressShown() { return screens_ && screens_->progressShown(); }

// Textures are dropped by key, wherever "-appCateg" occurs in it, and before the list call, so
// that call finds them gone. The closing call records itself too, leaving two entries in
// screenCalls.
void Game::deleteCatPictures() {
  record("deleteCatPictures()");
  removeFolder(catImagesDir);
  remeasurePictureCache();
  std::erase_if(loadedTextures, [](const auto& entry) { return entry.first.find("-appCateg") != std::string::npos; });
  showCategoriesList(false);
}

// Unlike deleteCatPictures, this leaves loadedTextures and the current screen untouched.
void Game::deleteContentDir() {
  record("deleteContentDir()");
  removeFolder(contentDir);
  remeasurePictureCache();
}

void Game::currCat(const std::string& categoryId) {
  record("currCat(" + categoryId + ")");
  // Set before the screens are called, so the product list can already read the new category, and
  // set even when there are no screens.
  _currCat = categoryId;
  if (screens_) screens_->showprodlist2();
}

// ---- main-screen operations ----

void Game::showCategoriesList(bool show) {
  record(show ? "showCategoriesList()" : "showCategoriesList(false)");
  firstLoaded = true;
  if (screens_) screens_->showCategoriesList(show);
}

void Game::showlastProd() {
  record("showlastProd()");
  firstLoaded = true;
  if (screens_) screens_->showlastProd();
}

void Game::showCart() {
  record("showCart()");
  if (screens_) screens_->showCart();
}

void Game::showMyAccount() {
  record("showMyAccount()");
  if (screens_) screens_->showMyAccount();
}

// Recorded as "showMyAccount()", with no entry under its own name.
void Game::goMyAccountPage() { showMyAccount(); }

void Game::prodlistUpdate() {
  record("prodlistUpdate()");
  if (screens_) screens_->prodlistUpdate();
}

void Game::refreshScreen(const std::string& screenName) {
  record("refresh(" + screenName + ")");
  if (screens_) screens_->refresh(screenName);
}

void Game::showFavourites() {
  record("showFavourites()");
  if (screens_) screens_->showFavourites();
}

void Game::reqShowProduct(const std::string& productId) {
  // Recorded under the name of the ScreenOperations method, not of this one; refreshScreen does
  // likewise with "refresh".
  record("showProductPage(" + productId + ")");
  if (screens_) screens_->showProductPage(productId);
}
