/*
 * Checks the shared picture decoder with real files and the fixture's event loop. Requests are
 * queued first, waitIdle() then lets the pending work finish, and a single runOnce() delivers the
 * callbacks, so results are compared only after that turn. A callback that gets a null texture
 * means the picture could not be had, which the tests record as -1.
 */
#include "src/utils/PictureDecoder.hpp"

#include "platform/display/Texture.hpp"
#include "platform/runtime/FileIO.hpp"
#include "tests/unit/loaders/LoaderFixture.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using PictureDecoderTest = LoaderFixture;

TEST_F(PictureDecoderTest, HandsPicturesBackOnTheEventThreadInOrder) {
  const std::filesystem::path wide = storage_ / "wide.jpg";
  const std::filesystem::path tall = storage_ / "tall.jpg";
  const std::filesystem::path broken = storage_ / "broken.jpg";
  lumo::fileio::writeFile(wide, jpeg(960, 1280));
  lumo::fileio::writeFile(tall, jpeg(30, 90));
  lumo::fileio::writeFile(broken, "no picture here");

  struct Result {
    int width;
    bool onEventThread;
  };
  std::vector<Result> results;
  const std::thread::id eventThread = std::this_thread::get_id();
  // The bad files stand between and after the good ones, so the expected 960, -1, 30, -1 also
  // shows that a failure keeps its place in the order and does not stop the rest.
  for (const auto& file : {wide, broken, tall, storage_ / "missing.jpg"}) {
    PictureDecoder::shared().decode(file, loop_, [&](std::shared_ptr<lumo::Texture> texture) {
      results.push_back({texture ? texture->nativeWidth() : -1, std::this_thread::get_id() == eventThread});
    });
  }
  PictureDecoder::shared().waitIdle();
  EXPECT_TRUE(results.empty());  // nothing arrives outside a turn of the loop
  // Finished work still counts as unanswered until its callback has run: 4 here, 0 after the turn.
  EXPECT_EQ(PictureDecoder::shared().unanswered(), 4u);
  loop_.runOnce();
  EXPECT_EQ(PictureDecoder::shared().unanswered(), 0u);

  ASSERT_EQ(results.size(), 4u);
  EXPECT_FALSE(std::filesystem::exists(broken));  // dropped, so it is downloaded anew
  EXPECT_TRUE(std::filesystem::exists(wide));
  const std::vector<int> widths{960, -1, 30, -1};
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].width, widths[i]) << i;
    EXPECT_TRUE(results[i].onEventThread) << i;
  }
}

TEST_F(PictureDecoderTest, StoreWritesTheBytesBeforeAnyLaterReadOfTheFile) {
  const std::filesystem::path file = storage_ / "a/b/picture.jpg";
  const std::string picture = jpeg(12, 24);
  std::vector<int> heights;
  auto record = [&](std::shared_ptr<lumo::Texture> texture) {
    heights.push_back(texture ? texture->nativeHeight() : -1);
  };
  PictureDecoder::shared().store(file, picture, loop_, record);
  PictureDecoder::shared().decode(file, loop_, record);  // asked for while the file may be written
  PictureDecoder::shared().store(storage_ / "c/garbage.jpg", "garbage", loop_, record);
  PictureDecoder::shared().waitIdle();
  loop_.runOnce();

  // The plain decode yields 24 because the store queued before it has already written the file.
  EXPECT_EQ(heights, (std::vector<int>{24, 24, -1}));
  EXPECT_EQ(lumo::fileio::readFile(file), picture);
  EXPECT_FALSE(std::filesystem::exists(storage_ / "c/garbage.jpg"));
}

}  // namespace
