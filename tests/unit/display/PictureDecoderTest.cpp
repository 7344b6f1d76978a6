#include "platform/display/PictureDecoder.hpp"

#include "PixelProbe.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Renderer.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/FileIO.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "tests/support/PictureBytes.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace lumo {
namespace {

namespace fs = std::filesystem;

struct PictureDecoderTest : ::testing::Test {
  // One folder per test: ctest runs the tests of this suite in parallel processes.
  fs::path folder = fs::temp_directory_path() /
                    (std::string("lumo-display-decoder-") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ManualClock clock;
  EventLoop loop{clock};
  PictureDecoder& decoder = PictureDecoder::shared();

  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    decoder.waitIdle();
    loop.runOnce();
    fs::remove_all(folder);
  }

  // Hands over every answer asked for so far.
  void settle() {
    decoder.waitIdle();
    loop.runOnce();
  }

  // A JPEG picture of one colour (0xRRGGBB), as its file bytes.
  static std::string jpeg(int width, int height, Uint32 rgb = 0xC82828) {
    return testsupport::pictureBytes(testsupport::PictureFormat::Jpeg, width, height, 0xFF000000u | rgb, 95);
  }
};

TEST_F(PictureDecoderTest, HandsPicturesBackOnTheEventThreadInOrder) {
  const fs::path wide = folder / "wide.jpg";
  const fs::path tall = folder / "tall.jpg";
  const fs::path broken = folder / "broken.jpg";
  fileio::writeFile(wide, jpeg(960, 1280));
  fileio::writeFile(tall, jpeg(30, 90));
  fileio::writeFile(broken, "no picture here");

  struct Result {
    int width;
    bool onEventThread;
  };
  std::vector<Result> results;
  const std::thread::id eventThread = std::this_thread::get_id();
  for (const auto& file : {wide, broken, tall, folder / "missing.jpg"}) {
    decoder.decode(file, loop, [&](std::shared_ptr<Texture> texture) {
      results.push_back({texture ? texture->nativeWidth() : -1, std::this_thread::get_id() == eventThread});
    });
  }
  decoder.waitIdle();
  EXPECT_TRUE(results.empty());  // nothing arrives outside a turn of the loop
  EXPECT_EQ(decoder.unanswered(), 4u);
  loop.runOnce();
  EXPECT_EQ(decoder.unanswered(), 0u);

  ASSERT_EQ(results.size(), 4u);
  EXPECT_FALSE(fs::exists(broken));  // dropped from the cache, so it is downloaded anew
  EXPECT_TRUE(fs::exists(wide));
  const std::vector<int> widths{960, -1, 30, -1};
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].width, widths[i]) << i;
    EXPECT_TRUE(results[i].onEventThread) << i;
  }
}

TEST_F(PictureDecoderTest, StoreWritesTheBytesBeforeAnyLaterReadOfTheFile) {
  const fs::path file = folder / "a/b/picture.jpg";
  const std::string picture = jpeg(12, 24);
  std::vector<int> heights;
  auto record = [&](std::shared_ptr<Texture> texture) { heights.push_back(texture ? texture->nativeHeight() : -1); };
  decoder.store(file, picture, loop, record);
  decoder.decode(file, loop, record);  // asked for while the file may be written
  decoder.store(folder / "c/garbage.jpg", "garbage", loop, record);
  settle();

  EXPECT_EQ(heights, (std::vector<int>{24, 24, -1}));
  EXPECT_EQ(fileio::readFile(file), picture);
  EXPECT_FALSE(fs::exists(folder / "c/garbage.jpg"));
}

TEST_F(PictureDecoderTest, PicturesOutsideTheCacheAreLeftAsTheyAre) {
  const fs::path broken = folder / "broken.png";
  fileio::writeFile(broken, "no picture here");
  std::vector<int> widths;
  auto record = [&](std::shared_ptr<Texture> texture) { widths.push_back(texture ? texture->nativeWidth() : -1); };
  decoder.decodeFile(broken, loop, record);
  decoder.decodeBytes(jpeg(7, 3), loop, record);
  decoder.decodeBytes("<html>not a picture</html>", loop, record);
  decoder.decodeBytes("", loop, record);
  settle();

  EXPECT_EQ(widths, (std::vector<int>{-1, 7, -1, -1}));
  EXPECT_EQ(fileio::readFile(broken), "no picture here");
}

// A PNG file that is only its signature and an IHDR chunk declaring the size: enough
// for a header reader, nothing to decode.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t n : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((n >> shift) & 0xFF));
  bytes.append("\x08\x06\0\0\0", 5);
  return bytes;
}

std::string bmp(int width, int height) {
  return testsupport::pictureBytes(testsupport::PictureFormat::Bmp, width, height, 0);
}

// Pictures beyond the side limit are refused from their header, before any pixels
// exist: a PNG claiming 100000 x 100000 pixels (40 GB decoded) costs nothing.
TEST_F(PictureDecoderTest, PicturesLargerThanTheSideLimitOrOfOtherKindsAreRefused) {
  EXPECT_EQ(decoder.maxSide(), 4096);
  struct Case {
    const char* name;
    std::string bytes;
    int width;  // -1: refused
  } cases[] = {
      {"4096 wide", jpeg(4096, 2), 4096},
      {"4097 wide", jpeg(4097, 2), -1},
      {"4097 high", jpeg(2, 4097), -1},
      {"huge PNG header", pngHeaderOnly(100000, 100000), -1},
      {"PNG header of a small picture, no data", pngHeaderOnly(10, 10), -1},
      {"cut-off JPEG", jpeg(40, 40).substr(0, 20), -1},
      {"BMP", bmp(8, 8), -1},
      // Decoded as the JPEG its header shows, never as the SVG text inside it.
      {"JPEG holding SVG text", "\xFF\xD8<svg width='30' height='30'/>" + jpeg(12, 8).substr(2), 12},
  };
  ::testing::internal::CaptureStderr();
  std::vector<int> widths;
  for (const Case& c : cases)
    decoder.decodeBytes(c.bytes, loop, [&](std::shared_ptr<Texture> t) { widths.push_back(t ? t->nativeWidth() : -1); });
  settle();
  const std::string trace = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(widths.size(), std::size(cases));
  for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_EQ(widths[i], cases[i].width) << cases[i].name;
  EXPECT_NE(trace.find("picture of 100000x100000 pixels refused: larger than 4096 on a side"), std::string::npos)
      << trace;

  decoder.setMaxSide(16);
  decoder.decodeBytes(jpeg(17, 4), loop, [&](std::shared_ptr<Texture> t) { widths.push_back(t ? 1 : -1); });
  settle();
  decoder.setMaxSide(4096);
  EXPECT_EQ(widths.back(), -1);
}

// Every kind of job gives a texture that lets its pixels go once uploaded and is drawn
// again after a lost rendering context.
TEST_F(PictureDecoderTest, TexturesDropTheirPixelsOnceDrawnAndComeBackAfterAContextLoss) {
  const fs::path cached = folder / "cached.jpg";
  const fs::path plain = folder / "plain.jpg";
  fileio::writeFile(cached, jpeg(20, 20, 0x0000FF));
  fileio::writeFile(plain, jpeg(20, 20, 0x00FF00));
  // A folder where a file is expected: the store cannot write, the picture is still shown.
  fileio::writeFile(folder / "taken", "a file");
  using Job = std::function<void(PictureDecoder::Done)>;
  struct Case {
    const char* name;
    Job job;
    test::Rgba colour;
  } cases[] = {
      {"decode", [&](auto done) { decoder.decode(cached, loop, done); }, {0, 0, 255, 255}},
      {"decodeFile", [&](auto done) { decoder.decodeFile(plain, loop, done); }, {0, 255, 0, 255}},
      {"store", [&](auto done) { decoder.store(folder / "s/new.jpg", jpeg(20, 20, 0xFF0000), loop, done); },
       {255, 0, 0, 255}},
      {"store unwritable", [&](auto done) { decoder.store(folder / "taken/x.jpg", jpeg(20, 20), loop, done); },
       {200, 40, 40, 255}},
      {"decodeBytes", [&](auto done) { decoder.decodeBytes(jpeg(20, 20, 0xFFFF00), loop, done); },
       {255, 255, 0, 255}},
  };
  std::unique_ptr<Renderer> renderer = Renderer::createSoftware(20, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<Texture> texture;
    c.job([&](std::shared_ptr<Texture> decoded) { texture = std::move(decoded); });
    settle();
    ASSERT_NE(texture, nullptr);
    Stage stage{20, 20};
    stage.addChild(std::make_shared<Image>(texture));
    auto drawn = [&] {
      renderer->renderFrame(stage, true);
      const test::Rgba pixel = test::pixelAt(renderer->surface(), 10, 10);
      return test::near(pixel, c.colour.r, c.colour.g, c.colour.b, 12);
    };
    EXPECT_TRUE(texture->hasCpuPixels());
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(texture->hasCpuPixels());
    renderer->handleContextLoss(stage);
    EXPECT_TRUE(drawn());
    EXPECT_EQ(texture->uploadCount(), 2);
  }
}

}  // namespace
}  // namespace lumo
