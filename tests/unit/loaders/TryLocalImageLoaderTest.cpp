/*
 * Follows TryLocalImageLoader through the three places a picture can come from: the registry in
 * Game::loadedTextures, the stored file under the content folder, and a download. A setter starts
 * the search, the fake transport holds any request until the test answers it, and settle() carries
 * the bytes through storing and decoding. Success is seen as a LOADEDLOCAL event, a child image
 * and a registry entry; the other tests check that failures, bad ids and loaders that went away
 * leave none of these behind.
 */
#include "src/overwrites/TryLocalImageLoader.hpp"

#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/Game.hpp"
#include "src/utils/PictureAddress.hpp"
#include "tests/unit/loaders/LoaderFixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TryLocalImageLoaderTest : public LoaderFixture {
 protected:
  // A loader that counts its "loadedlocal" events and checks what they carry.
  std::shared_ptr<TryLocalImageLoader> makeLoader() {
    auto loader = std::make_shared<TryLocalImageLoader>();
    // The listener is kept by the loader, so capturing the shared pointer would make a cycle and
    // the loader would outlive its last outside owner. The tests that reset a loader need it to be
    // destroyed.
    TryLocalImageLoader* raw = loader.get();
    loader->addEventListener(TryLocalImageLoader::LOADEDLOCAL, [this, raw](lumo::Event& event) {
      ++loadedEvents_;
      EXPECT_FALSE(event.bubbles());
      EXPECT_EQ(std::any_cast<std::shared_ptr<TryLocalImageLoader>>(event.data()).get(), raw);
    });
    return loader;
  }

  std::filesystem::path bigPictureFile(const std::string& digitPath) const {
    return storage_ / "content" / kHost / "img/p" / (digitPath + "-toapp2.jpg");
  }

  int loadedEvents_ = 0;
};

TEST_F(TryLocalImageLoaderTest, FirstLoadDownloadsOnceStoresTheFileAndShowsIt) {
  auto loader = makeLoader();
  loader->prestaOLDProdPicBig("123");

  // The request is already there without a turn of the loop: with neither a registry entry nor a
  // file, the setter asks the server itself.
  ASSERT_EQ(http_.requests().size(), 1u);
  EXPECT_FALSE(http_.requests()[0].isPost);
  EXPECT_EQ(http_.requests()[0].url, std::string(kShop) + "/img/p/1/2/3/123-toapp2.jpg");
  EXPECT_EQ(loader->kind(), "P");
  EXPECT_EQ(loadedEvents_, 0);

  const std::string picture = jpeg(96, 128);
  answerOldest(picture);
  settle();

  const std::filesystem::path file = storage_ / "content" / kHost / "img/p/1/2/3/123-toapp2.jpg";
  EXPECT_EQ(lumo::fileio::readFile(file), picture);
  EXPECT_EQ(loadedEvents_, 1);
  ASSERT_NE(loader->image(), nullptr);
  EXPECT_EQ(loader->numChildren(), 1);
  EXPECT_DOUBLE_EQ(loader->width(), 96);
  EXPECT_DOUBLE_EQ(loader->height(), 128);

  // The registry key is derived from the full path of the stored file, so a later loader of the
  // same picture arrives at the same entry.
  EXPECT_EQ(loader->indexText(), PictureAddress::indexText(file.string()));
  ASSERT_EQ(Game::loadedTextures.count(loader->indexText()), 1u);
  const Game::LoadedTexture& entry = Game::loadedTextures.at(loader->indexText());
  EXPECT_EQ(entry.texture, loader->image()->texture());
  EXPECT_EQ(entry.width, 96);
  EXPECT_EQ(entry.height, 128);
  EXPECT_EQ(entry.t, "P");
  // The entry refers to its loader weakly, so the registry does not keep a loader alive; lock()
  // gives it back while it exists.
  EXPECT_EQ(entry.sprite.lock(), loader);
  EXPECT_EQ(entry.image, loader->image());
  EXPECT_EQ(http_.requests().size(), 1u);
}

TEST_F(TryLocalImageLoaderTest, NextRunShowsTheStoredFileWithoutNetwork) {
  auto first = makeLoader();
  first->prestaOLDProdPicThumb("12-345");
  answerOldest(jpeg(40, 20));
  settle();
  ASSERT_EQ(loadedEvents_, 1);
  // The first loader goes and the registry is emptied, which leaves the stored file as the one
  // source that needs no request.
  first.reset();

  Game::loadedTextures.clear();  // a new run starts with an empty registry
  auto second = makeLoader();
  second->prestaOLDProdPicThumb("12-345");
  settle();

  EXPECT_EQ(http_.requests().size(), 1u);
  EXPECT_EQ(loadedEvents_, 2);
  ASSERT_NE(second->image(), nullptr);
  EXPECT_DOUBLE_EQ(second->width(), 40);
  EXPECT_EQ(Game::loadedTextures.at(second->indexText()).t, "Pl");
}

TEST_F(TryLocalImageLoaderTest, RegistryHitShowsAtOnceWithoutTheDisk) {
  auto first = makeLoader();
  first->prestaOLDProdPicBig("7");
  answerOldest(jpeg(30, 60));
  settle();
  ASSERT_EQ(loadedEvents_, 1);
  std::filesystem::remove_all(storage_ / "content");  // any disk read would now fail

  auto second = makeLoader();
  second->prestaOLDProdPicBig("7");

  EXPECT_EQ(loadedEvents_, 2);  // at once: no download, no decode
  ASSERT_NE(second->image(), nullptr);
  // Both images share one texture, so the picture is not decoded or held twice. The entry's sprite
  // and image move on to the loader that showed it last.
  EXPECT_EQ(second->image()->texture(), first->image()->texture());
  const Game::LoadedTexture& entry = Game::loadedTextures.at(second->indexText());
  EXPECT_EQ(entry.sprite.lock(), second);
  EXPECT_EQ(entry.image, second->image());
  EXPECT_EQ(http_.requests().size(), 1u);
}

TEST_F(TryLocalImageLoaderTest, TwoLoadersMissingTogetherEachDownloadAndTheLastDecodedStays) {
  auto first = makeLoader();
  auto second = makeLoader();
  first->prestaOLDProdPicBig("8");
  second->prestaOLDProdPicBig("8");
  // Both loaders ask before either answer arrives, so the second finds no file or entry to reuse.
  // The answers differ in width, 10 and 20, which shows below whose picture the registry kept.
  ASSERT_EQ(http_.pending().size(), 2u);
  answerOldest(jpeg(10, 10));
  answerOldest(jpeg(20, 10));
  settle();

  EXPECT_EQ(loadedEvents_, 2);
  ASSERT_NE(first->image(), nullptr);
  ASSERT_NE(second->image(), nullptr);
  const Game::LoadedTexture& entry = Game::loadedTextures.at(second->indexText());
  EXPECT_EQ(entry.width, 20);
  EXPECT_EQ(entry.texture, second->image()->texture());
  EXPECT_EQ(entry.sprite.lock(), second);
}

TEST_F(TryLocalImageLoaderTest, FailedDownloadLeavesTheLoaderEmptyAndTheNextOneTriesAgain) {
  for (lumo::net::Outcome failure : {lumo::net::Outcome::IoError, lumo::net::Outcome::NetworkError}) {
    auto loader = makeLoader();
    loader->prestaOLDProdPicBig("55");
    http_.fail(http_.pending().front().id, failure);
    settle();
    EXPECT_EQ(loader->image(), nullptr);
    EXPECT_EQ(loader->numChildren(), 0);
    EXPECT_FALSE(std::filesystem::exists(bigPictureFile("5/5/55")));
    EXPECT_TRUE(Game::loadedTextures.empty());
  }
  EXPECT_EQ(loadedEvents_, 0);
  // One request for each of the two failures: the first failure leaves nothing that would stop the
  // next loader from asking for the same id.
  EXPECT_EQ(http_.requests().size(), 2u);
}

TEST_F(TryLocalImageLoaderTest, AFailedPictureIsAskedForAgainWhenTheConnectionIsBack) {
  auto loader = makeLoader();
  loader->prestaOLDProdPicBig("55");
  auto gone = makeLoader();
  gone->prestaOLDProdPicBig("56");
  for (const auto& request : http_.pending()) http_.fail(request.id, lumo::net::Outcome::IoError);
  settle();
  gone.reset();
  // Two loaders failed but one has been destroyed, so the static call has to skip the dead one and
  // repeat the request for 55 alone.
  TryLocalImageLoader::reloadFailed();
  ASSERT_EQ(http_.pending().size(), 1u) << "only a loader still alive asks again";
  EXPECT_EQ(http_.pending()[0].url, std::string(kShop) + "/img/p/5/5/55-toapp2.jpg");
  answerOldest(jpeg(8, 8));
  settle();
  EXPECT_NE(loader->image(), nullptr);
  EXPECT_EQ(loadedEvents_, 1);
  TryLocalImageLoader::reloadFailed();
  EXPECT_TRUE(http_.pending().empty()) << "a shown picture is not asked for again";
}

TEST_F(TryLocalImageLoaderTest, WidthRequestedEarlyIsAppliedOnArrivalWithProportionalHeight) {
  auto loader = makeLoader();
  loader->maintainAspectRatio(true);
  loader->setWidth(230);
  loader->prestaOLDProdPicBig("9");
  EXPECT_DOUBLE_EQ(loader->width(), 230);  // the request while nothing is shown

  answerOldest(jpeg(100, 150));
  settle();
  ASSERT_NE(loader->image(), nullptr);
  EXPECT_DOUBLE_EQ(loader->width(), 230);
  // The picture is 100 by 150, so a width of 230 is a factor of 2.3 and the height becomes 345.
  // Setting 50 later gives 75, reckoned from the picture's own proportions.
  EXPECT_DOUBLE_EQ(loader->height(), 345);

  loader->setWidth(50);  // while shown
  EXPECT_DOUBLE_EQ(loader->width(), 50);
  EXPECT_DOUBLE_EQ(loader->height(), 75);
  // The size is reached without scaling the loader itself, so its own scale stays at 1.
  EXPECT_DOUBLE_EQ(loader->scaleX(), 1);
}

TEST_F(TryLocalImageLoaderTest, UnreadableStoredFileIsDroppedAndDownloadedAgainOnce) {
  lumo::fileio::writeFile(bigPictureFile("3/3"), "not a picture");
  auto loader = makeLoader();
  loader->prestaOLDProdPicBig("3");
  settle();
  EXPECT_EQ(loader->image(), nullptr);
  EXPECT_EQ(loadedEvents_, 0);
  ASSERT_EQ(http_.requests().size(), 1u);
  answerOldest(jpeg(8, 8));
  settle();
  EXPECT_EQ(loadedEvents_, 1);
  EXPECT_NE(loader->image(), nullptr);

  // A download that does not decode either is not asked for a third time.
  lumo::fileio::writeFile(bigPictureFile("4/4"), "not a picture");
  auto broken = makeLoader();
  broken->prestaOLDProdPicBig("4");
  settle();
  answerOldest("still not a picture");
  settle();
  // The count covers the whole test: one request for id 3 and one for id 4. A loader that retried
  // after each bad decode would go on asking for as long as the server sent such bytes.
  EXPECT_EQ(http_.requests().size(), 2u);
  EXPECT_EQ(broken->image(), nullptr);
}

TEST_F(TryLocalImageLoaderTest, IdsThatWouldLeaveTheCacheLoadNothing) {
  // The last id needs its explicit length of 2. Built from the literal alone it would end at the
  // zero byte and become the valid id 1.
  const std::vector<std::string> ids{"..", "../../etc", "a\\b", std::string("1\0", 2)};
  for (const std::string& id : ids) {
    auto loader = makeLoader();
    loader->prestaOLDProdPicBig(id);
    settle();
    EXPECT_EQ(loader->image(), nullptr) << id;
  }
  EXPECT_TRUE(http_.requests().empty());
  // The ids are turned down before any folder is made, so not even the content root appears.
  EXPECT_FALSE(std::filesystem::exists(storage_ / "content"));
}

TEST_F(TryLocalImageLoaderTest, OutsideTheDeviceRuntimeNothingIsShown) {
  Game::mobile = false;
  auto loader = makeLoader();
  loader->prestaOLDProdPicBig("123");
  settle();
  EXPECT_TRUE(http_.requests().empty());
  EXPECT_EQ(loader->image(), nullptr);
  // The kind is set even where loading is switched off, so it does not tell whether a picture was
  // asked for.
  EXPECT_EQ(loader->kind(), "P");
}

TEST_F(TryLocalImageLoaderTest, ALoaderGoneBeforeItsAnswerShowsNothingButThePictureIsCached) {
  const std::filesystem::path file = storage_ / "content" / kHost / "img/p/4/4-toapp2.jpg";
  for (const char* ending : {"destroyed", "disposed"}) {
    // The first round leaves the picture stored. Without this removal the second round would find
    // it and make no request to answer.
    std::filesystem::remove(file);
    auto loader = makeLoader();
    loader->prestaOLDProdPicBig("4");
    if (std::string(ending) == "disposed") {
      // A disposed loader is still held by the test, so this round shows that being alive is not
      // enough to receive the picture.
      loader->dispose();
    } else {
      loader.reset();
    }
    const std::string picture = jpeg(8, 8);
    answerOldest(picture);
    settle();
    EXPECT_EQ(loadedEvents_, 0) << ending;
    EXPECT_TRUE(Game::loadedTextures.empty()) << ending;
    EXPECT_EQ(lumo::fileio::readFile(file), picture) << ending << ": the next opening needs no download";
  }
  // Both rounds above made requests, so the check is that this number does not grow, not that it
  // is zero.
  const std::size_t asked = http_.requests().size();
  auto again = makeLoader();
  again->prestaOLDProdPicBig("4");
  settle();
  EXPECT_EQ(http_.requests().size(), asked);
  EXPECT_EQ(loadedEvents_, 1);
}

}  // namespace
