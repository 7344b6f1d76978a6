// The app's picture addresses against the shop's picture folders, downloaded through the
// app's own transport.
#include "ShopLink.hpp"

#include "src/Game.hpp"
#include "src/utils/PictureAddress.hpp"

#include <SDL_image.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

namespace json = boost::json;

// One address with what is expected of it and, once the callback has run, what came back.
struct Download {
  std::string address;
  int width;  // of the decoded picture; 0 for an address the shop does not know
  lumo::net::HttpResult result;
};

// Gives -1 for bytes that do not decode, which no expected width equals. SDL reads the bytes in
// place without copying them, so they must live until the load is done; the 1 lets IMG_Load_RW
// close the reader.
int decodedWidth(const std::string& bytes) {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(
      IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1), SDL_FreeSurface);
  return picture ? picture->w : -1;
}

class PictureLinkTest : public ShopLink {
 protected:
  // The callbacks keep references to the elements, so the vector must not grow or go away while
  // downloads are in flight. The loop has to be run here for answers to be delivered, and it gives
  // up after 20 seconds.
  void downloadAll(std::vector<Download>& downloads) {
    for (Download& d : downloads)
      transport_.download(d.address, [&d](const lumo::net::HttpResult& result) { d.result = result; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (curl_.inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
      loop_.runOnce();
      std::this_thread::yield();
    }
    ASSERT_EQ(curl_.inFlight(), 0u);
  }
  // Needs a loaded catalogue and a product with at least one picture.
  std::string firstPicture(const std::string& product) {
    return lumo::json::toText(*setting({"products", product, "associations", "images", "0"}));
  }
};

TEST_F(PictureLinkTest, EveryAddressFormTheAppBuildsIsAJpegOfItsSize) {
  firstLoad();
  // The scale changes only some forms: the big product picture is 400 times the scale, 800 and
  // 1200, and the category picture 320 times, 640 and 960. prestaProdPic is 500 wide at both.
  const PictureAddress scale2(Game::shopUrl, 2);
  const PictureAddress scale3(Game::shopUrl, 3);
  const std::string picture = firstPicture("1");

  std::vector<Download> downloads = {
      {scale2.prestaProdPic(picture), 500, {}},
      {scale3.prestaProdPic(picture), 500, {}},
      {scale2.prestaProdPicMicro(picture), 250, {}},
      {scale2.prestaOLDProdPicBig(picture), 800, {}},
      {scale3.prestaOLDProdPicBig(picture), 1200, {}},
      {scale2.prestaOLDProdPicThumb(picture), 250, {}},
      {scale2.prestaOLDCatPicBig("14"), 640, {}},
      {scale3.prestaOLDCatPicBig("14"), 960, {}},
      {scale2.prestaOLDProdPicBig("999999"), 0, {}},
      {scale2.prestaOLDCatPicBig("999"), 0, {}},
  };
  // Pictures of product 1722 are expected 640 wide from the same call that gives 800 for product
  // 1.
  const json::array& promotions = setting({"products", "1722", "associations", "images"})->as_array();
  ASSERT_FALSE(promotions.empty());
  for (const json::value& id : promotions)
    downloads.push_back({scale2.prestaOLDProdPicBig(lumo::json::toText(id)), 640, {}});

  downloadAll(downloads);
  for (const Download& d : downloads) {
    // An unknown picture must come back as a 404 that is not counted as an answer, and there is no
    // body to decode.
    if (d.width == 0) {
      EXPECT_NE(d.result.outcome, lumo::net::Outcome::Answer) << d.address << ": no such picture";
      EXPECT_EQ(d.result.httpStatus, 404) << d.address;
      continue;
    }
    EXPECT_EQ(d.result.outcome, lumo::net::Outcome::Answer) << d.address;
    EXPECT_EQ(d.result.httpStatus, 200) << d.address;
    EXPECT_EQ(d.result.body.substr(0, 3), "\xFF\xD8\xFF") << d.address << ": a JPEG";
    // Decoding the whole body also catches a picture that starts like a JPEG but has the wrong
    // size or is damaged.
    EXPECT_EQ(decodedWidth(d.result.body), d.width) << d.address;
  }
}

}  // namespace
