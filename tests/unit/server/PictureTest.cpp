// The picture folders: real JPEGs in the sizes the client asks for, each in its colour
// with its caption on it, and nothing outside the picture addresses.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ShopHarness.hpp"
#include "server/Seeder.hpp"

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Gives an owned surface in RGB24, the three-byte layout that pixel() relies on, or an empty
// pointer if the bytes are not a readable picture.
Surface decode(const std::string& bytes) {
  // The last argument makes SDL_image close the memory stream, also when loading fails.
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!loaded) return {nullptr, SDL_FreeSurface};
  Surface converted(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
  SDL_FreeSurface(loaded);
  return converted;
}

// Rows are found by pitch, not by width times 3, because SDL may pad them. The caller keeps x and
// y inside the picture.
SDL_Color pixel(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 3;
  return {p[0], p[1], p[2], 255};
}

// Sum of the three channel differences: 0 for equal colours, 765 between black and white.
int distance(SDL_Color a, SDL_Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Skips the leading character and splits the number into bytes; the casts keep the low eight bits.
// "#3366cc" gives 51, 102, 204.
SDL_Color parseHex(const std::string& hex) {
  const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
  return {static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v), 255};
}

// Each character becomes a folder and the whole id follows: "123" gives "1/2/3/123". A hyphen gets
// a folder too: "12-34" gives "1/2/-/3/4/12-34".
std::string digitPath(const std::string& id) {
  std::string path;
  for (const char c : id) path += std::string(1, c) + "/";
  return path + id;
}

class PictureTest : public ::testing::Test {
 protected:
  // One shop serves the whole suite, so tests here must leave its database as they found it.
  static void SetUpTestSuite() { shop = new ShopHarness(); }
  static void TearDownTestSuite() { delete shop; }

  // The decoded picture, checked to be a JPEG served with status 200.
  static Surface fetch(const std::string& path) {
    const auto result = shop->get(path);
    // ASSERT macros work only in functions returning void, so a failure is recorded here and an
    // empty surface returned; callers assert on that before using it.
    EXPECT_TRUE(result && result->status == 200) << path;
    if (!result || result->status != 200) return {nullptr, SDL_FreeSurface};
    EXPECT_EQ(result->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(result->body.substr(0, 2), "\xFF\xD8") << "JPEG start marker";
    return decode(result->body);
  }
  // Id and colour of the lowest-numbered picture that is, or is not, a banner.
  static std::pair<std::string, std::string> firstImage(int banner) {
    auto row = shop->db().prepare("SELECT id, color FROM image WHERE banner = ? ORDER BY id LIMIT 1");
    row.bind(1, banner).step();
    return {std::to_string(row.integer(0)), row.text(1)};
  }
  // Ink of the caption: pixels in the middle third far from the band's own colour.
  static bool hasCaption(const SDL_Surface* s) {
    // Sampled near the left edge at half height, a spot the caption is expected to leave free.
    const SDL_Color band = pixel(s, 2, s->h / 2);
    int ink = 0;
    // Every second pixel in both directions is looked at. In a 400 x 500 picture that is 84 rows
    // of 200 samples, of which more than 100 must be ink.
    for (int y = s->h / 3; y < s->h * 2 / 3; y += 2) {
      for (int x = 0; x < s->w; x += 2) ink += distance(pixel(s, x, y), band) > 150;
    }
    return ink > 100;
  }

  static ShopHarness* shop;
};

ShopHarness* PictureTest::shop = nullptr;

TEST_F(PictureTest, ProductPicturesInEverySize) {
  const auto [id, color] = firstImage(0);
  const std::vector<std::tuple<std::string, int, int>> sizes = {
      {"home", 250, 250}, {"home-2", 500, 500}, {"home_default", 250, 250},
      {"toapp1", 400, 500}, {"toapp2", 800, 1000}, {"toapp3", 1200, 1500},
  };
  for (const auto& [size, width, height] : sizes) {
    const auto picture = fetch("/img/p/" + digitPath(id) + "-" + size + ".jpg");
    ASSERT_TRUE(picture) << size;
    EXPECT_EQ(picture->w, width) << size;
    EXPECT_EQ(picture->h, height) << size;
    // JPEG is lossy, so the corner may differ a little from the stored colour.
    EXPECT_LT(distance(pixel(picture.get(), 3, 3), parseHex(color)), 30) << size << " is drawn in " << color;
  }
  const auto large = fetch("/img/p/" + digitPath(id) + "-toapp1.jpg");
  EXPECT_TRUE(hasCaption(large.get()));
}

// Cart lines ask for "product-picture" in the digit-path form; only a picture of that
// product answers.
TEST_F(PictureTest, CartThumbnailsNameTheProductAndOneOfItsPictures) {
  const auto [id, color] = firstImage(0);
  const auto product = std::to_string(shop->scalar("SELECT id_product FROM image WHERE id = ?", id));
  // Any other existing product will do; the picture id is then real but belongs to someone else.
  const auto otherProduct = std::to_string(shop->scalar("SELECT MAX(id) FROM product WHERE id <> ?", product));
  const auto thumb = fetch("/img/p/" + digitPath(product + "-" + id) + "-home_default.jpg");
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->w, 250);
  EXPECT_LT(distance(pixel(thumb.get(), 3, 3), parseHex(color)), 30);

  // In turn: another product's number, the first digit folder cut off, folders for the product
  // number alone, and a doubled hyphen.
  for (const auto& path : {"/img/p/" + digitPath(otherProduct + "-" + id) + "-home_default.jpg",
                           "/img/p/" + digitPath(product + "-" + id).substr(2) + "-home_default.jpg",
                           "/img/p/" + digitPath(product) + "-" + id + "-home_default.jpg",
                           "/img/p/" + digitPath(product + "--" + id) + "-home_default.jpg"}) {
    const auto result = shop->get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 404) << path;
  }
}

TEST_F(PictureTest, WideProductPicturesAreThreeTimesAsWideAsTall) {
  const std::string id = std::to_string(
      shop->scalar("SELECT id FROM image WHERE id_product = ? ORDER BY position LIMIT 1", lumo::shop::Seeder::kWidePictureProduct));
  for (const auto& [size, width] : std::vector<std::pair<std::string, int>>{{"home", 250}, {"toapp1", 400}, {"toapp3", 1200}}) {
    const auto picture = fetch("/img/p/" + digitPath(id) + "-" + size + ".jpg");
    ASSERT_TRUE(picture) << size;
    EXPECT_EQ(picture->w, width) << size;
    // Whole-number division: 250 gives 83, 400 gives 133 and 1200 gives 400.
    EXPECT_EQ(picture->h, width / 3) << size;
  }
}

TEST_F(PictureTest, PromotionPicturesAreWideBanners) {
  const auto [id, color] = firstImage(1);
  EXPECT_EQ(shop->scalar("SELECT id_product FROM image WHERE id = ?", id), 1722);
  // Twice as wide as tall at each scale, from 320 x 160 up to 960 x 480.
  for (int scale = 1; scale <= 3; ++scale) {
    const auto picture = fetch("/img/p/" + digitPath(id) + "-toapp" + std::to_string(scale) + ".jpg");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w, 320 * scale);
    EXPECT_EQ(picture->h, 160 * scale);
  }
}

TEST_F(PictureTest, CategoryPicturesPerScale) {
  for (int scale = 1; scale <= 3; ++scale) {
    const auto picture = fetch("/img/c/14-appCateg" + std::to_string(scale) + ".jpg");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w, 320 * scale);
    // Category pictures are square, unlike the banners.
    EXPECT_EQ(picture->h, 320 * scale);
    EXPECT_TRUE(hasCaption(picture.get()));
  }
}

TEST_F(PictureTest, UnknownPicturesAndForeignPathsAreNotFound) {
  const auto [id, color] = firstImage(0);
  // Besides unknown ids these cover a real id without its digit folders, an unknown size, a wrong
  // extension, trailing text, parent folders written plainly and percent-encoded, a scale above 3,
  // and a number of 22 digits, too long for a 64-bit integer.
  const std::vector<std::string> paths = {
      "/img/p/9/9/9/9/9/99999-home.jpg",
      "/img/c/999-appCateg1.jpg",
      "/img/p/" + id + "-home.jpg",
      "/img/p/" + digitPath(id) + "-huge.jpg",
      "/img/p/" + digitPath(id) + "-home.png",
      "/img/p/" + digitPath(id) + "-home.jpg/extra",
      "/img/p/../../../etc/passwd",
      "/img/p/%2e%2e/%2e%2e/etc/passwd",
      "/img/p/..%2f..%2fshop.db",
      "/img/p/1/../1/1-home.jpg",
      "/img/c/../../shop.db",
      "/img/c/%2e%2e%2fshop.db",
      "/img/c/3-appCateg4.jpg",
      "/img/c/1234567890123456789012-appCateg1.jpg",
      "/img/p/",
      "/shop.db",
  };
  for (const auto& path : paths) {
    const auto result = shop->get(path);
    // A 404 is still a result; this fails only when no answer arrives at all.
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 404) << path;
    EXPECT_NE(result->get_header_value("Content-Type"), "image/jpeg") << path;
  }
}

}  // namespace
