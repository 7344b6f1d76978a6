/*
 * Checks the product page as a shopper meets it: text, layout, sale band, strip, swatches,
 * pictures and the selector it opens. A test edits the catalogue's JSON, hands it to start() and
 * then calls openPage(), so changes to the stored product or customer have to come before start().
 * Taps aim at rectangles read with getBounds(nullptr), which are in stage coordinates. Loaded
 * pictures sit in the static registry Game::loadedTextures, which outlives a page, and several
 * tests look there to see what closing or replacing a page releases.
 */
#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Button.hpp"
#include "platform/json/Json.hpp"
#include "src/screens/ProductPage.hpp"
#include "src/screens/SelectSizeColor.hpp"
#include "src/screens/StripButton.hpp"
#include "tests/unit/productpage/PageFixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace json = boost::json;
using testing::Contains;
using testing::ElementsAre;

namespace {

class ProductPageTest : public PageFixture {};

// Gives a reference into the catalogue passed in, so an assignment through it changes what start()
// will be handed. Product 5 has to exist already: operator[] would insert a null for a key it does
// not find, and a null is no object.
json::object& storedProduct(json::object& data) { return data["products"].as_object()["5"].as_object(); }

TEST_F(ProductPageTest, ShowsTheNameTheDescriptionAndAsksForTheStock) {
  start(catalogue());
  ProductPage& page = openPage();
  EXPECT_EQ(page._pname->text(), "Silk dress");
  EXPECT_EQ(page._description->text(), "Light silk.\nHand wash.");
  EXPECT_EQ(page._pname->styleName(), "blackboldnorm");
  const json::value stock = request("reqProdStock");
  EXPECT_EQ(lumo::json::toText(lumo::json::walk(stock, {"options", "id"})), "5") << json::serialize(stock);
}

// The document reaches 5 units left of the stage; the page stands where it means it.
TEST_F(ProductPageTest, TheNameColumnBandAndStripStandWhereTheDocumentPutsThem) {
  start(catalogue());
  ProductPage& page = openPage();
  const lumo::Rectangle column = page._scrollContainer->getBounds(nullptr);
  EXPECT_DOUBLE_EQ(column.x, -5);
  EXPECT_DOUBLE_EQ(column.width, 330);
  EXPECT_DOUBLE_EQ(column.y, 31);
  EXPECT_DOUBLE_EQ(column.y + column.height, 480 - ProductPage::STRIP_HEIGHT) << "the column fills the height above the strip";
  EXPECT_DOUBLE_EQ(page._pname->parent()->getBounds(nullptr).x, 0);
  const lumo::Rectangle strip = page.addToCartStrip()->getBounds(nullptr);
  EXPECT_DOUBLE_EQ(strip.x, 0);
  EXPECT_DOUBLE_EQ(strip.width, 320);
  EXPECT_DOUBLE_EQ(strip.y, 440);
  const lumo::Rectangle band = page._sale_lg->getBounds(nullptr);
  EXPECT_DOUBLE_EQ(band.x, 0);
  EXPECT_DOUBLE_EQ(band.y, 440 - ProductPage::SALE_BAND_HEIGHT);
  EXPECT_DOUBLE_EQ(page._closebutton->getBounds(nullptr).x, 291);
}

struct SaleCase {
  const char* price;
  const char* myPrice;
  bool band;
  const char* oldPrice;
  const char* discount;
};

class SaleBandTest : public PageFixture, public testing::WithParamInterface<SaleCase> {};

TEST_P(SaleBandTest, ShowsTheOldPriceAndTheDiscountOnlyWhenTheRoundedPricesDiffer) {
  json::object data = catalogue();
  storedProduct(data)["price"] = GetParam().price;
  storedProduct(data)["my_price"] = GetParam().myPrice;
  start(data);
  ProductPage& page = openPage();
  EXPECT_EQ(page._sale_lg->visible(), GetParam().band);
  if (!GetParam().band) return;
  ASSERT_NE(page.oldPriceLabel(), nullptr);
  EXPECT_EQ(page.oldPriceLabel()->text(), GetParam().oldPrice);
  EXPECT_EQ(page.discountLabel()->text(), GetParam().discount);
  EXPECT_EQ(page._sale_lg->getChildIndex(page.oldPriceLabel().get()) + 1,
            page._sale_lg->getChildIndex(page.discountLabel().get()))
      << "the old price, then the discount, before the SALE label";
}

// The prices are rounded before they are compared: 100.4 and 100.2 both become 100, hence no band,
// although 1.27 times each would round to 128 and 127. With 100 against 70 the old price reads 100
// x 1.27 = 127 and the discount 30%; 19990 gives 25387.3, shown as 25387. A price of 0, one that
// rounds to 0 such as 0.4, and a negative one show no band, though they differ from my_price.
INSTANTIATE_TEST_SUITE_P(Prices, SaleBandTest,
                         testing::Values(SaleCase{"100", "70", true, "OldPrice:127Ft ", " -30% "},
                                         SaleCase{"19990", "14992.5", true, "OldPrice:25387Ft ", " -25% "},
                                         SaleCase{"100.4", "100.2", false, "", ""},
                                         SaleCase{"100", "100", false, "", ""},
                                         SaleCase{"0", "14992.5", false, "", ""},
                                         SaleCase{"0.4", "100", false, "", ""},
                                         SaleCase{"-100", "70", false, "", ""}));

// The stored customer decides between two states of the strip, and the button's name has to change
// along with its text: "atc" for adding, "pli" for logging in.
struct StripCase {
  const char* name;
  json::value customer;  // null: none stored
  const char* text;
  const char* buttonName;
};

class StripTest : public PageFixture, public testing::WithParamInterface<StripCase> {};

TEST_P(StripTest, ReadsAddToCartForASignedInShopperAndPleaseLogInOtherwise) {
  json::object data = catalogue();
  if (!GetParam().customer.is_null()) data["customer"] = GetParam().customer;
  start(data);
  ProductPage& page = openPage();
  EXPECT_EQ(page.addToCartStrip()->text(), GetParam().text);
  EXPECT_EQ(page.addToCartStrip()->name(), GetParam().buttonName);
  EXPECT_EQ(lumo::json::toText(lumo::json::member(page.addToCartStrip()->object, "id")), "5")
      << "the strip carries the product record";
}

// An empty text in place of a customer record counts as signed out, so the presence of the key
// alone must not be taken for a login.
INSTANTIATE_TEST_SUITE_P(
    Customers, StripTest,
    testing::Values(StripCase{"SignedIn", json::object{{"id_customer", "7"}}, "AddToCart 89 Ft", "atc"},
                    StripCase{"SignedOut", nullptr, "PleaseLogIn 89 Ft", "pli"},
                    StripCase{"EmptyCustomer", json::string(""), "PleaseLogIn 89 Ft", "pli"}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs the catalogue as it is, with no customer stored, for the strip to lead to the login. The
// strip's rectangle is read before the tap, as the tap takes the page down.
TEST_F(ProductPageTest, PleaseLogInClosesThePageAndShowsTheAccountPage) {
  start(catalogue());
  ProductPage& page = openPage();
  const lumo::Rectangle strip = page.addToCartStrip()->getBounds(nullptr);
  tap(strip.x + strip.width / 2, strip.y + strip.height / 2);
  EXPECT_EQ(shownPage(), nullptr);
  EXPECT_EQ(calls("showMyAccount()"), 1);
}

struct DescriptionCase {
  const char* name;
  json::value languages;  // the stored "langs"; null: none stored
  json::array texts;
  const char* shown;
};

class DescriptionTest : public PageFixture, public testing::WithParamInterface<DescriptionCase> {};

TEST_P(DescriptionTest, IsTheTextOfTheFirstLanguageOrElseTheFirstText) {
  json::object data = catalogue();
  storedProduct(data)["description"] = {{"language", GetParam().texts}};
  if (!GetParam().languages.is_null()) data["langs"] = GetParam().languages;
  start(data);
  EXPECT_EQ(openPage()._description->text(), GetParam().shown);
}

// An entry that is no text is passed over, so an object followed by "Second" gives "Second". In
// the last case the first opening tag and the first closing tag vanish, which joins a and b; the
// closing tag directly followed by an opening one becomes a line break, and the opening tag after
// c stays as plain text.
INSTANTIATE_TEST_SUITE_P(
    Languages, DescriptionTest,
    testing::Values(DescriptionCase{"NoLanguageList", nullptr, {"<p>First</p>", "Second"}, "First"},
                    DescriptionCase{"FullList", json::array{{{"id", "0"}}, {{"id", "1"}}}, {"One", "Two"}, "One"},
                    DescriptionCase{"FirstIsNoText", nullptr, {json::object{}, "Second"}, "Second"},
                    DescriptionCase{"OnlyTheFirstTagsGo", nullptr, {"<p>a</p>b</p><p>c<p>"}, "ab\nc<p>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProductPageTest, PicturesArrivingLastFirstStandInPictureOrderBelowTheDescription) {
  start(catalogue());
  ProductPage& page = openPage();
  answerPicturesInReverse(300, 450);
  std::vector<std::string> names;
  for (const auto& slot : page.pictureSlots()) names.push_back(slot->name());
  EXPECT_THAT(names, ElementsAre("51", "52", "53"));
  EXPECT_EQ(page._description->parent()->parent(), page._scrollContainer.get()) << "the description stays in the column";
  double above = page._description->parent()->y();
  for (const auto& slot : page.pictureSlots()) {
    // The address difference is the slot's position in the vector, so slot n must be child n + 1
    // after the description's block. This needs the loop variable to be a reference and
    // pictureSlots() to hand out the same vector at both calls.
    EXPECT_EQ(page._scrollContainer->getChildIndex(slot.get()), page._scrollContainer->getChildIndex(page._description->parent()) + 1 +
                                                                     (&slot - page.pictureSlots().data()));
    EXPECT_GT(slot->y(), above);
    EXPECT_DOUBLE_EQ(page.pictureOffsets().at(slot->name()), slot->y()) << "offsets follow every relayout";
    EXPECT_DOUBLE_EQ(slot->width(), ProductPage::PICTURE_WIDTH);
    above = slot->y();
  }
}

TEST_F(ProductPageTest, ASwatchPerColourScrollsTheColumnToThatColoursFirstPicture) {
  start(catalogue());
  ProductPage& page = openPage();
  answerPicturesInReverse(300, 450);
  std::vector<std::string> swatches;
  for (const auto& child : page._layoutColor->children()) swatches.push_back(child->name());
  EXPECT_THAT(swatches, ElementsAre("selcol#1", "selcol#2")) << "sizes get no swatch";

  page._layoutColor->getBounds(nullptr);  // lays the swatches out
  const lumo::Rectangle blue = page._layoutColor->getChildAt(1)->getBounds(nullptr);
  tap(blue.x + 5, blue.y + blue.height / 2);
  play(300);
  // Blue is combination 502 with picture 53, the last one. The column cannot scroll past its end,
  // so the target is the smaller of the picture's offset and the largest scroll position.
  EXPECT_DOUBLE_EQ(page._scrollContainer->verticalScrollPosition(),
                   std::min(page.pictureOffsets().at("53"), page._scrollContainer->maxVerticalScrollPosition()));
  // Without this a column too short to scroll would satisfy the check above with 0 on both sides.
  EXPECT_GT(page._scrollContainer->verticalScrollPosition(), 0);
}

TEST_F(ProductPageTest, ASwatchWhoseColourHasNoPictureDoesNothing) {
  json::object data = catalogue();
  // Combination 502 stays in the catalogue and loses just its pictures, so blue still has a swatch
  // to tap but nothing to scroll to.
  data["pai"].as_object()["502"] = json::array{};
  start(data);
  ProductPage& page = openPage();
  answerPicturesInReverse(300, 450);
  page._layoutColor->getBounds(nullptr);  // lays the swatches out
  const lumo::Rectangle blue = page._layoutColor->getChildAt(1)->getBounds(nullptr);
  tap(blue.x + 5, blue.y + blue.height / 2);
  play(300);
  EXPECT_DOUBLE_EQ(page._scrollContainer->verticalScrollPosition(), 0);
}

TEST_F(ProductPageTest, ClosingReleasesTheLargePicturesAndKeepsTheListThumbnails) {
  start(catalogue());
  openPage();
  answerPicturesInReverse(300, 450);
  // Plays a thumbnail that a product list loaded. It has the kind "Pl", while the page's large
  // pictures are held under "P", and closing must tell the two apart.
  Game::loadedTextures["list-thumbnail-home"] = Game::LoadedTexture{nullptr, 1, 1, "Pl", {}, nullptr};
  const auto kinds = [] {
    std::vector<std::string> found;
    for (const auto& [key, entry] : Game::loadedTextures) found.push_back(entry.t);
    return found;
  };
  // Shows that large pictures were there to release; otherwise the last check could pass with
  // nothing done.
  EXPECT_THAT(kinds(), Contains("P"));
  const lumo::Rectangle close = shownPage()->_closebutton->getBounds(nullptr);
  tap(close.x + close.width / 2, close.y + close.height / 2);
  EXPECT_EQ(shownPage(), nullptr);
  EXPECT_THAT(kinds(), ElementsAre("Pl"));
}

}  // namespace

namespace {

TEST_F(ProductPageTest, AddToCartLaysTheSelectorOverThePageAndKeepsItBetweenOpenings) {
  json::object data = catalogue();
  data["customer"] = json::object{{"id_customer", "7"}};
  start(data);
  ProductPage& page = openPage();
  const lumo::Rectangle strip = page.addToCartStrip()->getBounds(nullptr);
  tap(strip.x + strip.width / 2, strip.y + strip.height / 2);
  auto selector = page.selector();
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->parent(), &page);
  EXPECT_EQ(page.getChildIndex(selector.get()), page.numChildren() - 1) << "on top of the page";
  EXPECT_EQ(selector->productId(), "5");

  const lumo::Rectangle close = selector->_close->getBounds(nullptr);
  tap(close.x + close.width / 2, close.y + close.height / 2);
  EXPECT_EQ(selector->parent(), nullptr);
  EXPECT_FALSE(selector->isDisposed());
  page.showColorAndSize();
  EXPECT_EQ(page.selector(), selector) << "made once per page";

  const lumo::Rectangle closePage = page._closebutton->getBounds(nullptr);
  // The reopened selector lies on top of the page and could take the tap meant for the page's
  // close button. Taking it off first also means that the page has to dispose of a selector that
  // is not its child at that moment.
  selector->removeFromParent();
  tap(closePage.x + closePage.width / 2, closePage.y + closePage.height / 2);
  EXPECT_TRUE(selector->isDisposed()) << "the page's disposal takes its kept selector along";
}

TEST_F(ProductPageTest, AnotherFullPageInItsPlaceReleasesItsPicturesToo) {
  start(catalogue());
  // Held here: the overlay lets go of the page it replaces.
  const std::shared_ptr<ProductPage> page = openPage().sharedAs<ProductPage>();
  answerPicturesInReverse(300, 450);
  const std::size_t before = Game::loadedTextures.size();
  ASSERT_GT(before, 0u);
  auto accountPage = std::make_shared<lumo::Sprite>();
  accountPage->addChild(std::make_shared<lumo::Sprite>());
  // Putting another full page in the overlay ends this one without a press on its close button, so
  // the release has to hang on disposal and not on the tap.
  Game::addOverlayFullPage(accountPage);
  EXPECT_TRUE(page->isDisposed());
  for (const auto& [key, entry] : Game::loadedTextures) EXPECT_NE(entry.t, "P") << key;
}

TEST_F(ProductPageTest, PicturesStillInTheRegistryStandAtOnceBelowTheDescription) {
  start(catalogue());
  ProductPage& shown = openPage();
  answerPicturesInReverse(300, 450);
  const auto offsets = shown.pictureOffsets();
  // Built directly, without the overlay. The first page stays open meanwhile, because closing it
  // would release the pictures that this one finds in the registry.
  ProductPage again("5");
  std::vector<std::string> names;
  for (const auto& slot : again.pictureSlots()) names.push_back(slot->name());
  EXPECT_THAT(names, ElementsAre("51", "52", "53")) << "no download, no decoding";
  EXPECT_EQ(again.pictureOffsets(), offsets);
  EXPECT_GT(again.pictureOffsets().at("51"), again._description->parent()->getBounds(again._scrollContainer.get()).height);
}

// The page's swatches and the selector's colour row take the same groups as colour
// groups: a flag that loosely equals "1", a truth value included.
struct ColourFlag {
  const char* name;
  json::value flag;
  bool colours;
};

class ColourGroupFlagTest : public PageFixture, public ::testing::WithParamInterface<ColourFlag> {};

TEST_P(ColourGroupFlagTest, ThePageAndTheSelectorAgreeOnTheColourGroup) {
  json::object data = catalogue();
  data["po"].as_object()["2"].as_object()["is_color_group"] = GetParam().flag;
  start(data);
  ProductPage& page = openPage();
  const SelectSizeColor selector("5");
  std::vector<std::string> selectorColours;
  for (const auto& child : selector._layoutColor->children()) selectorColours.push_back(child->name());
  if (GetParam().colours) {
    EXPECT_EQ(page._layoutColor->numChildren(), 2);
    EXPECT_THAT(selectorColours, ElementsAre("selcol#1", "selcol#2"));
  } else {
    EXPECT_EQ(page._layoutColor->numChildren(), 0);
    EXPECT_THAT(selectorColours, testing::IsEmpty());
  }
}

// The number 1, the text "1" and true mark a colour group. "Missing" stores a null under the key
// instead of removing the key, and it counts as no colour group, like false and "0".
INSTANTIATE_TEST_SUITE_P(Flags, ColourGroupFlagTest,
                         testing::Values(ColourFlag{"Text", "1", true}, ColourFlag{"Number", 1, true},
                                         ColourFlag{"True", true, true}, ColourFlag{"TextZero", "0", false},
                                         ColourFlag{"False", false, false}, ColourFlag{"Missing", nullptr, false}),
                         [](const testing::TestParamInfo<ColourFlag>& info) { return std::string(info.param.name); });

}  // namespace
