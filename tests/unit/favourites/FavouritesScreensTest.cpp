// Favourites and recently viewed products on the whole app: the hearts of the product
// page and of list thumbnails, the favourites list (the product list with another
// source), the account page's way to it, the strip of the categories screen, and what
// the settings file keeps of them through a restart and a sign-out.
#include "platform/controls/Label.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Button.hpp"
#include "platform/json/Json.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/Favourites.hpp"
#include "src/RecentlyViewed.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/FavouriteHeart.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/MyAccountPage.hpp"
#include "src/screens/ProductPage.hpp"
#include "src/screens/ProductThumbnailRenderer.hpp"
#include "src/ListSortFilter.hpp"
#include "src/screens/ProductsListScreen.hpp"
#include "src/screens/RecentlyViewedStrip.hpp"
#include "src/screens/StripButton.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace json = boost::json;

namespace {

// Drives the app by taps at stage positions and by Game calls, then compares what the screens
// show, the recorded screen calls and the settings file. The fixture's startWith() puts a small
// catalogue in place, and product() makes its entries, all in category 2 at price 1000, so that
// they differ just by id and name. After a Game call that opens a screen, play() runs before the
// screen is looked at. The settings, the overlay and the recorded calls are static members of
// Game, so each step of a test builds on the ones before it.
json::object product(const std::string& id, const std::string& name) {
  return {{"id", id},   {"active", true}, {"my_price", "1000"}, {"price", "1000"},
          {"idi", "5"}, {"name", {{"language", {name}}}},
          {"associations", {{"categories", {"2"}}, {"images", {"5"}}}}};
}

class FavouritesScreensTest : public ShellFixture {
 protected:
  // Adds one category and three products to the members a test passes in; a "categories" or
  // "products" member of the caller's own is overwritten. The products are keyed by the same id
  // they carry.
  void startWith(json::object stored = {}) {
    stored["categories"] = json::array{nullptr, category("2", "1", "1", "Women")};
    stored["products"] = json::object{{"10", product("10", "Dress")}, {"11", product("11", "Coat")},
                                      {"12", product("12", "Hat")}};
    start(stored);
  }

  // Taps a place rather than the object itself: the middle of its bounds in stage coordinates. The
  // object must therefore be on the stage and laid out, with nothing else covering its middle.
  void tapOn(const lumo::DisplayObject& object) {
    const lumo::Rectangle bounds = object.getBounds(stage_.get());
    tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
  }

  // Null while another screen is the content, so tests assert it after a step that should lead to
  // a list.
  ProductsListScreen* productList() const { return dynamic_cast<ProductsListScreen*>(content().get()); }
  std::shared_ptr<ProductPage> productPage() const { return std::dynamic_pointer_cast<ProductPage>(Game::overlayContent); }
  // The ids row by row, in the order shown, so that a test can check the order whatever the number
  // of thumbnails in a row. A product list must be on show.
  std::vector<std::string> listedIds() const {
    std::vector<std::string> ids;
    for (const auto& row : productList()->rows()) ids.insert(ids.end(), row.productIds.begin(), row.productIds.end());
    return ids;
  }
  // A thumbnail on show, built, faded in and laid out.
  std::shared_ptr<ProductThumbnailRenderer> thumbnail(const std::string& id) {
    // The constant is in seconds and play() takes milliseconds. Fading and layout come before the
    // lookup because callers go on to tap the thumbnail by its bounds.
    play(ProductsListScreen::FADE_IN_SECONDS * 1000);
    layOut();
    auto thumb = productList()->thumbnail(id);
    // EXPECT rather than ASSERT, as the latter returns without a value and so works only in void
    // functions.
    EXPECT_TRUE(thumb && thumb->isBuilt()) << id;
    return thumb;
  }
  // Counts openings over the whole test, including pages closed since, by comparing the full text
  // of each recorded call.
  int pageOpenings(const std::string& id) const {
    return static_cast<int>(std::count(Game::screenCalls.begin(), Game::screenCalls.end(), "showProductPage(" + id + ")"));
  }

  // The member as the settings file holds it now: what the next start reads.
  json::value stored(const std::string& member) const {
    // Settings are flushed first so that the file is up to date when read. A member that is
    // missing reads as null, which differs from an empty array.
    Game::flushSettings();
    json::value root = lumo::json::parseOr(lumo::fileio::readFile(storage_ / "prefs.conf").value_or(""), nullptr);
    const json::value* value = lumo::json::walk(root, {"data", member});
    return value != nullptr ? *value : json::value(nullptr);
  }
  // Reads the settings file whole again, as a start does.
  void readStoreAgain() {
    // Emptying the copy in memory first makes sure that the settings found afterwards came from
    // the file and were not left over.
    Game::settings = json::object{};
    Game::aa_readwriteSOL();
  }
};

TEST_F(FavouritesScreensTest, ThePageHeartTogglesAtOnceAndTheFileKeepsTheChoiceForTheNextStart) {
  startWith();
  Game::reqShowProduct("11");
  play();
  ASSERT_TRUE(productPage());
  auto heart = productPage()->favouriteHeart();
  ASSERT_TRUE(heart);
  EXPECT_FALSE(heart->filled());
  EXPECT_EQ(heart->upState(), Game::assets->getTexture("heart"));

  tapOn(*heart);
  // No play() stands between the tap and these checks: the heart has to change with the tap
  // itself.
  EXPECT_TRUE(heart->filled());
  EXPECT_EQ(heart->upState(), Game::assets->getTexture("heartfull"));
  EXPECT_TRUE(productPage()) << "the tap on the heart closed the page";
  EXPECT_EQ(stored("favourites"), json::array{"11"});
  readStoreAgain();
  EXPECT_THAT(Favourites::ids(), ElementsAre("11"));

  tapOn(*heart);
  EXPECT_FALSE(heart->filled());
  // Taking out the last favourite leaves an empty array in the file, not a missing member, which
  // would read as null.
  EXPECT_EQ(stored("favourites"), json::array{});
}

TEST_F(FavouritesScreensTest, FavouritesWorkSignedOutAndStayThroughASignOut) {
  startWith({{"customer", {{"id_customer", "5"}, {"secure_key", "k"}, {"firstname", "Anna"}}}});
  Game::currCat("2");
  play();
  tapOn(*thumbnail("12")->heart());
  Game::signOut();
  play();
  // The sign-out takes the customer out of the file, while the favourites next to it have to stay.
  EXPECT_EQ(stored("customer"), nullptr);
  EXPECT_EQ(stored("favourites"), json::array{"12"});

  // Signed out, a second favourite joins the first, the latest first.
  Game::removeOverlay();
  Game::currCat("2");
  play();
  tapOn(*thumbnail("10")->heart());
  readStoreAgain();
  EXPECT_THAT(Favourites::ids(), ElementsAre("10", "12"));
}

TEST_F(FavouritesScreensTest, AThumbnailHeartOpensNothingAndEveryHeartOfTheProductFollows) {
  startWith();
  Game::currCat("2");
  play();
  // Held while the page opens over the list, so that the last check looks at this same heart and
  // not at one looked up afresh.
  auto listHeart = thumbnail("12")->heart();
  tapOn(*listHeart);
  EXPECT_TRUE(listHeart->filled());
  EXPECT_EQ(pageOpenings("12"), 0);

  // This tap lands in the thumbnail's middle, so the heart must not reach that far, or the tap
  // would toggle it instead of opening the page.
  tapOn(*thumbnail("12"));  // elsewhere on the thumbnail: the product opens
  ASSERT_EQ(pageOpenings("12"), 1);
  auto pageHeart = productPage()->favouriteHeart();
  EXPECT_TRUE(pageHeart->filled());
  tapOn(*pageHeart);
  EXPECT_FALSE(listHeart->filled()) << "the list's heart under the page did not follow";
}

TEST_F(FavouritesScreensTest, TheListShowsAFavouriteThatLeftTheCatalogueAsNoLongerAvailableAndRemovesIt) {
  // startWith() puts products 10, 11 and 12 in the catalogue, so 99 is a favourite without a
  // product.
  startWith({{"favourites", {"99", "10"}}});
  ASSERT_TRUE(mainScreen().favouritesButton()->visible());
  tapOn(*mainScreen().favouritesButton());
  ASSERT_TRUE(productList());
  EXPECT_EQ(productList()->source(), ProductsListScreen::Source::Favourites);
  EXPECT_THAT(listedIds(), ElementsAre("99", "10"));

  auto gone = thumbnail("99");
  EXPECT_FALSE(gone->available());
  EXPECT_EQ(gone->_name->text(), Game::l.getLang("NoLongerAvailable"));
  EXPECT_EQ(gone->_price->text(), "");
  EXPECT_EQ(gone->imageLoader(), nullptr) << "a product that is gone has no picture to ask for";
  EXPECT_TRUE(gone->heart()->filled());
  EXPECT_TRUE(thumbnail("10")->available());

  // A product that is gone opens no page, but its heart must still take taps, since that is how it
  // is removed here. The row leaves the list without a reload.
  tapOn(*gone);
  EXPECT_EQ(pageOpenings("99"), 0);
  tapOn(*gone->heart());
  EXPECT_THAT(listedIds(), ElementsAre("10"));
  EXPECT_EQ(stored("favourites"), json::array{"10"});
}

TEST_F(FavouritesScreensTest, TheListKeepsItsSourceThroughDensitiesAndSearchesAndGoesBackWhereItCameFrom) {
  startWith({{"favourites", {"12", "10"}}});
  Game::currCat("2");
  play();
  Game::showFavourites();
  play();
  // The list is taken through both ends of this range, type 4 and then type 1, and must keep its
  // source and the order of its ids at each.
  mainScreen().zoomOUT();
  ASSERT_EQ(productList()->type(), 4);
  EXPECT_EQ(productList()->source(), ProductsListScreen::Source::Favourites);
  mainScreen().zoomIN();
  mainScreen().zoomIN();
  ASSERT_EQ(productList()->type(), 1);
  EXPECT_THAT(listedIds(), ElementsAre("12", "10"));
  // The search ignores case, as "hat" finds "Hat", and it narrows the favourites without going
  // back to the category's products.
  productList()->_searchInput->setText("hat");
  EXPECT_THAT(listedIds(), ElementsAre("12"));

  // Opened over the category's list: back returns to it, then to the categories.
  tapOn(*mainScreen()._back);
  ASSERT_TRUE(productList());
  EXPECT_EQ(productList()->source(), ProductsListScreen::Source::Category);
  // All three products are back, so neither the favourites nor the search typed over them has
  // stuck to the category's list.
  EXPECT_THAT(listedIds(), ElementsAre("12", "11", "10"));
  EXPECT_FALSE(mainScreen().favouritesButton()->visible());
  tapOn(*mainScreen()._back);
  EXPECT_NE(categoryScreen(), nullptr);
  EXPECT_TRUE(mainScreen().favouritesButton()->visible());
}

// The favourites sort by their own choice, over their own products, and leave the
// choice of the category they were opened over as it was.
TEST_F(FavouritesScreensTest, TheFavouritesSortByAChoiceOfTheirOwn) {
  startWith({{"favourites", {"10", "12", "11"}}});
  // The products start at the same price, which would leave a price sort nothing to order. Both
  // price members get the same new value, before the list is opened.
  json::object& products = Game::settings.as_object()["products"].as_object();
  for (const auto& [id, price] : {std::pair{"10", "3000"}, {"11", "1000"}, {"12", "2000"}}) {
    products[id].as_object()["my_price"] = price;
    products[id].as_object()["price"] = price;
  }
  Game::currCat("2");
  play();
  productList()->chooseSortFilter({.sort = ListSortFilter::Sort::PriceDown});
  EXPECT_THAT(listedIds(), ElementsAre("10", "12", "11"));
  Game::showFavourites();
  play();
  EXPECT_THAT(listedIds(), ElementsAre("10", "12", "11"));
  productList()->chooseSortFilter({.sort = ListSortFilter::Sort::PriceUp});
  // Rising prices: 11 at 1000, 12 at 2000, 10 at 3000.
  EXPECT_THAT(listedIds(), ElementsAre("11", "12", "10"));

  tapOn(*mainScreen()._back);
  ASSERT_EQ(productList()->source(), ProductsListScreen::Source::Category);
  // The category still sorts by falling price, 3000, 2000, 1000, although the favourites were
  // switched to rising in between.
  EXPECT_THAT(listedIds(), ElementsAre("10", "12", "11"));
}

TEST_F(FavouritesScreensTest, AnEmptyListSaysHowToFillItAndTheAccountPageLeadsToIt) {
  startWith();
  Game::showMyAccount();
  play();
  auto account = std::dynamic_pointer_cast<MyAccountPage>(Game::overlayContent);
  ASSERT_TRUE(account);
  std::shared_ptr<lumo::DisplayObject> strip;
  // Searches the page's whole tree by name. It is a std::function because a plain lambda cannot
  // call itself by its own name, and it must outlive the calls that reach it by reference.
  std::function<void(lumo::Sprite&)> find = [&](lumo::Sprite& at) {
    for (const auto& child : at.children()) {
      if (child->name() == "favourites") strip = child;
      if (auto inner = std::dynamic_pointer_cast<lumo::Sprite>(child)) find(*inner);
    }
  };
  find(*account);
  ASSERT_TRUE(strip);
  EXPECT_GT(strip->getBounds(stage_.get()).y, account->_loginPanel->getBounds(stage_.get()).bottom());
  tapOn(*strip);
  EXPECT_EQ(Game::overlayContent, nullptr);
  ASSERT_TRUE(productList());
  EXPECT_EQ(productList()->source(), ProductsListScreen::Source::Favourites);
  // With no favourites the label for an empty result is used, but with a text of its own.
  ASSERT_TRUE(productList()->noMatch());
  EXPECT_EQ(productList()->noMatch()->text(), Game::l.getLang("NoFavourites"));
}

TEST_F(FavouritesScreensTest, TheCategoriesScreenShowsTheProductsOpenedLastUnderThePromotionStrip) {
  startWith();
  auto strip = categoryScreen()->recentStrip();
  EXPECT_FALSE(strip->visible());
  // Being invisible is not enough: left in the layout, an empty strip would still take up room.
  EXPECT_FALSE(strip->includeInLayout());

  // Product 10 is opened twice to show that a repeat moves to the front instead of being listed
  // again: 10; 11, 10; 10, 11; 12, 10, 11.
  for (const char* id : {"10", "11", "10", "12"}) {
    Game::reqShowProduct(id);
    play();
    Game::removeOverlay();
  }
  EXPECT_EQ(stored("recentlyViewed"), (json::array{"12", "10", "11"}));
  EXPECT_THAT(strip->shownIds(), ElementsAre("12", "10", "11"));
  ASSERT_TRUE(strip->visible());

  // A product that left the catalogue is not offered; the screen rebuilt reads the file's list.
  json::object products = Game::settings.at("products").as_object();
  products.erase("10");
  Game::aa_readwriteSOL(json::object{{"products", products}});
  mainScreen().showCategoriesList();
  play();
  // Fetched again because showing the categories anew builds another screen with another strip.
  strip = categoryScreen()->recentStrip();
  EXPECT_THAT(strip->shownIds(), ElementsAre("12", "11"));
  layOut();
  const double stripTop = strip->getBounds(stage_.get()).y;
  // The strip has to fit between the promotions above and the category layout below without
  // overlapping either.
  EXPECT_GE(stripTop, categoryScreen()->_promoScroll->getBounds(stage_.get()).bottom());
  EXPECT_LE(strip->getBounds(stage_.get()).bottom(), categoryScreen()->_layoutGroup->getBounds(stage_.get()).y);

  // A tap on a thumbnail opens its page, and the strip puts it first.
  const lumo::Rectangle second = strip->_recentScroll->getChildAt(1)->getBounds(stage_.get());
  tap(second.x + second.width / 2, second.y + second.height / 3);
  // Once in the loop above and once by this tap.
  EXPECT_EQ(pageOpenings("11"), 2);
  EXPECT_THAT(strip->shownIds(), ElementsAre("11", "12"));
}

}  // namespace
