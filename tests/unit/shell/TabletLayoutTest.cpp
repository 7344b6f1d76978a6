#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/Button.hpp"
#include "src/screens/CatButtonCont.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/PageTB.hpp"
#include "src/screens/ProductThumbnailRenderer.hpp"
#include "src/screens/ProductsListScreen.hpp"
#include "src/utils/ButtonName.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <gmock/gmock.h>

namespace {

// The stage of a 768 or 1536 pixel wide tablet: 384 units, with the screens' documents
// drawn 320 wide.
class TabletLayoutTest : public ShellFixture {
 protected:
  TabletLayoutTest() : ShellFixture(384, 512) {}

  void SetUp() override {
    boost::json::object products{{"1722", productWithPictures("1722", {"294", "295"})}};
    for (const char* id : {"10", "11", "12"}) {
      products[id] = {{"id", id},   {"active", true}, {"my_price", "1000"}, {"price", "1000"},
                      {"idi", "5"}, {"name", {{"language", {"Dress"}}}},
                      {"associations", {{"categories", {"2"}}, {"images", {"5"}}}}};
    }
    start({{"categories", boost::json::array{nullptr, nullptr, category("2", "1", "1", "Women"),
                                             category("3", "2", "1", "Dresses")}},
           {"products", products}});
    answerPictures();
  }

  static double centreX(const lumo::DisplayObject& object) {
    const lumo::Rectangle box = object.getBounds(nullptr);
    return box.x + box.width / 2;
  }
};

TEST_F(TabletLayoutTest, TheBarsAreCentredOnTheWiderStage) {
  EXPECT_EQ(Game::stageWidth, 384);
  EXPECT_DOUBLE_EQ(Game::documentLeft(), 32);
  EXPECT_NEAR(centreX(*mainScreen()._buttons), 192, 0.5);
  EXPECT_NEAR(centreX(*mainScreen()._myaccount), 192, 0.5) << "the middle destination in the middle";
  EXPECT_NEAR(mainScreen()._back->getBounds(nullptr).x, 32 + 11, 0.5);
}

TEST_F(TabletLayoutTest, ThePromotionStripIsAsWideAsItsPagesAndTheBlocksAreCentred) {
  CategoriesList& screen = *categoryScreen();
  EXPECT_DOUBLE_EQ(screen._promoScroll->width(), 384);
  ASSERT_EQ(screen._promoScroll->numChildren(), 2);
  EXPECT_DOUBLE_EQ(screen._promoScroll->getChildAt(0)->width(), 384);
  EXPECT_NEAR(screen._promoScroll->getBounds(nullptr).x, 0, 0.5);
  EXPECT_NEAR(centreX(*screen.block("2")), 192, 0.5);

  screen._promoScroll->scrollToPosition(384, 0, 0);
  play();
  EXPECT_NEAR(screen._promoScroll->getChildAt(1)->getBounds(nullptr).x, 0, 0.5)
      << "the second page fills the strip, nothing of the first shows";
}

TEST_F(TabletLayoutTest, TheProductGridSearchFieldAndStripsAreCentred) {
  Game::currCat("2");
  play();
  auto* list = dynamic_cast<ProductsListScreen*>(content().get());
  ASSERT_NE(list, nullptr);
  EXPECT_NEAR(list->_searchInput->parent()->getBounds(nullptr).x, 32, 0.5);
  ASSERT_NE(list->thumbnail("12"), nullptr);
  ASSERT_NE(list->thumbnail("11"), nullptr);
  EXPECT_NEAR(list->thumbnail("12")->x(), 32 + Game::GAP, 0.01);
  EXPECT_NEAR(list->thumbnail("11")->x(), 32 + 165.36, 0.01);
  bool stripFound = false;
  for (const auto& child : list->_scrollContainer->children()) {
    if (auto strip = std::dynamic_pointer_cast<CatButtonCont>(child)) {
      EXPECT_NEAR(centreX(*strip), 192, 0.5);
      stripFound = true;
    }
  }
  EXPECT_TRUE(stripFound);
}

class CentredPage : public PageTB {
 public:
  CentredPage() { document = addCentredLayout("searchfield", false); }
  std::shared_ptr<lumo::DisplayObject> document;
  std::shared_ptr<lumo::TextInput> _searchInput;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override { fields.add("_searchInput", _searchInput); }
  void onButton(const ButtonName&, lumo::Event&) override {}
};

TEST_F(TabletLayoutTest, APageCentresItsDocumentOnTheStage) {
  auto page = std::make_shared<CentredPage>();
  EXPECT_DOUBLE_EQ(page->document->x(), 32);
  EXPECT_NE(page->_searchInput, nullptr);
}

}  // namespace
