#include "platform/display/AssetManager.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"

#include <system_error>

namespace {

constexpr int kKeySpace = 32;
constexpr int kKeyX = 88;

// Space switches the statistics display; X drops the rendering context (every
// texture is uploaded again on the next frame). No other key is handled.
void onKey(lumo::Stage& stage, int keyCode) {
  if (keyCode == kKeySpace) {
    stage.setShowStats(!stage.showStats());
  } else if (keyCode == kKeyX) {
    lumo::Texture::releaseAllGpu();
    stage.markDirty();
  }
}

void attachKeyHandler(const std::weak_ptr<Game>& self) {
  lumo::Runtime::current().keyDown.connect([self](int keyCode) {
    auto game = self.lock();
    if (game && game->stage()) onKey(*game->stage(), keyCode);
  });
}

}  // namespace

void Game::aa_start(std::shared_ptr<lumo::AssetManager> assetSet, int scaleFactor) {
  // Category pictures are fetched again on every start.
  std::error_code ignored;
  std::filesystem::remove_all(catImagesDir, ignored);

  assets = std::move(assetSet);
  sclaleFactor = scaleFactor;
  version = (ios ? "i" : "a") + lumo::Runtime::versionNumber();
  const lumo::Stage* display = stage();
  stageWidth = static_cast<int>(display->stageWidth());
  statusBarHeight = ios ? GAP * 2.2 : 0;
  stageHeight = static_cast<int>(display->stageHeight() - statusBarHeight);
  stageHeightFull = static_cast<int>(display->stageHeight());

  std::weak_ptr<Game> self = weakAs<Game>();
  if (assets->numQueuedAssets() == 0) {
    attachKeyHandler(self);
    return;
  }
  assets->loadQueue([self](double ratio) {
    if (ratio >= 1) attachKeyHandler(self);
  });
}
