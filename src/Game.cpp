/*
 * Sets up the controller and serves the small lookups that other code makes through the class. The
 * constructor works out the version text and the picture folders from the shared state, and the
 * destructor gives the layers back. Between them stand the shop's addresses, the one picture
 * cache, and the choice of a text by the shown language's position in the stored "langs" list.
 */
#include "src/Game.hpp"

#include "platform/display/TouchEvent.hpp"
#include "platform/json/Json.hpp"
#include "platform/layoutbuilder/LayoutBuilder.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/ScreenOperations.hpp"
#include "src/utils/PictureAddress.hpp"
#include "src/utils/PictureCache.hpp"
#include "src/utils/ReadData.hpp"

#include <iostream>
#include <system_error>

// The reference fields of the class are bound to the members of this one object, so assigning
// Game::lang writes state.lang.
AppState Game::state;

std::string Game::versionText() {
  std::string text = ios ? "i" : "a";
  text += lumo::Runtime::versionNumber();
  return text;
}

Game::Game() {
  mobile = true;
  // versionText() reads `ios`, so that flag has to be set before a controller is made.
  version = versionText();
  contentDir = lumo::Runtime::current().storageDir() / "content";
  catImagesDir = contentDir / shopHost() / "img" / "c";
  std::error_code ignored;
  // The error code keeps a folder that can't be made from throwing out of the constructor.
  std::filesystem::create_directories(catImagesDir, ignored);
  addEventListener(lumo::TouchEvent::TOUCH, [this](lumo::Event& e) { onZoomTouch(static_cast<lumo::TouchEvent&>(e)); });
}

// The layers and the layout machinery live in class-wide fields; they go with the
// controller, while the display engine's libraries still exist. A newer controller
// keeps the screens it was given.
Game::~Game() {
  // ownScreens_ is destroyed only after this body, so the class-wide pointer is cleared before it
  // could dangle.
  if (screens_ == ownScreens_.get()) screens_ = nullptr;
  layoutBuilder.reset();
  _assetMediator.reset();
  _mainScreen.reset();
  overlay.reset();
  messageLayer.reset();
  progressLayer.reset();
  overlayContent.reset();
}

double Game::documentLeft() { return (stageWidth - WIDTH) / 2; }

std::string Game::serviceUrl() { return shopUrl + "/appservice/App.php"; }

// The same host the picture addresses and the cache folders use.
std::string Game::shopHost() { return PictureAddress::hostOf(shopUrl); }

PictureAddress Game::shopPictures() { return PictureAddress(shopUrl, sclaleFactor); }

int Game::getLangArrayItem(int languageId) {
  const boost::json::value* langs = lumo::json::member(settings, "langs");
  if (langs == nullptr) return 0;
  if (const boost::json::array* list = langs->if_array()) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const boost::json::value* id = lumo::json::member((*list)[i], "id");
      if (id != nullptr && lumo::json::leadingIntOf(*id) == languageId) return static_cast<int>(i);
    }
  }
  return 3;
}

namespace {
std::unique_ptr<PictureCache>& pictureCacheSlot() {
  static std::unique_ptr<PictureCache> cache;
  return cache;
}
}  // namespace

PictureCache& Game::pictureCache() {
  std::unique_ptr<PictureCache>& cache = pictureCacheSlot();
  // A changed contentDir replaces the cache, which ends the old object: take the reference anew
  // for each use instead of keeping it.
  if (!cache || cache->folder() != contentDir)
    cache = std::make_unique<PictureCache>(contentDir, std::uintmax_t{LUMO_PICTURE_CACHE_BYTES});
  return *cache;
}

// Dropping the object is enough, as the next pictureCache() call builds a new one. References
// handed out earlier are invalid from here on.
void Game::remeasurePictureCache() { pictureCacheSlot().reset(); }

std::size_t Game::shownLanguagePosition() { return languagePosition(lumo::json::member(settings, "langs"), lang); }

std::size_t Game::languagePosition(const boost::json::value* langs, std::string_view code) {
  const boost::json::array* list = langs != nullptr ? langs->if_array() : nullptr;
  if (list == nullptr) return 0;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const boost::json::value* isoCode = lumo::json::member((*list)[i], "iso_code");
    if (isoCode != nullptr && isoCode->is_string() && isoCode->get_string() == code) return i;
  }
  return 0;
}

std::string Game::shownText(const boost::json::value* perLanguage) {
  return shownText(perLanguage, shownLanguagePosition());
}

std::string Game::shownText(const boost::json::value* perLanguage, std::size_t position) {
  const boost::json::value* languages = perLanguage != nullptr ? lumo::json::member(*perLanguage, "language") : nullptr;
  if (languages == nullptr) return "";
  if (const boost::json::string* only = languages->if_string()) return std::string(*only);
  const boost::json::array* list = languages->if_array();
  if (list == nullptr) return "";
  // An empty text at the position is still a text and is returned as it is. With ["Alma",
  // "Apple"], position 1 gives "Apple" and position 5 falls through to the loop, which gives
  // "Alma".
  if (position < list->size() && (*list)[position].is_string()) return std::string((*list)[position].get_string());
  for (const boost::json::value& entry : *list)
    if (entry.is_string()) return std::string(entry.get_string());
  return "";
}

void Game::addToReadfromnetArray(std::shared_ptr<ReadData> request) { readfromnet.push_back(std::move(request)); }

void Game::refresh() {
  if (screens_) screens_->readjustCategList();
  if (lumo::json::member(settings, "customer") != nullptr) reqUserUpdate();
}

void Game::settleLanguage() {
  // `lang` is settled first because the words table is switched by it; the captions are redone
  // last, once the table has changed.
  if (lang != "hu") lang = "en";
  l.currLang(lang);
  if (screens_) screens_->captionBars();
}

void Game::trace(const std::string& line) { std::cerr << "[lumo] " << line << '\n'; }
