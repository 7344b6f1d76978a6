// The instance side of the controller: the start, the main menu, the developer keys
// and the pinch on the content area.
#include "platform/controls/TextInput.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/layoutbuilder/LayoutBuilder.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"
#include "src/ScreenOperations.hpp"
#include "src/layouts/EmbeddedAssets.hpp"
#include "src/layouts/ParsedLayouts.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace {

constexpr double kStatusBarGaps = 2.2;
constexpr int kKeySpace = 32;
constexpr int kKeyX = 88;
constexpr int kKeyBack = 27;

double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Whether every finger on the stage has just come down: a new gesture.
bool beginsGesture(const lumo::TouchEvent& event) {
  const auto& touches = event.touches();
  return !touches.empty() && std::all_of(touches.begin(), touches.end(), [](const lumo::Touch& touch) {
    return touch.phase() == lumo::TouchPhase::Began;
  });
}

}  // namespace

std::shared_ptr<lumo::DisplayObject> Game::buildLayout(const std::string& name, bool trim,
                                                       lumo::LayoutOwner* owner) {
  const boost::json::value* document = ParsedLayouts::get(name);
  if (document == nullptr) throw std::logic_error("layout document " + name + " is not loaded");
  return layoutBuilder->create(*document, trim, owner);
}

void Game::aa_start(std::shared_ptr<lumo::AssetManager> assetSet, int scaleFactor) {
  assets = std::move(assetSet);
  sclaleFactor = scaleFactor;
  if (screens_) screens_->setUpLayouts();
  EmbeddedAssets::enqueueInto(*assets);

  version = versionText();
  const lumo::Stage* display = stage();
  stageWidth = static_cast<int>(display->stageWidth());
  statusBarHeight = ios ? GAP * kStatusBarGaps : 0;
  stageHeight = static_cast<int>(display->stageHeight() - statusBarHeight);
  stageHeightFull = static_cast<int>(display->stageHeight());

  std::weak_ptr<Game> self = weakAs<Game>();
  // The main menu reads the store: it waits for the start's read of the file, if that
  // is still running on its worker, without holding up the event thread.
  auto continueWhenLoaded = [self] {
    afterSettingsPreread([self] {
      if (auto game = self.lock()) {
        game->listenForKeys();
        game->listenForLowMemory();
        game->showMainMenu();
      }
    });
  };
  if (assets->numQueuedAssets() == 0) {
    continueWhenLoaded();
    return;
  }
  assets->loadQueue([continueWhenLoaded](double ratio) {
    if (ratio >= 1) continueWhenLoaded();
  });
}

// ---- main menu ----

void Game::showMainMenu() {
  lumo::Runtime::current().requestGarbageCollection();
  if (screens_) screens_->buildMainScreen();
  aa_readwriteSOL();  // settles the language too
  reqFirstLoad();
}

// ---- keys ----

void Game::listenForKeys() {
  std::weak_ptr<Game> self = weakAs<Game>();
  lumo::Runtime::current().keyDown.connect([self](int keyCode) {
    if (auto game = self.lock()) game->onKey(keyCode);
  });
}

void Game::listenForLowMemory() {
  std::weak_ptr<Game> self = weakAs<Game>();
  lumo::Runtime::current().lowMemory.connect([self] {
    if (self.lock()) dropUnshownPictures();
  });
}

void Game::dropUnshownPictures() {
  std::erase_if(loadedTextures, [](const auto& entry) {
    const std::shared_ptr<lumo::DisplayObject> shown = entry.second.sprite.lock();
    return !shown || shown->stage() == nullptr;
  });
}

void Game::onKey(int keyCode) {
  lumo::Stage* display = stage();
  if (display == nullptr) return;
  if (keyCode == kKeyBack) {
    if (screens_) screens_->backKey();
    return;
  }
  if (lumo::TextInput::focusedInput() != nullptr) return;
  if (keyCode == kKeySpace) {
    display->setShowStats(!display->showStats());
  } else if (keyCode == kKeyX) {
    // Every texture leaves the GPU and is uploaded again for the next frame.
    lumo::Texture::releaseAllGpu();
    display->markDirty();
  }
}

// ---- pinch ----

void Game::onZoomTouch(const lumo::TouchEvent& event) {
  lumo::Sprite* area = contentArea();
  if (area == nullptr) return;
  lumo::Sprite& content = *area;
  // The lift of a gesture goes unheard when the list under the fingers was replaced
  // meanwhile; the next gesture starts afresh all the same.
  if (beginsGesture(event)) {
    zoom = false;
    zoomable = true;
  }
  const auto moving = event.getTouches(&content, lumo::TouchPhase::Moved);
  const auto ended = event.getTouches(&content, lumo::TouchPhase::Ended);
  if (!ended.empty() || moving.size() == 1) content.setScale(1);
  if (moving.size() == 2) {
    const lumo::Touch& a = *moving[0];
    const lumo::Touch& b = *moving[1];
    const double before = distance(a.previousGlobalX(), a.previousGlobalY(), b.previousGlobalX(), b.previousGlobalY());
    const double now = distance(a.globalX(), a.globalY(), b.globalX(), b.globalY());
    // Two fingers that came from one point give no ratio; that report is skipped.
    if (before > 0) {
      if (content.scaleX() > ZOOM_MIN && content.scaleX() < ZOOM_MAX) {
        const double ratio = now / before;
        content.setScaleX(content.scaleX() * ratio);
        content.setScaleY(content.scaleY() * ratio);
        zoom = true;
      } else {
        zoomINOUT();
        zoomable = false;
      }
    }
  }
  if (!event.getTouches(this, lumo::TouchPhase::Ended).empty()) {
    zoom = false;
    zoomable = true;
  }
}

lumo::Sprite* Game::contentArea() { return screens_ ? screens_->contentArea() : nullptr; }

void Game::zoomINOUT() {
  lumo::Sprite* content = contentArea();
  if (!zoomable || content == nullptr) return;
  const double scale = content->scaleX();
  if (scale > 1) {
    screens_->zoomIN();
  } else if (scale < 1) {
    screens_->zoomOUT();
  }
  zoom = false;
}
