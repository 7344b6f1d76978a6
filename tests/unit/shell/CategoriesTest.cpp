/*
 * Drives the category screen through a started shell and checks its blocks, pictures, gestures,
 * scroll position and promotion strip. A test stores categories and products with start, then
 * answers or fails the recorded HTTP requests by hand, moves time on with play and reads the
 * display tree. Settings changed after start show up once showCategoriesList or redraw has run.
 * Game holds its state in statics, so a test that loops over cases shows the screen anew and
 * resets or overwrites what the last case left.
 */
#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "src/screens/CatButtonCont.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/ProductsListScreen.hpp"
#include "src/screens/TryLocalImageLoaderF.hpp"
#include "src/utils/ReadData.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class CategoriesTest : public ShellFixture {
 protected:
  // Top-level categories 2..(1 + count), in id order.
  static boost::json::array topLevel(int count) {
    // The two nulls fill places 0 and 1, so a category's place in the array equals its id: a count
    // of 2 gives null, null, 2, 3.
    boost::json::array list{nullptr, nullptr};
    for (int id = 2; id < 2 + count; ++id)
      list.push_back(category(std::to_string(id), "1", std::to_string(id), "Category " + std::to_string(id)));
    return list;
  }

  CategoriesList& screen() const { return *categoryScreen(); }

  std::vector<std::string> blockOrder() const {
    std::vector<std::string> ids;
    // Children of other types are skipped; a block's id is read from the name of its strip button.
    for (const auto& child : screen()._layoutGroup->children())
      if (auto block = std::dynamic_pointer_cast<CatButtonCont>(child)) ids.push_back(block->stripButton()->name());
    return ids;
  }

  // Addresses asked for so far, answered and failed ones included, so a growing size means a new
  // download.
  std::vector<std::string> downloads() const {
    std::vector<std::string> urls;
    for (const auto& request : http_.requests())
      if (!request.isPost) urls.push_back(request.url);
    return urls;
  }

  // Ids of downloads still without an answer, which http_.answer and http_.fail need.
  std::vector<lumo::net::HttpTransport::RequestId> pendingDownloadIds() const {
    std::vector<lumo::net::HttpTransport::RequestId> ids;
    for (const auto& request : http_.pending())
      if (!request.isPost) ids.push_back(request.id);
    return ids;
  }

  bool showsProductList() const { return dynamic_cast<ProductsListScreen*>(content().get()) != nullptr; }
};

// The blocks of categories 4, 2 and 3 follow their positions 2, 3 and 10; compared as text, "10"
// would come first. Category 14 goes last in spite of position 0, while 33, 5 with its flag set to
// false, and 6, a child of category 2, get no block.
TEST_F(CategoriesTest, TopLevelCategoriesByNumericPositionWithCategory14Last) {
  boost::json::array list(40);
  // Files a record under its id and leaves null in the unused places; ids must stay below 40, the
  // size of the list.
  auto put = [&](boost::json::object record) { list[std::stoul(std::string(record["id"].as_string()))] = record; };
  put(category("1", "0", "0", "Root"));
  put(category("2", "1", "3", "Women"));
  put(category("3", "1", "10", "Shoes"));
  put(category("4", "1", "2", "Men"));
  put(category("14", "1", "0", "Sale"));
  put(category("33", "1", "1", "Hidden"));
  put(category("5", "1", "1", "Closed", false));
  put(category("6", "2", "1", "Dresses"));
  start({{"categories", list}});
  EXPECT_THAT(blockOrder(), ElementsAre("4", "2", "3", "14"));
  EXPECT_EQ(screen().block("4")->_cattext->text(), "Men");
  EXPECT_EQ(screen().block("6"), nullptr);
}

TEST_F(CategoriesTest, BlocksAskForTheirCategoryPicturesAndKeepTheSquareWhenOneFails) {
  start({{"categories", topLevel(2)}});
  EXPECT_THAT(downloads(), ElementsAre("http://shop.test/img/c/2-appCateg2.jpg", "http://shop.test/img/c/3-appCateg2.jpg"));
  // The picture button is the first child of a block's layout; it holds the placeholder and, once
  // loaded, the picture.
  auto pictureButton = [&](const char* id) {
    return std::dynamic_pointer_cast<lumo::Sprite>(screen().block(id)->_catButtonLayout->getChildAt(0));
  };
  EXPECT_EQ(pictureButton("2")->name(), "2");
  EXPECT_EQ(pictureButton("2")->getBounds(nullptr).width, 320);
  EXPECT_EQ(pictureButton("2")->getBounds(nullptr).height, 320);

  // Place 1 is category 3's picture, as the requests go out in block order. It must fail before
  // answerPictures, which serves what is still pending.
  http_.fail(pendingDownloadIds().at(1), lumo::net::Outcome::IoError);
  answerPictures();
  EXPECT_EQ(pictureButton("2")->numChildren(), 2) << "placeholder and picture";
  EXPECT_EQ(pictureButton("3")->numChildren(), 1) << "placeholder only";
}

// A finger may slide 20 across and still tap, but 40 across or 100 up counts as a drag.
TEST_F(CategoriesTest, ATapOpensTheCategoryAndADragDoesNot) {
  struct Case {
    const char* gesture;
    double dx, dy;
    bool opens;
  } cases[] = {
      {"tap", 0, 0, true},
      {"small slide", 20, 0, true},
      {"sideways drag", 40, 0, false},
      {"scroll", 0, -100, false},
  };
  start({{"categories", topLevel(3)}});
  for (const Case& c : cases) {
    // A case that opened the product list has left the categories, so each case starts by showing
    // them again.
    mainScreen().showCategoriesList();
    drag(160, 250, 160 + c.dx, 250 + c.dy);
    EXPECT_EQ(showsProductList(), c.opens) << c.gesture;
    EXPECT_EQ(Game::_currCat, c.opens ? "2" : "") << c.gesture;
    // Otherwise the "2" of an opening case would still stand when the next case is checked.
    Game::_currCat.clear();
    Game::hideProgressInd();  // the opened list waits for its products
  }
}

TEST_F(CategoriesTest, ChoosingACategoryRemembersTheScrollPositionAndStopsTheEvent) {
  start({{"categories", topLevel(4)}});
  // Scrolled by 373, the list has its second block under y 200, so the tap picks category 3, not
  // 2.
  screen()._scrollContainer->setVerticalScrollPosition(373);
  int reachedMainScreen = 0;
  // A bubbling event would reach this listener, so a count of 0 means that it was stopped on its
  // way up.
  mainScreen().addEventListener(lumo::Event::TRIGGERED, [&](lumo::Event&) { ++reachedMainScreen; });
  tap(160, 200);
  EXPECT_EQ(Game::catPagePos, 373);
  EXPECT_EQ(Game::_currCat, "3");
  EXPECT_TRUE(showsProductList());
  EXPECT_TRUE(Game::lastcat.empty()) << "the back stack is the sub-category path's";
  EXPECT_EQ(reachedMainScreen, 0);
}

TEST_F(CategoriesTest, ARebuiltScreenScrollsBackAfterEachPicture) {
  start({{"categories", topLevel(4)}});
  Game::catPagePos = 400;
  mainScreen().showCategoriesList();
  http_.answer(pendingDownloadIds().at(0), jpeg(320, 320));
  // Nothing has moved 99 ms after the picture; 251 ms later, at 350, the position is back at 400.
  play(99);
  EXPECT_EQ(screen()._scrollContainer->verticalScrollPosition(), 0);
  play(1 + 250);
  EXPECT_EQ(screen()._scrollContainer->verticalScrollPosition(), 400);
}

// Three pictures move the strip by one picture width, from 0 to 320; two leave it at 0. The
// further 5000 ms would reveal a second step or a return to the start.
TEST_F(CategoriesTest, ThePromotionStripStepsOnceToTheSecondOfThreePictures) {
  struct Case {
    std::initializer_list<const char*> pictures;
    double position;
  } cases[] = {
      {{"294", "295", "296"}, 320},
      {{"294", "295"}, 0},
  };
  start({{"categories", topLevel(1)}});
  for (const Case& c : cases) {
    Game::settings.as_object()["products"] = {{"1722", productWithPictures("1722", c.pictures)}};
    mainScreen().showCategoriesList();
    // The strip holds loaded pictures only, so they are answered before they are counted.
    answerPictures();
    EXPECT_EQ(screen()._promoScroll->numChildren(), static_cast<int>(c.pictures.size()));
    play(2000 + 400);
    EXPECT_EQ(screen()._promoScroll->horizontalScrollPosition(), c.position) << c.pictures.size();
    play(5000);
    EXPECT_EQ(screen()._promoScroll->horizontalScrollPosition(), c.position) << "a single step";
  }
}

// The address spells the picture id as folders, one digit each: 294 becomes 2/9/4/294-toapp2.jpg.
TEST_F(CategoriesTest, PromotionPicturesComeFromProduct1722AtTheStageWidth) {
  start({{"categories", topLevel(1)}, {"products", {{"1722", productWithPictures("1722", {"294"})}}}});
  EXPECT_THAT(downloads(), testing::Contains("http://shop.test/img/p/2/9/4/294-toapp2.jpg"));
  answerPictures();
  ASSERT_EQ(screen()._promoScroll->numChildren(), 1);
  EXPECT_EQ(screen()._promoScroll->getChildAt(0)->width(), 320);
  EXPECT_EQ(screen()._promoScroll->getChildAt(0)->height(), 160);
}

// 500 itself already hides the strip and 499 does not; the closing 10 checks that it comes back
// after hiding.
TEST_F(CategoriesTest, ThePromotionStripHidesFromScrollPosition500) {
  start({{"categories", topLevel(4)}});
  for (double position : {499.0, 500.0, 900.0, 10.0}) {
    screen()._scrollContainer->setVerticalScrollPosition(position);
    EXPECT_EQ(screen()._promoScroll->visible(), position < 500) << position;
  }
}

// Three draws of five pictures, one by start and two by redraw, could ask fifteen times; five
// requests are expected.
TEST_F(CategoriesTest, RedrawsShowEachPromotionPictureOnceAndDownloadEachAddressOnce) {
  start({{"categories", topLevel(2)}, {"products", {{"1722", productWithPictures("1722", {"294", "295", "296"})}}}});
  screen().redraw();
  screen().redraw();
  play();
  EXPECT_EQ(pendingDownloads(), 5u) << "three promotion and two category pictures";
  answerPictures();
  EXPECT_EQ(screen()._promoScroll->numChildren(), 3);
  EXPECT_EQ(downloads().size(), 5u) << "redraws join the downloads on their way";
  play(2000 + 400);
  EXPECT_EQ(screen()._promoScroll->horizontalScrollPosition(), 320);

  // Promotion pictures that arrive after a newer redraw belong to no strip.
  Game::settings.as_object()["products"] = {{"1722", productWithPictures("1722", {"300", "301"})}};
  screen().redraw();
  play();
  // The second change comes while 300 and 301 are still unanswered, so their loaders are dropped
  // in mid-download.
  Game::settings.as_object()["products"] = {{"1722", productWithPictures("1722", {"402"})}};
  screen().redraw();
  play();
  std::vector<std::string> pending;
  for (const auto& request : http_.pending()) pending.push_back(request.url);
  // "/30" finds 300 and 301 in addresses such as 3/0/0/300-toapp2.jpg, but not 402 or a category
  // picture.
  EXPECT_THAT(pending, testing::Not(testing::Contains(testing::HasSubstr("/30"))))
      << "the downloads of the dropped promotion loaders were cancelled";
  answerPictures();
  EXPECT_EQ(screen()._promoScroll->numChildren(), 1);
}

TEST_F(CategoriesTest, PicturesThatFailedWhileTheShopWasUnreachableLoadWhenItAnswersAgain) {
  start({{"categories", topLevel(2)}, {"products", {{"1722", productWithPictures("1722", {"294"})}}}});
  for (const auto& request : http_.pending()) http_.fail(request.id, lumo::net::Outcome::IoError);
  play();
  EXPECT_EQ(screen()._promoScroll->numChildren(), 0);
  // Taken after the failures, so the sum below counts only what is asked for once the shop is
  // back.
  const std::size_t asked = downloads().size();
  play(ReadData::probeDelayMs);
  // Until it is answered, the probe is the sole request: no picture is retried on its own.
  ASSERT_EQ(http_.pending().size(), 1u);
  EXPECT_EQ(http_.pending()[0].data, ReadData::probeText);
  http_.answer(http_.pending()[0].id, "{}");  // the shop is back
  play();
  EXPECT_EQ(downloads().size(), asked + 3);
  answerPictures();
  EXPECT_EQ(screen()._promoScroll->numChildren(), 1);
  auto pictureButton = std::dynamic_pointer_cast<lumo::Sprite>(screen().block("3")->_catButtonLayout->getChildAt(0));
  EXPECT_EQ(pictureButton->numChildren(), 2) << "placeholder and picture";
}

TEST_F(CategoriesTest, ARedrawShowsThePicturesAlreadyOnShowWithoutDownloadingThemAgain) {
  start({{"categories", topLevel(2)}, {"products", {{"1722", productWithPictures("1722", {"294", "295"})}}}});
  answerPictures();
  const std::size_t asked = downloads().size();
  // Keeps the first picture alive past the redraw so that its disposal can be checked.
  auto shownPromotion = screen()._promoScroll->getChildAt(0);

  // Dropping 294 while keeping 295 tests release and reuse in one redraw; category 4 is the one
  // new block.
  Game::settings.as_object()["products"] = {{"1722", productWithPictures("1722", {"295"})}};
  Game::settings.as_object()["categories"] = topLevel(3);
  screen().redraw();
  play();
  EXPECT_THAT(downloads(), testing::SizeIs(asked + 1)) << "only the new category's picture";
  EXPECT_EQ(downloads().back(), "http://shop.test/img/c/4-appCateg2.jpg");
  ASSERT_EQ(screen()._promoScroll->numChildren(), 1);
  // 295 has moved from the second place to the first without a request of its own.
  EXPECT_EQ(std::static_pointer_cast<TryLocalImageLoaderF>(screen()._promoScroll->getChildAt(0))->source(),
            "http://shop.test/img/p/2/9/5/295-toapp2.jpg");
  EXPECT_TRUE(shownPromotion->isDisposed()) << "a picture the redraw no longer shows is released";
  auto pictureButton = std::dynamic_pointer_cast<lumo::Sprite>(screen().block("2")->_catButtonLayout->getChildAt(0));
  EXPECT_EQ(pictureButton->numChildren(), 2) << "placeholder and the picture shown before";
}

}  // namespace
