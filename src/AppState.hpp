#pragma once
// The state every part of the app shares, as one value: the controller holds it once,
// and a test starts afresh by assigning a new one.
#include "src/Lang.hpp"
#include "src/utils/ProductSearchIndex.hpp"

#include <boost/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumo {
class AssetManager;
class DisplayObject;
class Image;
class LayoutBuilder;
class Sprite;
class Texture;
}  // namespace lumo

class AssetMediator;
class MainScreen;
class ReadData;

struct AppState {
  // One entry of the loaded-picture registry.
  struct LoadedTexture {
    std::shared_ptr<lumo::Texture> texture;
    int width = 0;
    int height = 0;
    std::string t;  // "P", "Pl" or "noP"
    std::weak_ptr<lumo::DisplayObject> sprite;
    std::shared_ptr<lumo::Image> image;
  };

  // The state of a process that has just started: no settings read yet, the app's own
  // words table, the build's shop address.
  AppState();

  boost::json::value settings;  // in-memory copy of the settings record
  Lang l;
  // The folded search texts of the stored products, rebuilt by the store call that
  // stores products and by the first read of the store.
  ProductSearchIndex productSearch;
  std::shared_ptr<lumo::AssetManager> assets;
  int sclaleFactor = 1;
  int stageWidth = 320;
  int stageHeightFull = 0;
  int stageHeight = 0;
  double statusBarHeight = 0;
  std::string lang = "en";
  std::string devicelang;
  bool ios = false;
  bool mobile = false;
  std::string version;
  bool firstLoaded = false;
  std::vector<std::shared_ptr<ReadData>> readfromnet;
  std::string _currCat;
  std::vector<std::string> lastcat;
  double catPagePos = 0;
  bool zoom = false;
  int maxProdId = 0;
  // An answer passed its limit and the shopper was told so (once a run).
  bool toldAnswerTooLarge = false;
  std::map<std::string, LoadedTexture> loadedTextures;
  std::filesystem::path contentDir;
  std::filesystem::path catImagesDir;
  // The layout machinery, set up at start.
  std::shared_ptr<AssetMediator> _assetMediator;
  std::shared_ptr<lumo::LayoutBuilder> layoutBuilder;
  // The layer stack, bottom to top; the overlay's current page or dialog.
  std::shared_ptr<MainScreen> _mainScreen;
  std::shared_ptr<lumo::Sprite> overlay;
  std::shared_ptr<lumo::Sprite> messageLayer;
  std::shared_ptr<lumo::Sprite> progressLayer;
  std::shared_ptr<lumo::Sprite> overlayContent;
  // The current cart id remembered for this run (not read back from the settings file).
  std::string currCartId;
  // The shop's base address (scheme, host, port); the build's LUMO_SHOP_URL unless
  // the emulator's --shop set another.
  std::string shopUrl;
  // Every call of the controller's screen operations, in order, with its arguments,
  // kept while recordScreenCalls is on (tests switch it on; the app leaves it off, so
  // the record does not grow for the life of the process).
  std::vector<std::string> screenCalls;
  bool recordScreenCalls = false;
};
