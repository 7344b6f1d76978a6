/*
 * Follows TryLocalImageLoaderF from an id to a shown picture. A setter turns the id into a shop
 * address, a file already in the content folder is used without the server, and otherwise the fake
 * transport holds a download until the test answers or fails it. settle() then lets decoding
 * finish, after which the tests check the event counters, the loader's state and the file left on
 * disk.
 */
#include "src/screens/TryLocalImageLoaderF.hpp"

#include "platform/display/Button.hpp"
#include "platform/display/Texture.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/Game.hpp"
#include "src/utils/PictureCache.hpp"
#include "tests/unit/loaders/LoaderFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class TryLocalImageLoaderFTest : public LoaderFixture {
 protected:
  std::shared_ptr<TryLocalImageLoaderF> makeLoader() {
    auto loader = std::make_shared<TryLocalImageLoaderF>();
    // The counters belong to the test and not to one loader, so they add up over every loader made
    // here: a second successful load brings completed_ to 2.
    loader->addEventListener(lumo::Event::COMPLETE, [this](lumo::Event&) { ++completed_; });
    loader->addEventListener(lumo::ImageLoader::IO_ERROR, [this](lumo::Event&) { ++failed_; });
    return loader;
  }

  int completed_ = 0;
  int failed_ = 0;
};

TEST_F(TryLocalImageLoaderFTest, SettersAskTheServerAtOnceOffTheDisplayTree) {
  using Setter = std::function<void(TryLocalImageLoaderF&)>;
  struct Case {
    Setter set;
    int scale;
    const char* path;
  };
  // A product id's digits become folders, so 123 lies under 1/2/3, while a category id stays
  // whole. The scale factor picks the suffix for prestaProdPic, home-2 at 2 and home at 1, but
  // prestaProdPicMicro asks for home even at 3.
  const std::vector<Case> cases{
      {[](auto& l) { l.prestaProdPic("123"); }, 2, "/img/p/1/2/3/123-home-2.jpg"},
      {[](auto& l) { l.prestaProdPic("7"); }, 1, "/img/p/7/7-home.jpg"},
      {[](auto& l) { l.prestaProdPicMicro("7"); }, 3, "/img/p/7/7-home.jpg"},
      {[](auto& l) { l.prestaOLDProdPicBig("7"); }, 1, "/img/p/7/7-toapp1.jpg"},
      {[](auto& l) { l.prestaOLDCatPicBig("5"); }, 2, "/img/c/5-appCateg2.jpg"},
  };
  for (const Case& c : cases) {
    Game::sclaleFactor = c.scale;
    auto loader = makeLoader();
    ASSERT_EQ(loader->stage(), nullptr);
    c.set(*loader);
    ASSERT_FALSE(http_.requests().empty());
    EXPECT_EQ(http_.requests().back().url, std::string(kShop) + c.path);
    EXPECT_TRUE(loader->pixelSnapping());
  }
  EXPECT_EQ(http_.requests().size(), cases.size());
}

TEST_F(TryLocalImageLoaderFTest, KeepsTheDownloadInThePictureCacheAndShowsItFromThereWithoutTheServer) {
  Game::sclaleFactor = 2;
  const std::filesystem::path file = storage_ / "content" / kHost / "img/c/14-appCateg2.jpg";
  auto loader = makeLoader();
  loader->setWidth(320);
  loader->prestaOLDCatPicBig("14");
  answerOldest(jpeg(160, 80));
  settle();

  EXPECT_EQ(completed_, 1);
  ASSERT_TRUE(loader->isLoaded());
  // The width of 320 was set before anything was loaded. The 160 by 80 picture is doubled to reach
  // it, which makes the height 160.
  EXPECT_DOUBLE_EQ(loader->width(), 320);
  EXPECT_DOUBLE_EQ(loader->height(), 160);
  EXPECT_TRUE(Game::loadedTextures.empty());
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Game::pictureCache().bytes(), std::filesystem::file_size(file));

  auto again = makeLoader();
  again->prestaOLDCatPicBig("14");
  settle();
  EXPECT_EQ(http_.requests().size(), 1u);
  EXPECT_EQ(completed_, 2);
  EXPECT_TRUE(again->isLoaded());
}

TEST_F(TryLocalImageLoaderFTest, ADamagedCacheFileIsDroppedAndFetchedAgain) {
  Game::sclaleFactor = 1;
  const std::filesystem::path file = storage_ / "content" / kHost / "img/p/9/9-home.jpg";
  std::filesystem::create_directories(file.parent_path());
  // These bytes exist but do not decode, so the damage shows only after the file was chosen over
  // the server.
  lumo::fileio::writeFile(file, "half a picture");
  auto loader = makeLoader();
  loader->prestaProdPic("9");
  settle();
  ASSERT_EQ(http_.requests().size(), 1u);
  const std::string picture = jpeg(8, 8);
  answerOldest(picture);
  settle();
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(failed_, 0);
  EXPECT_EQ(lumo::fileio::readFile(file).value_or(""), picture);
}

TEST_F(TryLocalImageLoaderFTest, FailureIsReportedAndLeavesNoPicture) {
  auto loader = makeLoader();
  loader->prestaProdPic("9");
  http_.fail(http_.pending().front().id, lumo::net::Outcome::IoError);
  settle();
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(completed_, 0);
  EXPECT_FALSE(loader->isLoaded());
}

TEST_F(TryLocalImageLoaderFTest, DisposeTextureReleasesThePictureAndEveryListener) {
  auto loader = makeLoader();
  loader->prestaProdPic("9");
  answerOldest(jpeg(20, 20));
  settle();
  ASSERT_TRUE(loader->isLoaded());
  // A reference of the test's own keeps the texture object alive, so its disposed state can be
  // read after the loader has let go of it.
  std::shared_ptr<lumo::Texture> texture = loader->texture();

  loader->disposeTexture();
  EXPECT_TRUE(texture->isDisposed());
  EXPECT_FALSE(loader->isLoaded());
  EXPECT_TRUE(loader->isDisposed());
  EXPECT_FALSE(loader->hasEventListener(lumo::Event::COMPLETE));
  EXPECT_FALSE(loader->hasEventListener(lumo::ImageLoader::IO_ERROR));
}

TEST_F(TryLocalImageLoaderFTest, WillParentIsKeptWithoutOwningTheButton) {
  auto loader = makeLoader();
  auto button = std::make_shared<lumo::Button>(lumo::Texture::fromColor(320, 320, 0xFFFFFF));
  loader->setWillParent(button);
  EXPECT_EQ(loader->willParent(), button);
  button->addChild(loader);  // the button comes to own the loader: no cycle
  std::weak_ptr<lumo::Button> watched = button;
  // From here the button's child list is what holds the loader. If willParent owned the button,
  // the two would keep each other alive and the weak pointer would not expire.
  loader.reset();
  button.reset();
  EXPECT_TRUE(watched.expired());
}

}  // namespace
