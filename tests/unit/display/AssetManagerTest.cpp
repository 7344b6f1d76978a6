/*
 * Queues pictures, fonts, documents and raw bytes in an AssetManager, loads them and checks what
 * can be found under which name. The folder tests write real files to a temporary directory and
 * turn an event loop by hand, since that kind of loading does its work and reports progress only
 * while the loop runs. The embedded test needs neither files nor a loop and loads everything in
 * one call. In each case assets are queued first, then loaded, then looked up.
 */
#include "platform/display/AssetManager.hpp"
#include "platform/display/FontLibrary.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/FileIO.hpp"
#include "platform/runtime/ManualClock.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace lumo {
namespace {

namespace fs = std::filesystem;

// The extension picks the format: ".jpg" is saved as JPEG at quality 90, anything else as PNG.
void writePicture(const fs::path& file, int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF336699);
  if (file.extension() == ".jpg") {
    IMG_SaveJPG(s, file.string().c_str(), 90);
  } else {
    IMG_SavePNG(s, file.string().c_str());
  }
  SDL_FreeSurface(s);
}

// A folder as the install folder has it: pictures, a font, a document and audio.
struct AssetFolder : ::testing::Test {
  // One folder per test: ctest runs the tests of this suite in parallel processes.
  fs::path folder = fs::temp_directory_path() /
                    (std::string("lumo-display-assets-") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ManualClock clock;
  // The loop refers to the clock, and members are built in the order they are declared, so the
  // clock has to come first.
  EventLoop loop{clock};

  void SetUp() override {
    // Clears what an interrupted earlier run may have left, which would otherwise be loaded too.
    fs::remove_all(folder);
    fs::create_directories(folder);
    writePicture(folder / "close.png", 48, 24);
    writePicture(folder / "background.jpg", 20, 40);
    // Copied under a new name, so finding the font as "Shopfont" proves that the name comes from
    // the file.
    fs::copy_file(FontLibrary::DEFAULT_BOLD, folder / "Shopfont.ttf");
    fileio::writeFile(folder / "layout.json", R"({"rows": [1, 2]})");
    fileio::writeFile(folder / "click.mp3", "not really audio");
  }
  void TearDown() override { fs::remove_all(folder); }
};

TEST_F(AssetFolder, LoadsByFileStemAtItsScaleOverSeveralTurns) {
  AssetManager assets(2, &loop);
  assets.enqueue(folder);
  std::vector<double> progress;
  assets.loadQueue([&](double ratio) { progress.push_back(ratio); });
  EXPECT_TRUE(progress.empty());  // nothing happens before the loop turns
  EXPECT_TRUE(assets.isLoading());

  int turns = 0;
  // The limit turns a load that never finishes into a failed test and not a hang.
  while (assets.isLoading() && turns < 20) {
    loop.runOnce();
    ++turns;
  }
  EXPECT_GT(turns, 1);
  ASSERT_FALSE(progress.empty());
  // Callers may treat 1.0 as the signal for completion, so it must come exactly once and last, and
  // progress must not go backwards.
  EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0), 1);
  EXPECT_EQ(progress.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

  auto close = assets.getTexture("close");
  ASSERT_NE(close, nullptr);
  // The picture is 48x24 pixels and the manager's scale is 2, which gives 24x12. The native height
  // checked below is in pixels and stays at 40.
  EXPECT_DOUBLE_EQ(close->width(), 24);
  EXPECT_DOUBLE_EQ(close->height(), 12);
  EXPECT_TRUE(close->hasCpuPixels());
  ASSERT_NE(assets.getTexture("background"), nullptr);
  EXPECT_EQ(assets.getTexture("background")->nativeHeight(), 40);
  EXPECT_EQ(assets.getTexture("click"), nullptr);
  EXPECT_EQ(assets.getTexture("missing"), nullptr);

  ASSERT_NE(assets.getFont("Shopfont"), nullptr);
  // Loading also registers the font in the shared library. Disposing the manager has to take it
  // out again, because the library outlives the manager.
  EXPECT_EQ(FontLibrary::shared().find("Shopfont"), assets.getFont("Shopfont"));
  EXPECT_EQ(assets.getObject("layout").at("rows").as_array().size(), 2u);

  assets.dispose();
  // The local pointer keeps the object alive so that it can be asked, but dispose has still
  // released its contents.
  EXPECT_TRUE(close->isDisposed());
  EXPECT_EQ(FontLibrary::shared().find("Shopfont"), nullptr);
}

TEST_F(AssetFolder, EmptyQueueStillReportsCompletionOnTheNextTurn) {
  AssetManager assets(1, &loop);
  int calls = 0;
  // An empty queue is reported like a full one, with 1.0 from a later turn and never from inside
  // loadQueue, so callers can rely on one order.
  assets.loadQueue([&](double ratio) {
    EXPECT_EQ(ratio, 1.0);
    ++calls;
  });
  EXPECT_EQ(calls, 0);
  loop.runOnce();
  EXPECT_EQ(calls, 1);
}

TEST_F(AssetFolder, DestroyedWhileLoadingIsLeftAlone) {
  int calls = 0;
  {
    AssetManager assets(1, &loop);
    assets.enqueue(folder);
    assets.loadQueue([&](double) { ++calls; });
    // One turn makes one progress call and leaves work pending when the manager is destroyed. The
    // later turns must neither touch it nor call back, so the count stays at 1.
    loop.runOnce();
  }
  for (int i = 0; i < 10; ++i) loop.runOnce();
  EXPECT_EQ(calls, 1);
}

TEST(AssetManager, EmbeddedAtlasesBytesAndDocuments) {
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  auto atlas = Texture::fromSurface(sheet, 2);
  AssetManager assets(2);
  // Frame positions are in pixels of the sheet. At scale 2 the 16x32 frame of icon_a becomes an
  // 8x16 texture, while pixelRegion keeps the pixel values.
  assets.enqueueAtlas(atlas, R"({"frames": {"icon_b": {"frame": {"x": 32, "y": 0, "w": 32, "h": 16}},
                                            "icon_a": {"frame": {"x": 0, "y": 0, "w": 16, "h": 32}}}})");
  // The same sheet is queued again with an XML description, so both formats must be recognised
  // from the text itself.
  assets.enqueueAtlas(atlas, R"(<TextureAtlas><SubTexture name="strip" x="0" y="16" width="64" height="16"/></TextureAtlas>)");
  // The length is given because the data begins with a zero byte, where a plain C string would
  // end.
  assets.enqueueBytes("blob", std::string("\x00\x01\x02", 3));
  assets.enqueueText("words", R"({"hello": "szia"})");
  assets.enqueueText("plain", "not json");
  // Bytes that cannot be decoded must not hold up the queue: progress still reaches 1.0, and only
  // this texture is absent.
  assets.enqueueTextureBytes("broken", "not a picture");
  std::vector<double> progress;
  assets.loadQueueNow([&](double r) { progress.push_back(r); });
  EXPECT_EQ(progress.back(), 1.0);

  // Names come back sorted, not in document order, where icon_b stands first. getTextures follows
  // the same order, so icons[0] is icon_a.
  EXPECT_EQ(assets.getTextureNames("icon_"), (std::vector<std::string>{"icon_a", "icon_b"}));
  auto icons = assets.getTextures("icon_");
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_DOUBLE_EQ(icons[0]->width(), 8);
  EXPECT_DOUBLE_EQ(icons[0]->height(), 16);
  EXPECT_EQ(icons[1]->pixelRegion(), (Rectangle{32, 0, 32, 16}));
  EXPECT_EQ(assets.getTexture("strip")->pixelRegion(), (Rectangle{0, 16, 64, 16}));
  EXPECT_EQ(assets.getByteArray("blob")->size(), 3u);
  EXPECT_EQ(assets.getObject("words").at("hello").as_string(), "szia");
  // Text that is not JSON gives a null object, but the raw text can still be read.
  EXPECT_TRUE(assets.getObject("plain").is_null());
  EXPECT_EQ(*assets.getText("plain"), "not json");
  EXPECT_FALSE(assets.getText("none").has_value());
  EXPECT_EQ(assets.getTexture("broken"), nullptr);
}

}  // namespace
}  // namespace lumo
