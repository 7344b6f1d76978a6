/*
 * Checks the product cell by itself, without a list around it, in the three sizes it comes in. A
 * test adds a cell to the stage, which builds it and requests its picture, then reads the cell's
 * labels, sale marks and image holder directly. Where the picture matters, the test answers or
 * fails the pending request and looks at the cell again. Tests that loop over cases clear the
 * stage after each one, since the stage and the recorded requests outlive a single case.
 */
#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TextField.hpp"
#include "src/Catalogue.hpp"
#include "src/screens/ProductThumbnailRenderer.hpp"
#include "src/screens/TryLocalImageLoaderF.hpp"
#include "tests/unit/productlist/ListFixture.hpp"

#include <gmock/gmock.h>

namespace {

struct Kind {
  int type;
  int height;
  int width;
};
// In the order the cell's constructor takes them: type, which is the number of cells per row, then
// height, then width. {2, 219, 150} is a cell 150 wide and 219 high.
const Kind kKinds[] = {{1, 500, 300}, {2, 219, 150}, {4, 125, 72}};

class ProductThumbnailRendererTest : public ListFixture {
 protected:
  // Makes the product the whole catalogue before the cell exists. Adding the cell to the stage is
  // what builds it, so its picture request is already pending when it is returned.
  std::shared_ptr<ProductThumbnailRenderer> show(const ProductSpec& spec, const Kind& kind) {
    setCatalogue({spec});
    auto thumb = std::make_shared<ProductThumbnailRenderer>(std::to_string(spec.id), productRecord(spec), kind.type, kind.height, kind.width);
    stage_->addChild(thumb);
    return thumb;
  }
  // The placeholder logo: the image of the "lumologo" texture in the picture holder.
  static std::shared_ptr<lumo::Image> logoOf(const ProductThumbnailRenderer& thumb) {
    // The picture loader stands in the same holder, so the logo is told apart by its texture.
    for (const auto& child : thumb._imageCont->children()) {
      auto image = std::dynamic_pointer_cast<lumo::Image>(child);
      if (image && image->texture() == Game::assets->getTexture("lumologo")) return image;
    }
    return nullptr;
  }
};

TEST_F(ProductThumbnailRendererTest, IsBuiltOnceWhenFirstAdded) {
  auto thumb = std::make_shared<ProductThumbnailRenderer>("5", productRecord({.id = 5}), 2, 219, 150);
  EXPECT_FALSE(thumb->isBuilt());
  EXPECT_EQ(thumb->numChildren(), 0);
  EXPECT_THAT(http_.requests(), testing::IsEmpty());
  stage_->addChild(thumb);
  ASSERT_TRUE(thumb->isBuilt());
  EXPECT_EQ(thumb->id(), "5");
  // The local pointer keeps the cell alive while it is off the stage. A second build would show as
  // extra children or a second request.
  const int children = thumb->numChildren();
  stage_->removeChild(thumb.get());
  stage_->addChild(thumb);
  EXPECT_EQ(thumb->numChildren(), children);
  EXPECT_EQ(http_.requests().size(), 1u);
}

TEST_F(ProductThumbnailRendererTest, EachKindShowsItsPictureSizeNameAndPrice) {
  struct Case {
    Kind kind;
    int combinations;
    const char* picture;
    const char* name;  // nullptr: the kind has no name label
    const char* price;
  };
  // The shown price is 1.27 times myPrice, so 10000 gives 12700. At four per row the _price label
  // carries the name instead. Three combinations add "+colors" at one per row; one or none add
  // nothing at two per row.
  const Case cases[] = {
      {kKinds[0], 3, "/img/p/7/0/70-home-2.jpg", "Linen shirt +colors", "12700 Ft"},
      {kKinds[1], 1, "/img/p/7/0/70-home-2.jpg", "Linen shirt", "12700 Ft"},
      {kKinds[1], 0, "/img/p/7/0/70-home-2.jpg", "Linen shirt", "12700 Ft"},
      {kKinds[2], 3, "/img/p/7/0/70-home.jpg", nullptr, "Linen shirt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.type);
    auto thumb = show({.id = 7, .names = {"Linen shirt"}, .price = "10000", .myPrice = "10000.000000",
                       .combinations = c.combinations},
                      c.kind);
    ASSERT_FALSE(http_.requests().empty());
    EXPECT_EQ(http_.requests().back().url, std::string(kShop) + c.picture);
    if (c.name != nullptr) {
      EXPECT_EQ(thumb->_name->text(), c.name);
      EXPECT_FALSE(thumb->_name->touchable());
    }
    EXPECT_EQ(thumb->_price->text(), c.price);
    EXPECT_FALSE(thumb->_price->touchable());
    stage_->removeChildren(true);
  }
}

TEST_F(ProductThumbnailRendererTest, SaleMarkPerKind) {
  const ProductSpec onSale{.id = 3, .price = "10000.000000", .myPrice = "8000.000000"};
  // Both prices round to 10000, so the product counts as not on sale although myPrice is the lower
  // one.
  const ProductSpec roundsEqual{.id = 3, .price = "10000.4", .myPrice = "9999.6"};
  struct Case {
    const char* what;
    ProductSpec spec;
    bool sale;
  };
  const ProductSpec listedAtZero{.id = 3, .price = "0", .myPrice = "8000.000000"};
  const Case cases[] = {
      {"on sale", onSale, true}, {"equal once rounded", roundsEqual, false}, {"listed at 0", listedAtZero, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto large = show(c.spec, kKinds[0]);
    EXPECT_EQ(large->_sale_lg->visible(), c.sale);
    auto medium = show(c.spec, kKinds[1]);
    EXPECT_EQ(medium->_sale_sp->visible(), c.sale);
    EXPECT_EQ(medium->_sale_sp->numChildren(), c.sale ? 1 : 0);
    if (c.sale) {
      auto mark = std::dynamic_pointer_cast<lumo::Image>(medium->_sale_sp->getChildAt(0));
      ASSERT_NE(mark, nullptr);
      EXPECT_EQ(mark->texture(), Game::assets->getTexture("sale"));
      EXPECT_DOUBLE_EQ(mark->x(), 1);
    }
    // At four per row the mark stays hidden even for the product that is on sale.
    auto small = show(c.spec, kKinds[2]);
    EXPECT_FALSE(small->_sale->visible());
    stage_->removeChildren(true);
  }
  boost::json::object noListPrice = productRecord({.id = 3, .myPrice = "8000"});
  noListPrice.erase("price");
  EXPECT_FALSE(Catalogue::isOnSale(noListPrice));
}

TEST_F(ProductThumbnailRendererTest, PlaceholderLogoStaysWhenThePictureFails) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.type);
    auto thumb = show({.id = 4}, kind);
    auto logo = logoOf(*thumb);
    ASSERT_NE(logo, nullptr);
    // The logo is scaled evenly to the cell's width and its bottom edge lies at half the cell's
    // height, 109.5 for a height of 219. The loader's higher child index puts the picture over it.
    EXPECT_NEAR(logo->width(), kind.width, 1e-9);
    EXPECT_NEAR(logo->scaleY(), logo->scaleX(), 1e-12);
    EXPECT_NEAR(logo->y() + logo->height(), kind.height / 2.0, 1e-9);
    EXPECT_GT(thumb->_imageCont->getChildIndex(thumb->imageLoader().get()),
              thumb->_imageCont->getChildIndex(logo.get()));

    http_.fail(http_.pending().front().id, lumo::net::Outcome::IoError);
    loop_.runOnce();
    EXPECT_FALSE(thumb->imageLoader()->isLoaded());
    EXPECT_EQ(logoOf(*thumb), logo);
    stage_->removeChildren(true);
  }
}

TEST_F(ProductThumbnailRendererTest, PictureTakesTheItemWidthAndIsReleasedByDisposeImage) {
  auto thumb = show({.id = 4}, kKinds[1]);
  answerPictures();
  // Held weakly so that the test does not keep the loader or its texture alive itself; anything
  // else still holding them after disposeImage() makes the expiry checks fail.
  std::weak_ptr<TryLocalImageLoaderF> loader = thumb->imageLoader();
  ASSERT_TRUE(loader.lock()->isLoaded());
  EXPECT_DOUBLE_EQ(loader.lock()->width(), 150);
  std::weak_ptr<lumo::Texture> texture = loader.lock()->texture();

  thumb->disposeImage();
  EXPECT_EQ(thumb->imageLoader(), nullptr);
  EXPECT_TRUE(loader.expired());
  EXPECT_TRUE(texture.expired());
  EXPECT_NE(logoOf(*thumb), nullptr);
}

TEST_F(ProductThumbnailRendererTest, TextsFollowAPictureShorterThanItsSlot) {
  struct Case {
    Kind kind;
    int pictureWidth, pictureHeight;
    double textsTop;  // of the name, or of the price's group at four per row
    double bandTop;   // of the sale band at one per row
  };
  // A picture is scaled to the cell's width and its height follows: at 300 wide, 30x44 becomes 440
  // high and 40x40 becomes 300 high. The name starts at that height and the sale band 26 above it,
  // at 414 and 274. The band column is compared at one per row, so the zeros elsewhere are not
  // read.
  const Case cases[] = {
      {kKinds[0], 30, 44, 440, 414},  // a portrait picture fills the slot
      {kKinds[0], 40, 40, 300, 274},
      {kKinds[1], 30, 44, 220, 0},
      {kKinds[1], 40, 40, 150, 0},
      {kKinds[2], 30, 44, 108, 0},
      {kKinds[2], 40, 40, 75, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind.type) + " per row, picture height " + std::to_string(c.pictureHeight));
    auto thumb = show({.id = 4, .names = {"A name long enough to wrap onto a second line"}, .price = "2000"},
                      c.kind);
    answerPictures(c.pictureWidth, c.pictureHeight);
    if (c.kind.type == 4) {
      EXPECT_NEAR(thumb->_price->parent()->y(), c.textsTop, 0.5);
    } else {
      thumb->_pCont->validate();
      EXPECT_NEAR(thumb->_name->y(), c.textsTop, 0.5);
    }
    if (c.kind.type == 1) {
      EXPECT_NEAR(thumb->_sale_lg->y(), c.bandTop, 0.5);
    }
    stage_->removeChildren(true);
  }
}

}  // namespace
