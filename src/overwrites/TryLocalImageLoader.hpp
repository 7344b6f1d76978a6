#pragma once
// A container that shows one shop picture, looked up first in the loaded-picture
// registry (Game::loadedTextures), then in the picture cache under Game::contentDir,
// and downloaded only when neither has it. A downloaded picture is written to the
// cache (even when the loader is gone by then) and decoded, both off the event
// thread, entered into the registry and shown. A cached file that does not decode is
// dropped and downloaded again; each decoded picture counts as a use of the cache. Each time a picture is put on show the
// loader sends "loadedlocal" (not bubbling, carrying the loader).
// The texture belongs to the registry entry, not to the loader.
#include "platform/display/Sprite.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumo {
class Image;
class Texture;
}  // namespace lumo

class TryLocalImageLoader : public lumo::Sprite {
 public:
  inline static const std::string LOADEDLOCAL = "loadedlocal";

  TryLocalImageLoader();

  // Product page picture of the id ("-toapp" + scale), then localsource.
  void prestaOLDProdPicBig(const std::string& id);
  // Cart line thumbnail of the id ("-home_default"), then localsource.
  void prestaOLDProdPicThumb(const std::string& id);
  // Shows the picture of a server address or a local file address.
  void localsource(const std::string& address);
  // Every live loader whose download failed asks for its picture again (the
  // connection is back).
  static void reloadFailed();
  // Frees every product-page picture of the registry (kind "P"): its display object
  // leaves its parent, its texture and image are disposed, its entry goes; then a
  // garbage collection is asked for. Pictures of the other kinds stay.
  static void deleteProductPictures();

  // On by default: the shown picture keeps its proportions when a width is set.
  void maintainAspectRatio(bool keep);
  // Records the requested width and sizes the picture on show (or the next one).
  void setWidth(double value) override;
  // With nothing on show the loader measures as wide as the requested width.
  lumo::Rectangle localBounds() const override;

  // Free for the caller (the product page keeps the picture's slot here).
  int index = 0;
  // The registry key: the last 64 characters of the local file address.
  const std::string& indexText() const { return indexText_; }
  // The address given last.
  const std::string& source() const { return source_; }
  // "P", "Pl" or "noP" for the address given.
  const std::string& kind() const { return kind_; }
  const std::shared_ptr<lumo::Image>& image() const { return image_; }

 private:
  void showFromRegistry();
  void download(const std::string& serverAddress);
  void decodeLocalFile();
  void onDecoded(std::shared_ptr<lumo::Texture> texture);
  void applySize();

  std::string source_;
  std::string indexText_;
  std::filesystem::path localFile_;
  std::string kind_;
  bool readFromDisk_ = false;
  std::optional<double> requestedWidth_;
  bool keepAspectRatio_ = true;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  std::shared_ptr<lumo::Image> image_;

  static std::vector<std::weak_ptr<TryLocalImageLoader>> failed_;
};
