/*
 * Checks the product list screen from the catalogue to the cells on show: which products are
 * listed and in what order, how search narrows them, where rows and cells stand, which rows have
 * live thumbnails at a scroll position, and what a touch opens. A test fills the global catalogue,
 * then calls showList() with the number of cells per row and the row pitch, and drives the screen
 * by scrolling, typing or touching. A change to the catalogue or category after that is followed
 * by redraw(). Language, category and highest id are globals of Game, which the list reads.
 */
#include "platform/controls/Label.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/Button.hpp"
#include "platform/json/Json.hpp"
#include "src/screens/CatButtonCont.hpp"
#include "src/screens/ProductThumbnailRenderer.hpp"
#include "src/screens/RotateProgressImage.hpp"
#include "src/screens/SortFilterLine.hpp"
#include "src/screens/TryLocalImageLoaderF.hpp"
#include "tests/unit/productlist/ListFixture.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>

namespace json = boost::json;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

class ProductsListScreenTest : public ListFixture {
 protected:
  std::vector<double> rowTops() const {
    std::vector<double> tops;
    for (const auto& row : list_->rows()) tops.push_back(row.top);
    return tops;
  }
  // Scrolls there in steps of less than a pitch, as a finger would.
  void scrollGradually(double to, double step = 90) {
    // The position is counted here rather than read back after each step. The loop stops once no
    // more than one step is left, and the last call lands exactly: from 0 to 3000 it makes 33
    // steps of 90 to 2970, then goes to 3000.
    double at = list_->_scrollContainer->verticalScrollPosition();
    while (std::abs(to - at) > step) {
      at += to > at ? step : -step;
      scrollTo(at);
    }
    scrollTo(to);
  }
  // The gestures take stage coordinates, hence the conversion. The point is central across the
  // cell but a fixed 60 below its top, not half its height.
  lumo::Point centreOf(const ProductThumbnailRenderer& thumb) const {
    return thumb.localToGlobal({list_->itemWidth() / 2.0, 60});
  }
};

TEST_F(ProductsListScreenTest, ListsActivePricedProductsOfTheCurrentCategoryNewestFirst) {
  setCatalogue({
      {.id = 1},
      {.id = 2, .active = false},
      {.id = 3, .myPrice = "0.000000"},
      {.id = 4, .categories = {"5"}},
      {.id = 5, .categories = {"5", "3"}},
      {.id = 6},
      {.id = 7, .myPrice = ""},
      {.id = 9},
  });
  // The current category is "3". Product 2 is inactive, 3 and 7 have no price above zero, and 4 is
  // in another category. Product 5 is listed because one of its categories matches, even though it
  // is not the first. Newest means the highest id.
  showList(2, 255);
  EXPECT_THAT(listedIds(), ElementsAre("9", "6", "5", "1"));
}

// The list visits the stored ids, not every number up to the highest one: a product
// id of 2147483647 is listed at once instead of after two billion empty look-ups.
// Keys that a count down from maxProdId would never look up stay out.
TEST_F(ProductsListScreenTest, TheHighestPossibleIdListsAtOnceAndOnlyCountDownKeysAreVisited) {
  setCatalogue({{.id = 2147483647}, {.id = 6}, {.id = 1}});
  json::object& map = Game::settings.as_object()["products"].as_object();
  // Written straight into the map, under keys that no whole number from 1 to 2147483647 is spelled
  // as: a sign, leading zeros, a space, a value too big for 64 bits, and one above the largest
  // int. Their record is an ordinary product, so the key alone keeps them out.
  for (const char* key : {"-5", "007", "+3", " 4", "99999999999999999999", "2147483648"})
    map[key] = productRecord({.id = 8});
  showList(2, 255);
  EXPECT_THAT(listedIds(), ElementsAre("2147483647", "6", "1"));

  Game::maxProdId = 6;  // a product above the highest id received this run stays out
  list_->redraw();
  EXPECT_THAT(listedIds(), ElementsAre("6", "1"));
}

TEST_F(ProductsListScreenTest, FiveProductsAtTwoPerRowMakeThreeRowsOverAWhiteFiller) {
  setCatalogue(numbered(5));
  showList(2, 255);

  // Newest first, the rows hold 5 and 4, then 3 and 2, then 1, with tops one pitch of 255 apart.
  EXPECT_THAT(rowTops(), ElementsAre(0, 255, 510));
  ASSERT_EQ(list_->rows().size(), 3u);
  EXPECT_THAT(list_->rows()[2].productIds, ElementsAre("1"));

  const auto& filler = list_->filler();
  ASSERT_NE(filler, nullptr);
  // The filler is sized by item height, not by pitch: 3 rows of 219 plus 1 make 658, where three
  // pitches would make 765. Child index 0 keeps it beneath the thumbnails.
  EXPECT_DOUBLE_EQ(filler->height(), 658);
  EXPECT_DOUBLE_EQ(filler->width(), 320);
  EXPECT_EQ(filler->color(), 0xFFFFFFu);
  EXPECT_EQ(list_->_scrollContainer->getChildIndex(filler.get()), 0);

  auto second = list_->thumbnail("4");
  ASSERT_NE(second, nullptr);
  // The left margin is 10.24 and the gap between columns half of that, 5.12: 10.24 + 150 + 5.12 =
  // 165.36.
  EXPECT_DOUBLE_EQ(second->x(), 165.36);
  EXPECT_DOUBLE_EQ(second->y(), 0);
  EXPECT_DOUBLE_EQ(list_->thumbnail("1")->x(), 10.24);
  EXPECT_DOUBLE_EQ(list_->thumbnail("1")->y(), 510);
}

TEST_F(ProductsListScreenTest, KindsGiveItemSizesPitchesAndColumns) {
  struct Case {
    int type;
    int pitchArgument;
    int height, width, pitch;
    std::vector<double> columns;
  };
  // A pitch argument of 0 stands for the item height plus 5, so 219 gives 224 and 125 gives 130;
  // other values are taken as they are. Columns advance by the item width plus 5.12, which at four
  // per row puts the second one at 10.24 + 72 + 5.12 = 87.36.
  const std::vector<Case> cases{
      {1, 510, 500, 300, 510, {10.24}},
      {2, 255, 219, 150, 255, {10.24, 165.36}},
      {2, 0, 219, 150, 224, {10.24, 165.36}},
      {4, 0, 125, 72, 130, {10.24, 87.36, 164.48, 241.6}},
  };
  // Four products are enough to fill the first row at the widest setting, four per row.
  setCatalogue(numbered(4));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    showList(c.type, c.pitchArgument);
    EXPECT_EQ(list_->itemHeight(), c.height);
    EXPECT_EQ(list_->itemWidth(), c.width);
    EXPECT_EQ(list_->rowPitch(), c.pitch);
    const auto firstRow = list_->rows().front().productIds;
    std::vector<double> xs;
    for (const std::string& id : firstRow) xs.push_back(list_->thumbnail(id)->x());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.columns[i], 1e-9);
    EXPECT_EQ(xs.size(), c.columns.size());
    stage_->removeChildren(true);
  }
}

TEST_F(ProductsListScreenTest, ScreenHoldsTheSearchFieldAndTheSortLineAboveTheScrollArea) {
  setCatalogue(numbered(1));
  showList(2, 255);
  EXPECT_EQ(list_->_searchInput->prompt(), Game::l.getLang("search"));
  EXPECT_DOUBLE_EQ(list_->sortFilterLine()->y(), 40);
  EXPECT_DOUBLE_EQ(list_->_scrollContainer->y(), 64);
  EXPECT_DOUBLE_EQ(list_->_scrollContainer->width(), 320);
  // The scroll area begins 24 below the top of the sort line, at 64, and takes all the height that
  // is left under it.
  EXPECT_DOUBLE_EQ(list_->_scrollContainer->height(), kContentHeight - 64);
  // Stays empty although a product is listed: the thumbnails are children of the scroll container.
  EXPECT_EQ(list_->_layoutGroup->numChildren(), 0);
}

TEST_F(ProductsListScreenTest, SearchKeepsProductsWhoseShownNameOrReferenceHoldsEveryWord) {
  setCatalogue({
      {.id = 1, .names = {"Summer Dress", "Nyári ruha"}, .reference = "SD-100"},
      {.id = 2, .names = {"Winter Coat", "Téli kabát"}},
      {.id = 3, .names = {"Dress shirt", "Ing"}, .reference = "DS-300"},
      {.id = 4, .names = {"Kötött sál"}, .reference = "ŐSZ-7"},
  });
  showList(2, 255);
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"dre", {"3", "1"}},
      {"DRESS summer", {"1"}},       // every word, in any order
      {"summer shirt", {}},          // each word matches some product, none both
      {"sd-100", {"1"}},             // the reference
      {"dress ds-3", {"3"}},         // a word of the name and one of the reference
      {"shirt\nds", {"3"}},
      {"shirtds", {}},               // a word does not run from the name into the reference
      {"kotott", {"4"}},             // accents and case off on both sides
      {"KÖTÖTT SAL osz", {"4"}},
      {"RUHA", {}},                  // only the shown language's name
      {"  ", {"4", "3", "2", "1"}},
      {"", {"4", "3", "2", "1"}},
  };
  for (const auto& [search, expected] : cases) {
    SCOPED_TRACE(search);
    // Setting the text is enough to filter the list again; no redraw() is called. With at most
    // four results, which make two rows, each of them lies within the window and must have a
    // thumbnail.
    list_->_searchInput->setText(search);
    EXPECT_THAT(listedIds(), ElementsAreArray(expected));
    for (const std::string& id : expected) EXPECT_TRUE(list_->isShown(id));
  }
}

TEST_F(ProductsListScreenTest, SearchMatchesTheNameInTheShownLanguage) {
  setCatalogue({
      {.id = 1, .names = {"Summer Dress", "Nyári ruha"}},
      {.id = 2, .names = {"Winter Coat", "Téli kabát"}},
      {.id = 3, .names = {"Dress shirt", "Ing"}},
  });
  // A product's names follow the order of this list, not the language ids: "en" stands first with
  // id 2 and takes the first name, "hu" stands second with id 1 and takes the second.
  Game::settings.as_object()["langs"] = boost::json::parse(R"([{"id":"2","iso_code":"en"},{"id":"1","iso_code":"hu"}])");
  struct Case {
    const char* lang;
    const char* search;
    std::vector<std::string> expected;
  } cases[] = {
      {"en", "dre", {"3", "1"}}, {"en", "RUHA", {}},    {"en", "winter c", {"2"}}, {"en", "", {"3", "2", "1"}},
      {"hu", "RUHA", {"1"}},     {"hu", "téli", {"2"}}, {"hu", "TÉLI KAB", {"2"}},  {"hu", "nyÁRI", {"1"}},
      {"hu", "dre", {}},         {"hu", "zzz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.search);
    // Set before the list is shown, so that each case searches a list made for its own language.
    Game::lang = c.lang;
    showList(2, 255);
    list_->_searchInput->setText(c.search);
    EXPECT_THAT(listedIds(), ElementsAreArray(c.expected));
    for (const std::string& id : c.expected) EXPECT_TRUE(list_->isShown(id));
    stage_->removeChildren(true);
  }
  // The language is a global, so it is put back for the tests that run after this one.
  Game::lang = "en";
}

// Typing narrows the last result; deleting, replacing or a product update starts from
// the whole category again. Each step must list what a fresh list would.
TEST_F(ProductsListScreenTest, TypingDeletingAndReplacingGiveWhatAFreshSearchGives) {
  std::vector<ProductSpec> products = numbered(40);
  products.push_back({.id = 41, .names = {"Kék kötött sapka"}});
  products.push_back({.id = 42, .names = {"Kötény"}});
  setCatalogue(products);
  showList(2, 255);
  // The order matters, as each step starts from what the one before left behind. "köt" to "köt s"
  // can narrow, "köt sx" to "köt" has to bring both products back from nothing, and "köt" to
  // "product 4" shares no result with its predecessor. Words match anywhere in a name, so "product
  // 4" finds 34 as well as 40. Ids are not searched, or 41 and 42 would turn up for "3" and
  // "product 4" style queries by number alone.
  const std::vector<std::pair<std::string, std::vector<std::string>>> steps{
      {"k", {"42", "41"}},   {"kö", {"42", "41"}},  {"kötö", {"41"}},   {"köt", {"42", "41"}},
      {"köt s", {"41"}},     {"köt sx", {}},        {"köt", {"42", "41"}}, {"product 4", {"40", "34", "24", "14", "4"}},
      {"product 40", {"40"}}, {"product 4", {"40", "34", "24", "14", "4"}}, {"3", {"39", "38", "37", "36", "35", "34", "33", "32", "31", "30", "23", "13", "3"}},
  };
  // Once with texts folded as asked for, once with the app's index, arriving mid-way.
  for (bool indexed : {false, true}) {
    if (indexed) {
      Game::rebuildProductSearch();
      // One turn of the loop delivers the folded texts; the check after it makes sure that the
      // second round really runs on the index.
      loop_.advance(0);
      ASSERT_TRUE(Game::productSearch.ready());
    }
    for (const auto& [search, expected] : steps) {
      SCOPED_TRACE(search + (indexed ? " (indexed)" : ""));
      list_->_searchInput->setText(search);
      EXPECT_THAT(listedIds(), ElementsAreArray(expected));
    }
  }
  list_->_searchInput->setText("köt");
  // Product 43 arrives while "köt" is in the field. Narrowing the result held from before, 42 and
  // 41, would miss it when the next letter is typed, so the redraw has to drop that result.
  products.push_back({.id = 43, .names = {"Kötött kesztyű"}});
  setCatalogue(products);
  list_->redraw();
  list_->_searchInput->setText("kötö");
  EXPECT_THAT(listedIds(), ElementsAre("43", "41"));
}

TEST_F(ProductsListScreenTest, ASearchThatKeepsNothingSaysSoWithTheQuery) {
  Game::l.words = json::object{{"NoProductsMatch", json::object{{"hu", "Nincs találat:"}, {"en", "No products match:"}}}};
  setCatalogue({{.id = 1, .names = {"Summer Dress"}}});
  showList(2, 255);
  EXPECT_EQ(list_->noMatch(), nullptr);
  // The message is the translated phrase, a space and the query as typed. It must go away both
  // when the field is emptied and when a query finds something, and the second round shows that it
  // follows a change of language.
  for (const auto& [language, text] : std::vector<std::pair<std::string, std::string>>{
           {"hu", "Nincs találat: xyzzy"}, {"en", "No products match: xyzzy"}}) {
    SCOPED_TRACE(language);
    Game::l.currLang(language);
    list_->_searchInput->setText("xyzzy");
    ASSERT_NE(list_->noMatch(), nullptr);
    EXPECT_EQ(list_->noMatch()->text(), text);
    EXPECT_EQ(list_->noMatch()->parent(), list_->_scrollContainer.get());
    EXPECT_THAT(listedIds(), IsEmpty());
    list_->_searchInput->setText("");
    EXPECT_EQ(list_->noMatch(), nullptr);
    list_->_searchInput->setText("summ");
    EXPECT_EQ(list_->noMatch(), nullptr);
  }
  Game::l.currLang("en");
  // A catalogue that has not arrived turns the spinner instead.
  setCatalogue({});
  // With no product at all, an empty result means that the catalogue is still awaited, so the same
  // query gives the spinner and not the message.
  list_->redraw();
  list_->_searchInput->setText("xyzzy");
  EXPECT_EQ(list_->noMatch(), nullptr);
  EXPECT_NE(list_->waiting(), nullptr);
}

TEST_F(ProductsListScreenTest, ClearingTheSearchKeepsTheScrollPosition) {
  setCatalogue(numbered(60));
  showList(2, 255);
  scrollTo(1000);
  // The name of every product here holds this word, so all 60 stay listed and the content remains
  // tall enough for position 1000.
  list_->_searchInput->setText("product");
  list_->_scrollContainer->validate();
  list_->_searchInput->setText("");
  list_->_scrollContainer->validate();
  EXPECT_DOUBLE_EQ(list_->_scrollContainer->verticalScrollPosition(), 1000);
  EXPECT_EQ(listedIds().size(), 60u);
  // At 1000 the window is [745, 1735): row 4, with its top at 1020, is inside, and row 0 is far
  // above it. This shows that the thumbnails match the position kept.
  EXPECT_TRUE(list_->isShown(list_->rows()[4].productIds[0]));
  EXPECT_FALSE(list_->isShown(list_->rows()[0].productIds[0]));
}

TEST_F(ProductsListScreenTest, AnotherCategoryScrollsToTheTopARedrawWithinOneDoesNot) {
  std::vector<ProductSpec> products = numbered(60);
  // Both categories list the same 60 products, so the change of category alone can account for the
  // return to the top, not a shorter list.
  for (ProductSpec& spec : products) spec.categories = {"3", "5"};
  setCatalogue(products);
  showList(2, 255);
  scrollTo(1000);
  list_->redraw();
  EXPECT_DOUBLE_EQ(list_->_scrollContainer->verticalScrollPosition(), 1000);
  Game::_currCat = "5";
  list_->redraw();
  EXPECT_DOUBLE_EQ(list_->_scrollContainer->verticalScrollPosition(), 0);
  EXPECT_TRUE(list_->isShown("60"));
}

TEST_F(ProductsListScreenTest, SubCategoryStripsStandAboveTheRows) {
  json::array categories;
  auto category = [](const char* id, const char* parent, const char* name) {
    return json::object{{"id", id}, {"id_parent", parent}, {"active", true},
                        {"name", json::object{{"language", json::array{name}}}}};
  };
  // An empty entry among the categories has to be passed over.
  categories.push_back(nullptr);
  categories.push_back(category("3", "1", "Women"));
  categories.push_back(category("8", "3", "Dresses"));
  categories.push_back(category("9", "2", "Elsewhere"));
  categories.push_back(category("7", "3", "Coats"));
  setCatalogue(numbered(3), categories);
  showList(2, 255);

  std::vector<std::shared_ptr<CatButtonCont>> strips;
  for (const auto& child : list_->_scrollContainer->children())
    if (auto strip = std::dynamic_pointer_cast<CatButtonCont>(child)) strips.push_back(strip);
  // Strips are made for the children of the current category "3" alone, in the order of the
  // catalogue: 8 comes before 7. Category 9 has another parent, and "3" gets no strip of its own.
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0]->stripButton()->name(), "subcat#8");
  EXPECT_EQ(strips[0]->_cattext->text(), "Dresses");
  EXPECT_DOUBLE_EQ(strips[0]->y(), 0);
  EXPECT_EQ(strips[1]->stripButton()->name(), "subcat#7");
  EXPECT_DOUBLE_EQ(strips[1]->y(), 55);

  // Two strips of 55 push the first row down to 110, and the second follows one pitch later at
  // 365. The filler grows by the same 110.
  EXPECT_THAT(rowTops(), ElementsAre(110, 365));
  EXPECT_DOUBLE_EQ(list_->thumbnail("3")->y(), 110);
  EXPECT_DOUBLE_EQ(list_->filler()->height(), 110 + 2 * 219 + 1);
}

TEST_F(ProductsListScreenTest, ASpinnerOfItsOwnTurnsWhileTheCatalogueHoldsNoProduct) {
  showList(2, 255);
  ASSERT_NE(list_->waiting(), nullptr);
  EXPECT_FALSE(list_->waiting()->touchable());
  EXPECT_EQ(calls("showProgressInd()"), 0) << "no indicator whose backdrop blocks the screen";
  EXPECT_THAT(list_->rows(), IsEmpty());

  // Kept so that the spinner can still be asked whether it was disposed of after the list has let
  // go of it.
  auto spinner = list_->waiting();
  // The new product is in another category, so the list stays empty. What ends the waiting is that
  // the catalogue holds a product, not that there is a row to show.
  setCatalogue({{.id = 4, .categories = {"9"}}});
  list_->redraw();
  EXPECT_EQ(list_->waiting(), nullptr);
  EXPECT_TRUE(spinner->isDisposed());
  EXPECT_THAT(list_->rows(), IsEmpty());
}

TEST_F(ProductsListScreenTest, TapOpensTheProductDragAndPinchDoNot) {
  struct Case {
    const char* gesture;
    std::function<void(lumo::Point)> perform;
    bool opens;
  };
  const std::vector<Case> cases{
      {"tap", [this](lumo::Point p) { tap(p.x, p.y); }, true},
      {"a 5-unit wiggle", [this](lumo::Point p) { drag(p.x, p.y, p.x, p.y - 5); }, true},
      {"a 30-unit drag", [this](lumo::Point p) { drag(p.x, p.y, p.x, p.y - 30); }, false},
      {"a pinch", [this](lumo::Point p) {
         // The finger moves by 2, less than the wiggle that still counts as a tap, so distance
         // cannot rule this out. The zoom flag is set during the move alone and is off again at
         // release, so the list has to remember that a pinch took place.
         press(p.x, p.y);
         Game::zoom = true;
         moveTo(p.x + 2, p.y);
         Game::zoom = false;
         release(p.x + 2, p.y);
       }, false},
  };
  setCatalogue(numbered(20));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gesture);
    showList(2, 255);
    Game::screenCalls.clear();
    c.perform(centreOf(*list_->thumbnail("20")));
    // Gives an opening that is delayed time to happen, so that a count of 0 means the page was not
    // opened at all.
    loop_.advance(1000);
    EXPECT_EQ(calls("showProductPage(20)"), c.opens ? 1 : 0);
    stage_->removeChildren(true);
  }
}

// A cell goes by the key its product is stored under, however the record writes its
// own id: "040" stored under "40" is priced and opened as "40".
TEST_F(ProductsListScreenTest, ACellPricesAndOpensItsProductByItsKeyInTheMap) {
  setCatalogue({{.id = 40, .myPrice = "1000.000000"}});
  // Changed after the catalogue is set, so that the key stays "40" while the record says "040". A
  // look-up by the record's own id would find no product under that key.
  Game::settings.as_object()["products"].as_object()["40"].as_object()["id"] = "040";
  showList(2, 255);
  ASSERT_EQ(listedIds(), std::vector<std::string>{"40"});
  std::shared_ptr<ProductThumbnailRenderer> cell = list_->thumbnail("40");
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->_price->text(), "1270 Ft");
  Game::screenCalls.clear();
  const lumo::Point centre = centreOf(*cell);
  tap(centre.x, centre.y);
  loop_.advance(1000);
  EXPECT_EQ(calls("showProductPage(40)"), 1);
}

TEST_F(ProductsListScreenTest, OnlyAPassAfterAFullPitchChangesTheThumbnails) {
  setCatalogue(numbered(40));
  showList(2, 255);
  const std::string fourthRow = list_->rows()[3].productIds[0];  // top 765
  EXPECT_FALSE(list_->isShown(fourthRow));
  // The window at 254 would be [-1, 989) and take in the row at 765, yet nothing changes: the last
  // pass was at 0 and the list has moved 254, one short of a pitch. At 255 the pass runs and the
  // row gets its thumbnails.
  scrollTo(254);
  EXPECT_FALSE(list_->isShown(fourthRow));
  scrollTo(255);
  EXPECT_TRUE(list_->isShown(fourthRow));
}

// The window runs from a pitch above the scroll position to a pitch below the stage's
// height (480 here, not the list's own 360): a row whose top is at its upper edge is in,
// one at its lower edge is out.
TEST_F(ProductsListScreenTest, RowsWithThumbnailsAreThoseWhoseTopLiesInTheWindow) {
  setCatalogue(numbered(40));
  showList(2, 255);
  struct Case {
    double position;
    std::vector<int> rows;
  };
  // Each position after the first lies at least a pitch of 255 from the one before, in either
  // direction, so each scroll sets off a pass. At 255 the window starts at exactly 0 and row 0 is
  // still in.
  const std::vector<Case> cases{
      {0, {0, 1, 2}},       // [-255, 735)
      {255, {0, 1, 2, 3}},  // [0, 990)
      {610, {2, 3, 4, 5}},  // [355, 1345)
      {355, {1, 2, 3, 4}},  // [100, 1090)
      {100, {0, 1, 2, 3}},  // [-155, 835)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    scrollTo(c.position);
    std::vector<int> shownRows;
    const std::vector<ProductsListScreen::Row> rows = list_->rows();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      const std::vector<std::string>& ids = rows[row].productIds;
      const bool shown = list_->isShown(ids[0]);
      EXPECT_EQ(list_->isShown(ids[1]), shown);
      if (shown) shownRows.push_back(row);
    }
    EXPECT_THAT(shownRows, ElementsAreArray(c.rows));
    // Two cells for each row in the window and no others, so no thumbnail of an earlier position
    // is left behind.
    EXPECT_EQ(thumbnailsOnShow().size(), 2 * c.rows.size());
  }
}

TEST_F(ProductsListScreenTest, ScrollingFarAndBackMakesNewThumbnailsThatFadeIn) {
  setCatalogue(numbered(40));
  showList(2, 255);
  std::weak_ptr<ProductThumbnailRenderer> first = list_->thumbnail("40");
  std::weak_ptr<TryLocalImageLoaderF> firstPicture = first.lock()->imageLoader();
  // Lets the first fade finish, so that the alpha of 0 seen later belongs to a new thumbnail.
  stage_->advanceTime(1);
  EXPECT_DOUBLE_EQ(first.lock()->alpha(), 1);

  scrollGradually(3000);
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(firstPicture.expired());
  EXPECT_FALSE(list_->isShown("40"));

  scrollGradually(0);
  // The earlier thumbnail is gone, so this is a new one that starts invisible. Its alpha grows
  // evenly with the stage's time: 0.5 after half a second and 1 after a full one.
  auto again = list_->thumbnail("40");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->parent(), list_->_scrollContainer.get());
  EXPECT_DOUBLE_EQ(again->alpha(), 0);
  stage_->advanceTime(0.5);
  EXPECT_NEAR(again->alpha(), 0.5, 1e-9);
  stage_->advanceTime(0.5);
  EXPECT_DOUBLE_EQ(again->alpha(), 1);
}

TEST_F(ProductsListScreenTest, ARedrawReusesTheThumbnailsOfTheWindow) {
  setCatalogue(numbered(10));
  showList(2, 255);
  auto thumb = list_->thumbnail("10");
  // A redraw that made new cells would show here as further picture requests.
  const std::size_t requests = http_.requests().size();
  list_->redraw();
  EXPECT_EQ(list_->thumbnail("10"), thumb);
  EXPECT_EQ(thumb->parent(), list_->_scrollContainer.get());
  EXPECT_EQ(http_.requests().size(), requests);
}

TEST_F(ProductsListScreenTest, WindowingKeepsLiveThumbnailsBoundedWhateverTheCategorySize) {
  setCatalogue(numbered(3000));
  showList(2, 255);
  // The window spans a stage height and a pitch on each side: at most four rows.
  const std::size_t bound = 4 * 2;
  // Keyed by address and held weakly. A new cell made at the address of a dead one takes over an
  // entry that no longer counted as alive, so the count stays right.
  std::map<const void*, std::weak_ptr<ProductThumbnailRenderer>> everMade;
  std::size_t mostAlive = 0;
  auto check = [&] {
    for (const auto& thumb : thumbnailsOnShow()) everMade[thumb.get()] = thumb;
    const auto alive =
        std::count_if(everMade.begin(), everMade.end(), [](const auto& entry) { return !entry.second.expired(); });
    mostAlive = std::max(mostAlive, static_cast<std::size_t>(alive));
    // No picture is answered during the long scroll, so requests of cells that have been dropped
    // would pile up past the bound if they stayed pending.
    EXPECT_LE(http_.pending().size(), bound);
  };

  for (double at = 0; at <= 20000; at += 90) {
    scrollTo(at);
    check();
  }
  answerPictures();
  // A single jump over hundreds of thousands of units, unlike the steps above. The rows in between
  // must get no thumbnails, and those at the end must have theirs after this one move.
  list_->_scrollContainer->scrollToPosition(0, list_->_scrollContainer->maxVerticalScrollPosition());
  check();
  const double end = list_->_scrollContainer->verticalScrollPosition();
  ASSERT_GT(end, 300000);
  EXPECT_FALSE(thumbnailsOnShow().empty());
  for (const auto& thumb : thumbnailsOnShow()) {
    EXPECT_GE(thumb->y(), end - 255);
    EXPECT_LT(thumb->y(), end + 480 + 255);
  }
  scrollTo(0);
  check();
  EXPECT_TRUE(list_->isShown("3000"));
  // Searches that narrow, replace and clear the list swap the cells on show without a scroll, and
  // the bound has to hold through these as well.
  for (const char* search : {"Product 2", "Product 29", "Product 1", ""}) {
    list_->_searchInput->setText(search);
    check();
  }

  EXPECT_LE(mostAlive, bound);
  // The list's own count must agree with the cells found on show, so it holds none that are out of
  // sight.
  EXPECT_EQ(list_->liveThumbnails(), thumbnailsOnShow().size());
}

}  // namespace
