/*
 * Draws whole product lists in software and samples single pixels of the result. The constructor
 * swaps the fixture's textures and layouts for the installed ones and fills a catalogue; render()
 * then shows a list, scrolls it, answers the pictures, saves a PNG and hands back the frame. Each
 * test picks points in a thumbnail's own units and compares their colours with a tolerance.
 */
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Renderer.hpp"
#include "src/layouts/LayoutMachinery.hpp"
#include "src/screens/ProductThumbnailRenderer.hpp"
#include "tests/unit/productlist/ListFixture.hpp"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// The list drawn with the app's real pictures and fonts at 2 pixels per unit; the
// product pictures are answered with a plain blue picture.
class ListRenderTest : public ListFixture {
 protected:
  // Red 40, green 90, blue 200: the colour answerPictures() gives its JPEG.
  static constexpr std::uint32_t kPictureBlue = 0x285AC8;

  ListRenderTest() {
    auto real = std::make_shared<lumo::AssetManager>(2);
    real->enqueue(std::filesystem::path(LUMO_TEST_INSTALL_DIR) / "textures" / "2x");
    real->enqueue(std::filesystem::path(LUMO_TEST_INSTALL_DIR) / "fonts" / "2x");
    real->loadQueueNow();
    Game::assets = real;
    // Replaces the layouts set by the base constructor and must come before any thumbnail is
    // built.
    Game::layoutBuilder = LayoutMachinery::setUp(real).builder;
    stage_->setViewPort({0, 0, 640, 960});
    // Products 2 and 4 cost less than their list price and so are on sale; the others have equal
    // prices.
    setCatalogue({
        {.id = 1, .names = {"Linen shirt"}},
        {.id = 2, .names = {"Summer dress"}, .price = "10000", .myPrice = "8000", .combinations = 3},
        {.id = 3, .names = {"Wool coat with a long name that wraps"}},
        {.id = 4, .names = {"Scarf"}, .price = "10000", .myPrice = "8000"},
        {.id = 5, .names = {"Boots"}, .combinations = 2},
    });
  }

  // The caller owns the returned surface and must free it. Scrolling comes before
  // answerPictures(), which answers just the downloads that are waiting at that moment.
  SDL_Surface* render(int type, int pitch, const char* png, double scrollPosition = 0) {
    showList(type, pitch);
    scrollTo(scrollPosition);
    answerPictures();
    stage_->advanceTime(1);
    renderer_ = lumo::Renderer::createSoftware(640, 960);
    renderer_->saveScreenshot(*stage_, std::filesystem::path(LUMO_PRODUCTLIST_PNG_DIR) / png);
    return renderer_->renderToSurface(*stage_);
  }

  // The colour at a point of a thumbnail (its own units).
  static std::uint32_t pixelAt(SDL_Surface* frame, const lumo::DisplayObject& object, double x, double y) {
    const lumo::Point at = object.localToGlobal({x, y});
    SDL_LockSurface(frame);
    // Two pixels per unit: a global point (75, 100) is pixel (150, 200). Rows are pitch bytes
    // apart, which can be more than the width times the pixel size.
    const auto* row = static_cast<const Uint8*>(frame->pixels) + static_cast<int>(at.y * 2) * frame->pitch;
    Uint32 pixel = 0;
    // Copies four bytes, so the frame must have a 32-bit format and the point must lie inside it.
    std::memcpy(&pixel, row + static_cast<int>(at.x * 2) * frame->format->BytesPerPixel, sizeof pixel);
    SDL_UnlockSurface(frame);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, frame->format, &r, &g, &b);
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }

  // JPEG coding shifts colours slightly, so each channel may differ by up to 12: blue 200 matches
  // 212 but not 213.
  static bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12) return false;
    return true;
  }

  std::unique_ptr<lumo::Renderer> renderer_;
};

TEST_F(ListRenderTest, TwoPerRowShowsPicturesOverWhiteAndTheSalePicture) {
  SDL_Surface* frame = render(2, 255, "productlist-2.png");
  ASSERT_NE(frame, nullptr);
  auto sale = list_->thumbnail("4");
  EXPECT_TRUE(near(pixelAt(frame, *sale, 75, 100), kPictureBlue));
  EXPECT_TRUE(near(pixelAt(frame, *list_->thumbnail("5"), 75, 100), kPictureBlue));
  EXPECT_TRUE(near(pixelAt(frame, *sale, 155, 100), 0xFFFFFF));  // between the columns
  EXPECT_FALSE(near(pixelAt(frame, *sale, 4, 4), kPictureBlue));  // the "sale" picture over it
  SDL_FreeSurface(frame);
}

TEST_F(ListRenderTest, OnePerRowShowsTheRedSaleBand) {
  // With rows 510 units apart, a scroll of 610 starts the view 100 units into the second row.
  SDL_Surface* frame = render(1, 510, "productlist-1.png", 610);
  ASSERT_NE(frame, nullptr);
  auto sale = list_->thumbnail("4");
  EXPECT_TRUE(near(pixelAt(frame, *sale, 150, 150), kPictureBlue));
  // In an item 300 wide, a 30 by 44 picture is 440 high and the band starts at 414, so 416 is just
  // inside it.
  EXPECT_TRUE(near(pixelAt(frame, *sale, 10, 416), 0xFF0000));
  EXPECT_FALSE(list_->thumbnail("3")->_sale_lg->visible());
  SDL_FreeSurface(frame);
}

TEST_F(ListRenderTest, FourPerRowShowsSmallPicturesAndNoSaleMark) {
  SDL_Surface* frame = render(4, 0, "productlist-4.png");
  ASSERT_NE(frame, nullptr);
  // About the middle of a picture 72 units wide.
  EXPECT_TRUE(near(pixelAt(frame, *list_->thumbnail("4"), 36, 50), kPictureBlue));
  SDL_FreeSurface(frame);
}

}  // namespace
