/*
 * Takes a loader from source to picture with a faked HTTP side and real files, and checks what it
 * reports and how big it becomes. Setting a source only stores it; validate() starts the download
 * or file read, the bytes go to the shared PictureDecoder, and a later turn of the loop delivers
 * the result. The tests therefore go in the order makeLoader, validate, answerOldest, settle. Some
 * break that order on purpose, to see what happens to an answer that is already on its way.
 */
#include "platform/controls/ImageLoader.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/PictureDecoder.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/runtime/FileIO.hpp"
#include "tests/unit/controls/ControlsFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace lumo;

namespace {

class ImageLoaderTest : public ControlsFixture {
 protected:
  // Both listeners are attached before the source is set, so nothing the loader reports can be
  // missed. They capture the fixture, and the caller still has to call validate() to get a
  // request.
  std::shared_ptr<ImageLoader> makeLoader(const std::string& source) {
    auto loader = std::make_shared<ImageLoader>();
    loader->addEventListener(Event::COMPLETE, [this](Event&) { events_.push_back("complete"); });
    loader->addEventListener(ImageLoader::IO_ERROR, [this](Event&) { events_.push_back("ioError"); });
    loader->setSource(source);
    return loader;
  }

  // Needs a request that validate() has already made. The ASSERT leaves only this helper when
  // there is none, so the calling test runs on and fails at its later checks. Answering does not
  // deliver: the loader hears of it when the loop turns.
  void answerOldest(std::string body) {
    ASSERT_FALSE(http_.pending().empty());
    http_.answer(http_.pending().front().id, std::move(body));
  }

  // Shared by all loaders of one test, in order of arrival, so two loaders that both finish give
  // two entries.
  std::vector<std::string> events_;
};

TEST_F(ImageLoaderTest, ValidateStartsTheDownloadOffTheTreeAndTheAnswerCompletes) {
  auto loader = makeLoader("http://shop.test/img/p/1/1-home.jpg");
  EXPECT_TRUE(http_.requests().empty());
  loader->validate();
  ASSERT_EQ(http_.pending().size(), 1u);
  EXPECT_EQ(http_.pending()[0].url, "http://shop.test/img/p/1/1-home.jpg");
  EXPECT_FALSE(http_.pending()[0].isPost);

  answerOldest(png(40, 20));
  settle();
  EXPECT_EQ(events_, std::vector<std::string>{"complete"});
  EXPECT_TRUE(loader->isLoaded());
  EXPECT_DOUBLE_EQ(loader->width(), 40);
  EXPECT_DOUBLE_EQ(loader->height(), 20);
  // A loader that has its picture must not fetch again: the count of requests ever made stays at
  // 1.
  loader->validate();
  EXPECT_EQ(http_.requests().size(), 1u);
}

TEST_F(ImageLoaderTest, ThePictureIsDecodedAwayFromTheTurnThatReceivedIt) {
  // Both sources must end in the decoder. The local file gets there from validate() alone, while
  // the download needs one more turn of the loop first.
  for (const bool local : {false, true}) {
    SCOPED_TRACE(local ? "local file" : "download");
    const auto file = storage_ / "local.png";
    ASSERT_TRUE(fileio::writeFile(file, png(12, 8)));
    auto loader = makeLoader(local ? file.string() : "http://shop.test/a.png");
    loader->validate();
    if (!local) {
      answerOldest(png(12, 8));
      loop_.runOnce();  // the answer's turn hands the bytes to the decoder
    }
    EXPECT_TRUE(loader->isLoading());
    EXPECT_FALSE(loader->isLoaded());
    EXPECT_EQ(PictureDecoder::shared().unanswered(), 1u);
    // Waiting lets the decoding finish, and the turn of the loop after it hands the picture to the
    // loader.
    PictureDecoder::shared().waitIdle();
    loop_.runOnce();
    EXPECT_EQ(PictureDecoder::shared().unanswered(), 0u);
    EXPECT_TRUE(loader->isLoaded());
    EXPECT_DOUBLE_EQ(loader->width(), 12);
  }
  EXPECT_EQ(events_, (std::vector<std::string>{"complete", "complete"}));
}

// The picture is 40 x 20, so a width of 100 gives a height of 100 * 20 / 40 = 50. With both sides
// set to 100 and the ratio kept, the loader stays 100 x 100 while the picture inside takes the
// smaller scale, 2.5, and becomes 100 x 50.
TEST_F(ImageLoaderTest, KeptAspectRatioMakesTheOtherSideFollowThePicture) {
  struct Case {
    std::optional<double> width, height;
    bool keep;
    double expectedWidth, expectedHeight, pictureWidth, pictureHeight;
  } cases[] = {
      {100, std::nullopt, true, 100, 50, 100, 50},
      {std::nullopt, 10, true, 20, 10, 20, 10},
      {100, 100, true, 100, 100, 100, 50},
      {100, 100, false, 100, 100, 100, 100},
      {std::nullopt, std::nullopt, true, 40, 20, 40, 20},
  };
  for (const Case& c : cases) {
    auto loader = makeLoader("http://shop.test/a.png");
    loader->setMaintainAspectRatio(c.keep);
    if (c.width) loader->setWidth(*c.width);
    if (c.height) loader->setHeight(*c.height);
    loader->validate();
    answerOldest(png(40, 20));
    settle();
    EXPECT_DOUBLE_EQ(loader->width(), c.expectedWidth);
    EXPECT_DOUBLE_EQ(loader->height(), c.expectedHeight);
    const auto& picture = loader->getChildAt(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_DOUBLE_EQ(picture->width(), c.pictureWidth);
    EXPECT_DOUBLE_EQ(picture->height(), c.pictureHeight);
  }
}

TEST_F(ImageLoaderTest, AWidthSetAfterThePictureArrivedResizesIt) {
  auto loader = makeLoader("http://shop.test/a.png");
  // Set before there is an Image to carry it, so the loader has to remember it and pass it on when
  // the picture arrives.
  loader->setPixelSnapping(true);
  loader->validate();
  answerOldest(png(40, 20));
  settle();
  // 320 * 20 / 40 = 160, read back without another validate().
  loader->setWidth(320);
  EXPECT_DOUBLE_EQ(loader->height(), 160);
  auto picture = std::dynamic_pointer_cast<Image>(loader->getChildAt(0));
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->pixelSnapping());
}

TEST_F(ImageLoaderTest, FailedDownloadsAndUndecodableBytesReportIoError) {
  auto failed = makeLoader("http://shop.test/missing.jpg");
  failed->validate();
  http_.fail(http_.pending().front().id, net::Outcome::IoError);
  // The first failure is settled before the second loader asks, so the front of the pending list
  // is then the garbage request.
  settle();
  auto garbage = makeLoader("http://shop.test/garbage.jpg");
  garbage->validate();
  answerOldest("<html>not a picture</html>");
  settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"ioError", "ioError"}));
  EXPECT_FALSE(failed->isLoaded());
  EXPECT_FALSE(garbage->isLoaded());
  EXPECT_DOUBLE_EQ(garbage->height(), 0);
}

TEST_F(ImageLoaderTest, ALoaderDisposedOrDroppedBeforeItsAnswerGetsNothing) {
  auto disposed = makeLoader("http://shop.test/a.png");
  disposed->validate();
  answerOldest(png(40, 20));
  // The answer is already given but not yet delivered, which is the moment when a late callback
  // could still reach the loader.
  disposed->dispose();
  settle();
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(disposed->isLoaded());

  auto dropped = makeLoader("http://shop.test/b.png");
  dropped->validate();
  answerOldest(png(40, 20));
  dropped.reset();
  settle();
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(http_.inFlight(), 0u);
}

TEST_F(ImageLoaderTest, ANewSourceIgnoresTheAnswerToTheOldOne) {
  auto loader = makeLoader("http://shop.test/old.png");
  loader->validate();
  answerOldest(png(10, 10));
  // The old answer is waiting in the loop when the source changes. The settle() below delivers it,
  // and it must neither complete the loader nor use up the request for the new picture.
  loader->setSource("http://shop.test/new.png");
  loader->validate();
  settle();
  EXPECT_TRUE(events_.empty());
  answerOldest(png(30, 60));
  settle();
  EXPECT_EQ(events_, std::vector<std::string>{"complete"});
  EXPECT_DOUBLE_EQ(loader->height(), 60);
}

TEST_F(ImageLoaderTest, ALocalFileIsReadWithoutTheNetworkAndArrivesLater) {
  const auto file = storage_ / "pictures" / "local.png";
  ASSERT_TRUE(fileio::writeFile(file, png(12, 8)));
  auto loader = makeLoader(file.string());
  loader->validate();
  // Even a file on disk is not reported from inside validate(), so a caller can rely on events
  // coming later for both kinds of source.
  EXPECT_TRUE(events_.empty());
  settle();
  EXPECT_EQ(events_, std::vector<std::string>{"complete"});
  EXPECT_TRUE(http_.requests().empty());
  EXPECT_DOUBLE_EQ(loader->width(), 12);

  auto missing = makeLoader((storage_ / "none.png").string());
  missing->validate();
  settle();
  EXPECT_EQ(events_.back(), "ioError");
}

TEST_F(ImageLoaderTest, EventsStayOnTheLoaderAndReleasingDisposesTheTexture) {
  auto parent = std::make_shared<Sprite>();
  int heardByParent = 0;
  parent->addEventListener(Event::COMPLETE, [&](Event&) { ++heardByParent; });
  auto loader = parent->addChild(makeLoader("http://shop.test/a.png"));
  loader->validate();
  answerOldest(png(40, 20));
  settle();
  EXPECT_EQ(heardByParent, 0);
  // Holding a reference keeps the texture object alive after the loader lets go, so its disposed
  // state can still be asked for.
  std::shared_ptr<Texture> texture = loader->texture();
  ASSERT_NE(texture, nullptr);
  loader->releaseTexture();
  EXPECT_TRUE(texture->isDisposed());
  EXPECT_FALSE(loader->isLoaded());
  EXPECT_EQ(loader->numChildren(), 0);
}

}  // namespace
