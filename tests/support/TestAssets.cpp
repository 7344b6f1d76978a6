/*
 * Builds an asset manager from a fixed table, so that a lookup by name finds a plain coloured
 * texture of known size. The loop makes one texture from each row of name, width, height and
 * colour and registers it under the row's name.
 */
#include "tests/support/TestAssets.hpp"

#include "platform/display/Texture.hpp"

#include <cstdint>
#include <tuple>

namespace lumo::testsupport {

std::shared_ptr<lumo::AssetManager> namedTextures() {
  auto assets = std::make_shared<lumo::AssetManager>(2);
  // Each row is name, width, height and 0xRRGGBB colour, so "sale" becomes a red 36 by 16 texture.
  const std::tuple<const char*, double, double, std::uint32_t> textures[] = {
      {"add", 20, 20, 0x1A1816},      {"back", 40, 36, 0x1A1816},       {"back_sec", 24, 24, 0x1A1816},
      {"black", 8, 8, 0x000000},      {"close", 24, 24, 0x1A1816},      {"lumologo", 90, 30, 0x1A1816},
      {"heart", 24, 24, 0x1A1816},    {"heartfull", 24, 24, 0xD0021B},
      {"minusz", 40, 40, 0x555555},   {"myacount", 20, 20, 0x1A1816},   {"plusz", 40, 40, 0x555555},
      {"products", 20, 20, 0x1A1816}, {"progressindicator", 40, 40, 0x1A1816},
      {"sale", 36, 16, 0xD0021B},     {"search", 24, 24, 0x1A1816},     {"settings", 24, 24, 0x1A1816},
      {"shopbag", 20, 20, 0x1A1816},  {"white", 8, 8, 0xFFFFFF},
  };
  for (const auto& [name, width, height, rgb] : textures)
    assets->addTexture(name, lumo::Texture::fromColor(width, height, rgb, 1, 2));
  return assets;
}

}  // namespace lumo::testsupport
