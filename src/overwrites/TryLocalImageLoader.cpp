/*
 * Brings one shop picture on show, with localsource choosing the nearest place that has it. The
 * disk and network paths meet again in onDecoded, which enters the texture in Game::loadedTextures
 * and ends in showFromRegistry, the one step that creates the image. Answers come later through
 * weak pointers, so a loader must be owned by a shared_ptr before it is given an address. Until
 * then readFromDisk_ remembers which path was taken, and this decides both the cache bookkeeping
 * and whether a failed decode is tried again.
 */
#include "src/overwrites/TryLocalImageLoader.hpp"

#include "platform/display/Image.hpp"
#include "platform/display/PictureDecoder.hpp"
#include "platform/display/Texture.hpp"
#include "platform/net/HttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"
#include "src/utils/PictureAddress.hpp"
#include "src/utils/PictureCache.hpp"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The address for a trace line, control characters shown as '?'.
std::string printable(std::string text) {
  // The cast keeps bytes from 0x80 up, as in UTF-8 letters, from counting as negative and being
  // replaced.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; },
      '?');
  return text;
}

// An answer for a loader, held by weak_ptr: a loader gone or disposed by then gets nothing.
template <typename Answer>
std::function<void(Answer)> whileAlive(std::weak_ptr<TryLocalImageLoader> self,
                                       void (TryLocalImageLoader::*handler)(Answer)) {
  return [self = std::move(self), handler](Answer answer) {
    // The lock also keeps the loader alive until the handler returns.
    std::shared_ptr<TryLocalImageLoader> loader = self.lock();
    if (loader && !loader->isDisposed()) (loader.get()->*handler)(std::forward<Answer>(answer));
  };
}

}  // namespace

TryLocalImageLoader::TryLocalImageLoader() = default;

void TryLocalImageLoader::prestaOLDProdPicBig(const std::string& id) {
  localsource(Game::shopPictures().prestaOLDProdPicBig(id));
}

void TryLocalImageLoader::prestaOLDProdPicThumb(const std::string& id) {
  localsource(Game::shopPictures().prestaOLDProdPicThumb(id));
}

void TryLocalImageLoader::localsource(const std::string& address) {
  source_ = address;
  kind_ = PictureAddress::kind(address, Game::shopHost());
  // Elsewhere than on mobile only the address and its kind are recorded, and no picture is loaded.
  if (!Game::mobile) return;
  std::optional<std::filesystem::path> local = PictureAddress::localFile(address, Game::contentDir);
  // A refused address leaves the earlier local file, key and picture as they were.
  if (!local) {
    Game::trace("picture not loaded, its file name would leave the cache: " + printable(address));
    return;
  }
  localFile_ = std::move(*local);
  indexText_ = PictureAddress::indexText(localFile_.string());
  auto known = Game::loadedTextures.find(indexText_);
  // An entry whose texture was disposed counts as missing, so the picture comes from disk or
  // network again.
  if (known != Game::loadedTextures.end() && known->second.texture && !known->second.texture->isDisposed()) {
    showFromRegistry();
  } else if (std::filesystem::exists(localFile_)) {
    readFromDisk_ = true;
    decodeLocalFile();
  } else {
    readFromDisk_ = false;
    download(address);
  }
}

void TryLocalImageLoader::maintainAspectRatio(bool keep) {
  keepAspectRatio_ = keep;
  applySize();
}

void TryLocalImageLoader::setWidth(double value) {
  requestedWidth_ = value;
  applySize();
}

lumo::Rectangle TryLocalImageLoader::localBounds() const {
  if (image_) return Sprite::localBounds();
  return lumo::Rectangle{0, 0, requestedWidth_.value_or(0), 0};
}

void TryLocalImageLoader::showFromRegistry() {
  // The callers make sure the entry exists; for an unknown key the brackets would create an empty
  // one without a texture.
  Game::LoadedTexture& entry = Game::loadedTextures[indexText_];
  if (image_) removeChild(image_.get());
  image_ = std::make_shared<lumo::Image>(entry.texture);
  addChild(image_);
  // A weak link, so the registry does not keep a closed loader alive.
  entry.sprite = weakAs<lumo::DisplayObject>();
  entry.image = image_;
  pictureWidth_ = entry.width;
  pictureHeight_ = entry.height;
  // Sized before the event goes out, so listeners can measure the final picture.
  applySize();
  dispatchEventWith(LOADEDLOCAL, false, sharedAs<TryLocalImageLoader>());
}

std::vector<std::weak_ptr<TryLocalImageLoader>> TryLocalImageLoader::failed_;

// The picture is written to the cache whatever became of the loader meanwhile: a page
// closed before its pictures arrived leaves them on disk for its next opening.
void TryLocalImageLoader::download(const std::string& serverAddress) {
  std::weak_ptr<TryLocalImageLoader> self = weakAs<TryLocalImageLoader>();
  // The callback has its own copy of the file path, because the loader may be gone or have another
  // address when the answer comes.
  lumo::Runtime::current().http().download(
      serverAddress, [self, file = localFile_](const lumo::net::HttpResult& result) {
        if (result.outcome != lumo::net::Outcome::Answer) {
          if (auto loader = self.lock(); loader && !loader->isDisposed()) failed_.push_back(self);
          return;
        }
        lumo::PictureDecoder::shared().store(file, result.body, lumo::Runtime::current().loop(),
                                             whileAlive(self, &TryLocalImageLoader::onDecoded));
      });
}

void TryLocalImageLoader::deleteProductPictures() {
  std::erase_if(Game::loadedTextures, [](const auto& entry) {
    const Game::LoadedTexture& picture = entry.second;
    if (picture.t != "P") return false;
    // The loader leaves the display and is disposed before its texture is freed, so nothing on
    // show draws a disposed texture.
    if (auto shown = picture.sprite.lock()) shown->removeFromParent(true);
    if (picture.texture) picture.texture->dispose();
    if (picture.image) picture.image->dispose();
    return true;
  });
  lumo::Runtime::current().requestGarbageCollection();
}

void TryLocalImageLoader::reloadFailed() {
  // Moving the list out first lets new failures gather in failed_ while the old ones are retried.
  // Loaders that are gone, disposed or already showing a picture drop off the list.
  const std::vector<std::weak_ptr<TryLocalImageLoader>> failed = std::move(failed_);
  failed_.clear();
  for (const auto& entry : failed)
    if (auto loader = entry.lock(); loader && !loader->isDisposed() && !loader->image_) loader->localsource(loader->source_);
}

void TryLocalImageLoader::decodeLocalFile() {
  lumo::PictureDecoder::shared().decode(localFile_, lumo::Runtime::current().loop(),
                                        whileAlive(weakAs<TryLocalImageLoader>(), &TryLocalImageLoader::onDecoded));
}

void TryLocalImageLoader::onDecoded(std::shared_ptr<lumo::Texture> texture) {
  // A null texture means the file did not decode. The exchange clears readFromDisk_ before
  // downloading, so a second failure ends here instead of looping.
  if (!texture) {
    Game::trace("picture cannot be decoded, dropped from the cache: " + localFile_.string());
    // A damaged file is fetched again, once; a download that does not decode stays empty.
    if (std::exchange(readFromDisk_, false)) download(source_);
    return;
  }
  // A read from the cache is a use of its file; a download was written into it.
  if (readFromDisk_)
    Game::pictureCache().used(localFile_);
  else
    Game::pictureCache().stored(localFile_);
  // The sprite and image links start empty and are filled by showFromRegistry, which finds this
  // entry by the same key.
  Game::loadedTextures[indexText_] =
      Game::LoadedTexture{texture, texture->nativeWidth(), texture->nativeHeight(), kind_, {}, nullptr};
  showFromRegistry();
}

void TryLocalImageLoader::applySize() {
  // A width set before the picture arrives is only remembered; showFromRegistry calls this again
  // once there is an image.
  if (!image_ || pictureWidth_ <= 0 || pictureHeight_ <= 0) return;
  if (!requestedWidth_) {
    image_->setScale(1);
    return;
  }
  double width = *requestedWidth_;
  image_->setWidth(width);
  // A 400 by 300 picture at width 200 becomes 150 high when proportions are kept, and stays 300
  // high otherwise.
  image_->setHeight(keepAspectRatio_ ? width * pictureHeight_ / pictureWidth_ : pictureHeight_);
}
