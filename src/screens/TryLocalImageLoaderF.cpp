/*
 * Turns shop ids into picture addresses and loads them through one path, load, which also picks
 * the cache file. Each loader given a source is noted in the shared list started_, through which
 * reloadFailed reaches the loaders still alive.
 */
#include "src/screens/TryLocalImageLoaderF.hpp"

#include "platform/display/Event.hpp"
#include "src/Game.hpp"
#include "src/utils/PictureAddress.hpp"
#include "src/utils/PictureCache.hpp"

TryLocalImageLoaderF::TryLocalImageLoaderF() {
  setPixelSnapping(true);
  addEventListener(lumo::Event::COMPLETE, [this](lumo::Event&) {
    // The cache file is empty when load found no place for the picture, and then there is no use
    // to record.
    if (!cacheFile().empty()) Game::pictureCache().stored(cacheFile());
  });
}

void TryLocalImageLoaderF::prestaProdPic(const std::string& id) {
  load(Game::shopPictures().prestaProdPic(id));
}

void TryLocalImageLoaderF::prestaProdPicMicro(const std::string& id) {
  load(Game::shopPictures().prestaProdPicMicro(id));
}

void TryLocalImageLoaderF::prestaOLDProdPicBig(const std::string& id) {
  load(Game::shopPictures().prestaOLDProdPicBig(id));
}

void TryLocalImageLoaderF::prestaOLDCatPicBig(const std::string& id) {
  load(Game::shopPictures().prestaOLDCatPicBig(id));
}

void TryLocalImageLoaderF::disposeTexture() {
  releaseTexture();
  // This also removes the constructor's own listener, so the cache hears no more from this loader.
  removeEventListeners();
  dispose();
}

std::vector<std::weak_ptr<TryLocalImageLoaderF>> TryLocalImageLoaderF::started_;

void TryLocalImageLoaderF::load(std::string address) {
  // Drops dead and disposed loaders, and this one's earlier entry, so a loader reused for several
  // pictures is listed once.
  std::erase_if(started_, [this](const std::weak_ptr<TryLocalImageLoaderF>& known) {
    auto loader = known.lock();
    return !loader || loader.get() == this || loader->isDisposed();
  });
  started_.push_back(weakAs<TryLocalImageLoaderF>());
  // No cache before the controller has its storage.
  std::optional<std::filesystem::path> file;
  if (!Game::contentDir.empty()) file = PictureAddress::localFile(address, Game::contentDir);
  setCacheFile(file.value_or(std::filesystem::path()));
  setSource(std::move(address));
  validate();
}

void TryLocalImageLoaderF::reloadFailed() {
  // Loops over a copy, because any load started meanwhile changes started_ and would invalidate
  // the iteration.
  const std::vector<std::weak_ptr<TryLocalImageLoaderF>> known = started_;
  for (const auto& entry : known)
    if (auto loader = entry.lock(); loader && !loader->isDisposed()) loader->reload();
}
