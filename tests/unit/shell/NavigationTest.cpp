/*
 * Checks how the main screen moves between the category screen and product lists of density 1, 2
 * or 4. Tests open a category with Game::currCat or a list with a showprodlist method, go on by a
 * named event, a tap or a pinch, and read content(), productList() and the statics of Game.
 * _currCat names the open category and lastcat stacks the ones to go back to. Comparing content()
 * before and after tells a screen that was rebuilt from one that was kept.
 */
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Image.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/ProductsListScreen.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class NavigationTest : public ShellFixture {
 protected:
  void SetUp() override {
    // Each product belongs to categories 2, 3 and 4, so opening one of them lists all three
    // products.
    boost::json::object products;
    for (const char* id : {"10", "11", "12"}) {
      products[id] = {{"id", id},   {"active", true}, {"my_price", "1000"}, {"price", "1000"},
                      {"idi", "5"}, {"name", {{"language", {"Dress"}}}},
                      {"associations", {{"categories", {"2", "3", "4"}}, {"images", {"5"}}}}};
    }
    start({{"categories", boost::json::array{nullptr, category("2", "1", "1", "Women"), category("3", "2", "1", "Dresses"),
                                             category("4", "1", "2", "Men")}},
           {"products", products}});
  }

  // The activation event of a button with this name inside the main screen.
  void activate(const std::string& name) {
    // The main screen goes by the name of the bubbling event's sender, so a bare sprite serves as
    // the button; it is disposed once the event has run.
    auto button = mainScreen().addChild(std::make_shared<lumo::Sprite>());
    button->setName(name);
    button->dispatchEventWith(lumo::Event::TRIGGERED, true);
    button->removeFromParent(true);
    play();
  }

  ProductsListScreen* productList() const { return dynamic_cast<ProductsListScreen*>(content().get()); }
  // 0 stands for no product list on show and matches none of the densities.
  int shownListType() const { return productList() ? productList()->type() : 0; }
};

TEST_F(NavigationTest, StoredCategoriesShowTheCategoryScreenAtOnce) {
  EXPECT_TRUE(Game::firstLoaded);
  ASSERT_NE(categoryScreen(), nullptr);
  EXPECT_NE(categoryScreen()->block("2"), nullptr);
  EXPECT_FALSE(mainScreen()._back->visible());
  EXPECT_FALSE(mainScreen()._searchButton->visible());
  EXPECT_EQ(mainScreen().contentHeight(), 400);
}

TEST_F(NavigationTest, BackStackReturnsToTheParentListAndThenToTheCategories) {
  Game::currCat("2");
  EXPECT_EQ(shownListType(), 2);
  EXPECT_TRUE(mainScreen()._back->visible());

  // The number after # is the category to open; the one being left, 2, goes onto lastcat.
  activate("subcat#3");
  EXPECT_EQ(Game::_currCat, "3");
  EXPECT_THAT(Game::lastcat, ElementsAre("2"));
  EXPECT_EQ(shownListType(), 2);

  activate("_back");
  EXPECT_EQ(Game::_currCat, "2");
  EXPECT_THAT(Game::lastcat, IsEmpty());
  EXPECT_EQ(shownListType(), 2);

  // With lastcat empty, back leads to the categories.
  activate("_back");
  EXPECT_NE(categoryScreen(), nullptr);
  EXPECT_FALSE(mainScreen()._back->visible());
}

TEST_F(NavigationTest, TheBackButtonOfTheTopBarIsTheOneThatGoesBack) {
  // Category 4 is put on the stack by hand, so arriving there shows that back follows the stack.
  Game::lastcat = {"4"};
  Game::currCat("2");
  const lumo::Rectangle back = mainScreen()._back->getBounds(nullptr);
  // Unlike activate, this tap has to find the real button by its position, so a button covered by
  // something else would fail.
  tap(back.x + back.width / 2, back.y + back.height / 2);
  EXPECT_EQ(Game::_currCat, "4");
  EXPECT_EQ(shownListType(), 2);
}

// zoomIN goes 4, 2, 1 and zoomOUT 1, 2, 4; at either end the call changes nothing.
TEST_F(NavigationTest, DensityStepsGoOneStepAndStopAtTheEnds) {
  struct Case {
    void (MainScreen::*open)();
    void (MainScreen::*step)();
    int shown;
  } cases[] = {
      {&MainScreen::showprodlist2, &MainScreen::zoomIN, 1},  {&MainScreen::showprodlist4, &MainScreen::zoomIN, 2},
      {&MainScreen::showprodlist1, &MainScreen::zoomIN, 1},  {&MainScreen::showprodlist1, &MainScreen::zoomOUT, 2},
      {&MainScreen::showprodlist2, &MainScreen::zoomOUT, 4}, {&MainScreen::showprodlist4, &MainScreen::zoomOUT, 4},
  };
  for (const Case& c : cases) {
    (mainScreen().*c.open)();
    // Holding the old list keeps it alive, so a new one cannot be built at the same address and
    // pass for it.
    auto before = content();
    const int beforeType = shownListType();
    (mainScreen().*c.step)();
    EXPECT_EQ(shownListType(), c.shown) << beforeType;
    EXPECT_EQ(content() == before, c.shown == beforeType) << "only a step builds a new list";
  }
}

TEST_F(NavigationTest, DensityStepsChangeNoOtherScreen) {
  auto categories = content();
  mainScreen().zoomIN();
  mainScreen().zoomOUT();
  EXPECT_EQ(content(), categories);
}

TEST_F(NavigationTest, APinchStepsTheDensityOncePerGesture) {
  Game::currCat("2");
  // The last two numbers are the finger distance at start and end: 40 to 300 spreads, 300 to 40
  // closes.
  pinch(160, 240, 40, 300);
  EXPECT_EQ(shownListType(), 1) << "spreading far goes one step only";
  EXPECT_FALSE(Game::zoom);

  // From 1 the three closing pinches lead to 2, to 4 and, at the end of the scale, to 4 again.
  pinch(160, 240, 300, 40);
  EXPECT_EQ(shownListType(), 2);
  pinch(160, 240, 300, 40);
  EXPECT_EQ(shownListType(), 4);
  pinch(160, 240, 300, 40);
  EXPECT_EQ(shownListType(), 4);
}

TEST_F(NavigationTest, APinchOnTheCategoriesScalesThemSlightlyAndSpringsBack) {
  // No blocks, so that lifting the fingers opens no category.
  Game::settings.as_object()["categories"] = boost::json::array{};
  mainScreen().showCategoriesList();
  auto categories = content();
  stage_->processTouches({{1, lumo::TouchPhase::Began, 140, 240}, {2, lumo::TouchPhase::Began, 180, 240}});
  // The fingers go from 40 to 42 apart, a ratio of 1.05, which fits between the two bounds checked
  // next.
  stage_->processTouches({{1, lumo::TouchPhase::Moved, 139, 240}, {2, lumo::TouchPhase::Moved, 181, 240}});
  EXPECT_GT(mainScreen().container->scaleX(), 1);
  EXPECT_LT(mainScreen().container->scaleX(), 1.1);
  // Game::zoom is set during the pinch and cleared when the fingers lift.
  EXPECT_TRUE(Game::zoom);
  stage_->processTouches({{1, lumo::TouchPhase::Ended, 139, 240}, {2, lumo::TouchPhase::Ended, 181, 240}});
  EXPECT_EQ(mainScreen().container->scaleX(), 1);
  EXPECT_EQ(mainScreen().container->scaleY(), 1);
  EXPECT_FALSE(Game::zoom);
  EXPECT_EQ(content(), categories);
}

// The starting distance is 0, so a ratio of the later distance, 20, to it would divide by zero;
// the scale has to stay 1.
TEST_F(NavigationTest, TwoFingersFromOnePointGiveNoScale) {
  stage_->processTouches({{1, lumo::TouchPhase::Began, 160, 240}, {2, lumo::TouchPhase::Began, 160, 240}});
  stage_->processTouches({{1, lumo::TouchPhase::Moved, 150, 240}, {2, lumo::TouchPhase::Moved, 170, 240}});
  EXPECT_EQ(mainScreen().container->scaleX(), 1);
}

TEST_F(NavigationTest, TheStoredCatalogueIsListedBeforeAnyAnswerArrives) {
  EXPECT_EQ(Game::maxProdId, 12) << "raised from the stored products when the store was read";
  Game::currCat("2");
  ASSERT_NE(productList(), nullptr);
  // At two in a row, three products fill one row and start a second.
  EXPECT_THAT(productList()->rows(), testing::SizeIs(2));
  EXPECT_EQ(productList()->waiting(), nullptr);
}

TEST_F(NavigationTest, AListWaitingForAMissingCatalogueBlocksNeitherBarNorBackButton) {
  // Emptied after start, so the list opens with nothing to show and has to wait.
  Game::settings.as_object()["products"] = boost::json::object{};
  Game::screenCalls.clear();
  Game::currCat("2");
  EXPECT_THAT(Game::screenCalls, ElementsAre("currCat(2)"));
  ASSERT_NE(productList(), nullptr);
  EXPECT_NE(productList()->waiting(), nullptr) << "the list turns its own spinner";
  EXPECT_EQ(Game::progressLayer->numChildren(), 0) << "no backdrop over the screen";

  tap(20, 20);  // the back button of the top bar
  // Reaching the categories twice, once from each bar, shows that both take touches while the list
  // waits.
  EXPECT_EQ(content().get(), categoryScreen());
  Game::currCat("2");
  tap(54, 460);  // "Products" of the bottom bar
  EXPECT_EQ(content().get(), categoryScreen());
}

TEST_F(NavigationTest, NewProductsRedrawTheShownListInPlaceAtItsDensity) {
  Game::currCat("2");
  // Moves off the density 2 that currCat opened, so that a redraw falling back to it would be
  // noticed.
  mainScreen().zoomOUT();
  auto list = content();
  ASSERT_FALSE(productList()->rows().empty());
  EXPECT_EQ(productList()->rows().front().productIds.front(), "12");

  // A copy of product 12 keeps its categories, so under id 13 it belongs to the open list and, as
  // the highest id, must lead it.
  boost::json::object newest = Game::settings.at("products").at("12").as_object();
  newest["id"] = "13";
  Game::settings.as_object()["products"].as_object()["13"] = newest;
  Game::maxProdId = 13;
  Game::prodlistUpdate();
  EXPECT_EQ(content(), list);
  EXPECT_EQ(shownListType(), 4);
  EXPECT_EQ(productList()->rows().front().productIds.front(), "13");
}

TEST_F(NavigationTest, BottomBarButtonsCarryTheirTextsAndLeadToTheirScreens) {
  for (const auto& slot : {mainScreen()._products, mainScreen()._myaccount, mainScreen()._stores}) {
    ASSERT_EQ(slot->numChildren(), 1);
    EXPECT_EQ(slot->getChildAt(0)->getBounds(nullptr).y, 440);
  }
  EXPECT_EQ(mainScreen()._products->getChildAt(0)->name(), "Products");
  EXPECT_EQ(mainScreen()._myaccount->getChildAt(0)->name(), "MyAccount");
  EXPECT_EQ(mainScreen()._stores->getChildAt(0)->name(), "MyCart");

  Game::currCat("2");
  Game::screenCalls.clear();
  // 267 and, further down, 54 lie near the middle of the last and first third of the 320 wide bar.
  tap(267, 460);  // "MyCart" with nobody signed in: the account page, the list stays
  EXPECT_THAT(Game::screenCalls, ElementsAre("showMyAccount()", "addOverlayFullPage()"));
  EXPECT_EQ(shownListType(), 2);

  Game::removeOverlay();  // the account page covers the bottom bar
  tap(54, 460);           // "Products"
  EXPECT_NE(categoryScreen(), nullptr);
}

TEST_F(NavigationTest, CategoriesRebuiltWithoutShowingReplaceTheShownCategoryScreen) {
  auto old = content();
  // false means a rebuild without switching to the screen; as the replaced screen is itself on
  // show, the new one still has to be put in.
  mainScreen().showCategoriesList(false);
  ASSERT_NE(mainScreen().categoryScreen(), nullptr);
  EXPECT_NE(content(), old);
  EXPECT_EQ(content(), mainScreen().categoryScreen()) << "the content area never stays empty";
  EXPECT_NE(categoryScreen()->block("2"), nullptr) << "drawn from the stored categories";
}

TEST_F(NavigationTest, ListsAreCentredOnTheStageSoAPinchScalesAboutTheMiddle) {
  Game::currCat("2");
  // A container centred elsewhere would drift sideways when a pinch scales it.
  const lumo::Rectangle bounds = mainScreen().container->getBounds(nullptr);
  EXPECT_NEAR(bounds.x + bounds.width / 2, 160, 0.5);
  EXPECT_NEAR(bounds.width, 320, 0.5);
}

TEST_F(NavigationTest, FreeingProductPicturesKeepsListAndOtherPictures) {
  auto texture = lumo::Texture::fromColor(4, 4, 0xFF0000);
  // The "P" entry carries a sprite on show and its image, so freeing it has to take the sprite off
  // the screen and dispose of both; "Pl" and "noP" stay.
  auto holder = mainScreen().addChild(std::make_shared<lumo::Sprite>());
  auto image = holder->addChild(std::make_shared<lumo::Image>(texture));
  Game::loadedTextures = {{"a/img/p/1/1-toapp2.jpg", {texture, 4, 4, "P", holder, image}},
                          {"a/img/p/2/2-home-2.jpg", {texture, 4, 4, "Pl", {}, nullptr}},
                          {"a/img/c/3-appCateg2.jpg", {texture, 4, 4, "noP", {}, nullptr}}};
  // Compared with its earlier value, since requests made before this point count too; freeing must
  // add exactly one.
  const int collections = lumo::Runtime::current().garbageCollectionRequests();
  MainScreen::deleteAllProdPic();
  EXPECT_EQ(Game::loadedTextures.size(), 2u);
  EXPECT_EQ(Game::loadedTextures.count("a/img/p/1/1-toapp2.jpg"), 0u);
  EXPECT_EQ(holder->parent(), nullptr);
  EXPECT_TRUE(holder->isDisposed());
  EXPECT_TRUE(image->isDisposed());
  EXPECT_EQ(lumo::Runtime::current().garbageCollectionRequests(), collections + 1);
}

}  // namespace
