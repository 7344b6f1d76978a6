#pragma once
// The controls kit's image loader with setters that build shop picture addresses.
// A picture comes from the picture cache under Game::contentDir when it is there, and
// is downloaded into it otherwise, so that it shows without a connection later; each
// shown picture counts as a use of the cache (Game::pictureCache). Nothing goes into
// the loaded-picture registry; the loader owns its texture until disposeTexture() or
// dispose().
// Events: "complete" when the picture is shown, "ioError" when it cannot be loaded.
#include "platform/controls/ImageLoader.hpp"

#include <memory>
#include <string>
#include <vector>

namespace lumo {
class Button;
}

class TryLocalImageLoaderF : public lumo::ImageLoader {
 public:
  TryLocalImageLoaderF();

  // Each setter builds its address, makes it the source and starts loading at once,
  // on the display tree or not.
  // List thumbnail: "-home" at scale 1, "-home-2" otherwise.
  void prestaProdPic(const std::string& id);
  // The smallest list size at every scale.
  void prestaProdPicMicro(const std::string& id);
  // Product page size: "-toapp" + scale.
  void prestaOLDProdPicBig(const std::string& id);
  // Category picture: "-appCateg" + scale.
  void prestaOLDCatPicBig(const std::string& id);

  // The button that is to hold the picture once it has arrived (held weakly, as the
  // button usually ends up owning the loader); the loader does nothing with it.
  std::shared_ptr<lumo::Button> willParent() const { return willParent_.lock(); }
  void setWillParent(const std::shared_ptr<lumo::Button>& button) { willParent_ = button; }

  // Releases the texture, removes every listener and disposes the loader.
  void disposeTexture();

  // Every live loader whose picture failed loads it again (the connection is back).
  static void reloadFailed();

 private:
  void load(std::string address);

  // The loaders that have been given a source, held weakly.
  static std::vector<std::weak_ptr<TryLocalImageLoaderF>> started_;

  std::weak_ptr<lumo::Button> willParent_;
};
