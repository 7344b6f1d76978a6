// Screen operations of the controller. Until the shell draws the layers, each call is
// recorded in screenCalls (name and arguments) so the data side can be checked.
#include "src/Game.hpp"

#include <system_error>

std::vector<std::string> Game::screenCalls;

namespace {

void record(const std::string& call) { Game::screenCalls.push_back(call); }

void removeFolder(const std::filesystem::path& folder) {
  std::error_code ignored;  // a folder that is not there is no error
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

void Game::addMessage(const std::string& text, const std::string& afterAction) {
  record("addMessage(" + text + (afterAction.empty() ? "" : ", " + afterAction) + ")");
}

void Game::removeOverlay() { record("removeOverlay()"); }

void Game::showProgressInd() { record("showProgressInd()"); }

void Game::hideProgressInd() { record("hideProgressInd()"); }

void Game::deleteCatPictures() {
  record("deleteCatPictures()");
  removeFolder(catImagesDir);
  std::erase_if(loadedTextures, [](const auto& entry) { return entry.first.find("-appCateg") != std::string::npos; });
  showCategoriesList(false);
}

void Game::deleteContentDir() {
  record("deleteContentDir()");
  removeFolder(contentDir);
}

void Game::showCategoriesList(bool show) {
  record(show ? "showCategoriesList()" : "showCategoriesList(false)");
  firstLoaded = true;
}

void Game::showlastProd() {
  record("showlastProd()");
  firstLoaded = true;
}

void Game::showCart() { record("showCart()"); }

void Game::showMyAccount() { record("showMyAccount()"); }

void Game::goMyAccountPage() { showMyAccount(); }

void Game::prodlistUpdate() { record("prodlistUpdate()"); }

void Game::refreshScreen(const std::string& screenName) { record("refresh(" + screenName + ")"); }

void Game::reqShowProduct(const std::string& productId) { record("showProductPage(" + productId + ")"); }
