/*
 * Looks up compiled-in resources by name and queues them into the asset set.
 */
#include "src/layouts/EmbeddedAssets.hpp"

#include "platform/display/AssetManager.hpp"
#include "platform/display/Texture.hpp"

#include <string>

namespace {
constexpr double kAtlasScale = 2;
}

std::string_view EmbeddedAssets::words() { return file("words"); }
std::string_view EmbeddedAssets::ui() { return file("ui"); }
std::string_view EmbeddedAssets::uiXml() { return file("ui_xml"); }

void EmbeddedAssets::enqueueInto(lumo::AssetManager& assets) {
  assets.enqueueText("words", std::string(words()));
  auto atlas = lumo::Texture::fromBytes(std::string(ui()), kAtlasScale);
  assets.enqueueTexture("ui", atlas);
  // The atlas regions are cut from the same texture object that was queued as "ui", so the picture
  // is decoded once.
  assets.enqueueAtlas(atlas, std::string(uiXml()));
  assets.enqueueText("ui_xml", std::string(uiXml()));
}

std::string_view EmbeddedAssets::file(std::string_view name) {
  for (const auto& [fileName, bytes] : files()) {
    if (fileName == name) return bytes;
  }
  // An unknown name gives an empty view, not an error.
  return {};
}
