#pragma once
// The resources compiled into the app that join the asset set at controller start:
// the app's own words table "words" and the atlas picture "ui" with its map "ui_xml".
#include <string_view>
#include <utility>
#include <vector>

namespace lumo {
class AssetManager;
}

class EmbeddedAssets {
 public:
  // The app's own words table: text key -> {language code -> text}, as JSON text.
  static std::string_view words();
  // The atlas picture (PNG, 2 pixels per unit) and its map (TextureAtlas XML).
  static std::string_view ui();
  static std::string_view uiXml();
  // Queues the words table, the atlas and its regions, and the map into the set.
  static void enqueueInto(lumo::AssetManager& assets);

 private:
  static std::string_view file(std::string_view name);
  // Generated at build time: {resource name, bytes}.
  static const std::vector<std::pair<std::string_view, std::string_view>>& files();
};
