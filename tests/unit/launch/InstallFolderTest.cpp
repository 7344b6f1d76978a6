/*
 * Checks the install folder on disk against what the app expects of it. Textures are loaded
 * through the asset manager at scales 2 and 3 and must keep one size in points while their pixels
 * grow with the scale. The splash picture, the fonts and the audio folder are then looked up by
 * path.
 */
#include "platform/display/AssetManager.hpp"
#include "platform/display/Texture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The path comes in as a macro from outside the source, so the test reads whichever folder it was
// compiled for.
const std::filesystem::path kInstall = LUMO_INSTALL_DIR;

// Every texture the screens look up by name, with its size in points.
const std::tuple<const char*, double, double> kTextures[] = {
    {"add", 20, 20},     {"back", 40, 36},     {"back_sec", 24, 24}, {"black", 8, 8},
    {"close", 24, 24},   {"heart", 24, 24},    {"heartfull", 24, 24},
    {"lumologo", 90, 30}, {"minusz", 40, 40},  {"myacount", 20, 20},
    {"plusz", 40, 40},   {"products", 20, 20}, {"progressindicator", 40, 40},
    {"sale", 36, 16},    {"search", 24, 24},   {"settings", 24, 24}, {"shopbag", 20, 20},
    {"white", 8, 8},
};

}  // namespace

TEST(InstallFolder, EveryScaleHasEveryTextureAtItsPointSize) {
  for (int scale : {2, 3}) {
    SCOPED_TRACE(scale);
    lumo::AssetManager assets(scale);
    assets.enqueue(kInstall / "textures" / (std::to_string(scale) + "x"));
    // The queue has to be loaded before textures are asked for by name.
    assets.loadQueueNow();
    for (const auto& [name, width, height] : kTextures) {
      SCOPED_TRACE(name);
      const auto texture = assets.getTexture(name);
      ASSERT_TRUE(texture);
      EXPECT_DOUBLE_EQ(texture->width(), width);
      EXPECT_DOUBLE_EQ(texture->height(), height);
      // Points times scale gives pixels: "sale" is 36 points wide, so 72 pixels at scale 2 and 108
      // at scale 3.
      EXPECT_EQ(texture->nativeWidth(), int(width * scale));
    }
  }
}

TEST(InstallFolder, SplashPictureFontsAndAudioFolderOfEachScale) {
  // Both pictures cover the same 320 points: 640 / 2 and 960 / 3.
  const std::tuple<int, int, int> splashes[] = {{2, 640, 1136}, {3, 960, 1704}};
  for (const auto& [scale, width, height] : splashes) {
    const auto folder = std::to_string(scale) + "x";
    const auto splash = lumo::Texture::fromFile(kInstall / "textures" / folder / "background.jpg", scale);
    ASSERT_TRUE(splash) << folder;
    EXPECT_EQ(splash->nativeWidth(), width);
    EXPECT_EQ(splash->nativeHeight(), height);
    EXPECT_DOUBLE_EQ(splash->width(), 320);
    for (const char* face : {"OpenSans-Regular.ttf", "OpenSans-Bold.ttf"})
      EXPECT_TRUE(std::filesystem::is_regular_file(kInstall / "fonts" / folder / face)) << folder << " " << face;
  }
  EXPECT_TRUE(std::filesystem::is_directory(kInstall / "audio"));
}
