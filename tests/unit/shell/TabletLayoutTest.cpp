/*
 * Opens the shop's screens on a stage wider than the 320 units their documents are drawn for, and
 * measures where the parts end up. Two outcomes are expected: a document and its contents move
 * right by (384 - 320) / 2 = 32 units and so centre on x 192, while backgrounds, strips and bands
 * stretch from 0 to 384. The fixture fills the settings record, starts the app and answers the
 * picture requests before a test begins. Tests then open a page, let it settle where that is
 * needed, and read its bounds as stage positions.
 */
#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Quad.hpp"
#include "src/screens/AddressEdit.hpp"
#include "src/screens/CartLine.hpp"
#include "src/screens/CatButtonCont.hpp"
#include "src/screens/CategoriesList.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/MyAccountPage.hpp"
#include "src/screens/MyCartPage.hpp"
#include "src/screens/NewUserPage.hpp"
#include "src/screens/PageTB.hpp"
#include "src/screens/ProductPage.hpp"
#include "src/screens/ProductThumbnailRenderer.hpp"
#include "src/screens/ProductsListScreen.hpp"
#include "src/screens/SelectSizeColor.hpp"
#include "src/screens/StripButton.hpp"
#include "src/screens/TouchSheetLumo.hpp"
#include "src/utils/ButtonName.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <gmock/gmock.h>

namespace {

// The stage of a 768 or 1536 pixel wide tablet: 384 units, with the screens' documents
// drawn 320 wide.
class TabletLayoutTest : public ShellFixture {
 protected:
  // The width gives the 32 unit margins that the tests expect; the height of 512 returns in the
  // check of the selector's background.
  TabletLayoutTest() : ShellFixture(384, 512) {}

  // Products 10, 11 and 12 share category 2 and one picture, and their two prices are equal, so
  // none of them is on sale until a test lowers my_price.
  void SetUp() override {
    boost::json::object products{{"1722", productWithPictures("1722", {"294", "295"})}};
    for (const char* id : {"10", "11", "12"}) {
      products[id] = {{"id", id},   {"active", true}, {"my_price", "1000"}, {"price", "1000"},
                      {"idi", "5"}, {"name", {{"language", {"Dress"}}}},
                      {"associations", {{"categories", {"2"}}, {"images", {"5"}}}}};
    }
    // A category sits at the index of its id, so two nulls fill positions 0 and 1 ahead of
    // category 2.
    start({{"categories", boost::json::array{nullptr, nullptr, category("2", "1", "1", "Women"),
                                             category("3", "2", "1", "Dresses")}},
           {"products", products}});
    answerPictures();
  }

  // A document at x 32 that is 320 wide gives 32 + 160 = 192, the middle of the stage. A right
  // centre says nothing about the width, so full-width parts go through expectSpansStage instead.
  static double centreX(const lumo::DisplayObject& object) {
    const lumo::Rectangle box = object.getBounds(nullptr);
    return box.x + box.width / 2;
  }
  // Left edge and width together also fix the right edge at 384. The label tells which part
  // failed, as one test calls this for several parts.
  static void expectSpansStage(const lumo::DisplayObject& object, const char* what) {
    const lumo::Rectangle box = object.getBounds(nullptr);
    EXPECT_NEAR(box.x, 0, 0.5) << what;
    EXPECT_NEAR(box.width, 384, 0.5) << what;
  }
  // The background quad a page puts below everything else.
  static void expectWhiteStage(lumo::Sprite& page) {
    // The cast gives null when the lowest child is no quad. The assertion then leaves only this
    // helper, and the calling test goes on.
    auto* background = dynamic_cast<lumo::Quad*>(page.getChildAt(0).get());
    ASSERT_NE(background, nullptr);
    expectSpansStage(*background, "the white background");
  }
};

TEST_F(TabletLayoutTest, TheBarsAreCentredOnTheWiderStage) {
  EXPECT_EQ(Game::stageWidth, 384);
  EXPECT_DOUBLE_EQ(Game::documentLeft(), 32);
  EXPECT_NEAR(centreX(*mainScreen()._buttons), 192, 0.5);
  EXPECT_NEAR(centreX(*mainScreen()._myaccount), 192, 0.5) << "the middle destination in the middle";
  // The button lies 11 units into the document, and the document itself starts at 32.
  EXPECT_NEAR(mainScreen()._back->getBounds(nullptr).x, 32 + 11, 0.5);
}

TEST_F(TabletLayoutTest, ThePromotionStripIsAsWideAsItsPagesAndTheBlocksAreCentred) {
  CategoriesList& screen = *categoryScreen();
  EXPECT_DOUBLE_EQ(screen._promoScroll->width(), 384);
  ASSERT_EQ(screen._promoScroll->numChildren(), 2);
  EXPECT_DOUBLE_EQ(screen._promoScroll->getChildAt(0)->width(), 384);
  EXPECT_NEAR(screen._promoScroll->getBounds(nullptr).x, 0, 0.5);
  EXPECT_NEAR(centreX(*screen.block("2")), 192, 0.5);

  // One page is 384 wide, so scrolling by that much should bring the second page's left edge to
  // exactly 0. A page still 320 wide would leave a gap or a piece of its neighbour in view.
  screen._promoScroll->scrollToPosition(384, 0, 0);
  play();
  EXPECT_NEAR(screen._promoScroll->getChildAt(1)->getBounds(nullptr).x, 0, 0.5)
      << "the second page fills the strip, nothing of the first shows";
}

TEST_F(TabletLayoutTest, TheProductGridSearchFieldAndStripsAreCentred) {
  // Setting the category makes the product list the current content, which the cast below relies
  // on. All three plain products of the fixture belong to category 2.
  Game::currCat("2");
  play();
  auto* list = dynamic_cast<ProductsListScreen*>(content().get());
  ASSERT_NE(list, nullptr);
  EXPECT_NEAR(list->_searchInput->parent()->getBounds(nullptr).x, 32, 0.5);
  ASSERT_NE(list->thumbnail("12"), nullptr);
  ASSERT_NE(list->thumbnail("11"), nullptr);
  // Product 12 is expected in the left column and 11 in the right one, so the higher id comes
  // first. x() is a position inside the parent, so the 32 units have to be part of the tile's own
  // position.
  EXPECT_NEAR(list->thumbnail("12")->x(), 32 + Game::GAP, 0.01);
  EXPECT_NEAR(list->thumbnail("11")->x(), 32 + 165.36, 0.01);
  // Without this flag the loop would pass with no strip in the list at all.
  bool stripFound = false;
  for (const auto& child : list->_scrollContainer->children()) {
    if (auto strip = std::dynamic_pointer_cast<CatButtonCont>(child)) {
      EXPECT_NEAR(centreX(*strip), 192, 0.5);
      stripFound = true;
    }
  }
  EXPECT_TRUE(stripFound);
}

// The smallest page that loads a document, so that the centring done by the base class is tested
// apart from any real screen.
class CentredPage : public PageTB {
 public:
  // Loading in this constructor's body matters: the override of declareLayoutFields is already in
  // effect here, which it would not be while the base class is being constructed.
  CentredPage() { document = addCentredLayout("searchfield", false); }
  std::shared_ptr<lumo::DisplayObject> document;
  std::shared_ptr<lumo::TextInput> _searchInput;

 private:
  // Ties the name used in the layout to the member; the test sees the member filled once the page
  // is constructed.
  void declareLayoutFields(lumo::LayoutFields& fields) override { fields.add("_searchInput", _searchInput); }
  void onButton(const ButtonName&, lumo::Event&) override {}
};

TEST_F(TabletLayoutTest, APageCentresItsDocumentOnTheStage) {
  auto page = std::make_shared<CentredPage>();
  EXPECT_DOUBLE_EQ(page->document->x(), 32);
  EXPECT_NE(page->_searchInput, nullptr);
}

TEST_F(TabletLayoutTest, TheProductPageCentresItsColumnAndItsBandStripAndZoomViewSpanTheStage) {
  // The sale price has to be set before the page opens, because the sale band is measured below
  // and must be visible. 700 is under the unchanged price of 1000.
  Game::settings.at("products").at("10").as_object()["my_price"] = "700";  // on sale
  Game::reqShowProduct("10");
  play();
  // A tall picture: the zoom view opens at the scale that covers the stage.
  for (const auto& request : http_.pending())
    if (!request.isPost) http_.answer(request.id, jpeg(300, 450));
  // The answered pictures have to arrive and be laid out before anything is measured.
  play();
  layOut();
  auto* page = dynamic_cast<ProductPage*>(Game::overlayContent.get());
  ASSERT_NE(page, nullptr);
  expectWhiteStage(*page);
  EXPECT_NEAR(centreX(*page->_pname->parent()), 192, 0.5) << "the name row";
  EXPECT_NEAR(centreX(*page->_scrollContainer), 192, 0.5) << "the column";
  EXPECT_NEAR(page->_closebutton->getBounds(nullptr).x, 32 + 291, 0.5) << "the close button, as on a phone";
  // Unlike the close button, the swatches are placed from the stage's right edge and not from the
  // document's, so no 32 appears here.
  EXPECT_NEAR(page->_layoutColor->getBounds(nullptr).x, 384 - ProductPage::SWATCH_SIZE - ProductPage::SWATCH_MARGIN, 0.5)
      << "the swatches wholly on the stage at its right edge";
  expectSpansStage(*page->_addToCartC, "the strip");
  ASSERT_TRUE(page->_sale_lg->visible());
  expectSpansStage(*page->_sale_lg, "the sale band");

  // front() on an empty list is undefined, so the test stops here if the page made no picture
  // slot.
  ASSERT_FALSE(page->pictureSlots().empty());
  const lumo::Rectangle picture = page->pictureSlots().front()->getBounds(nullptr);
  EXPECT_NEAR(picture.x + picture.width / 2, 192, 0.5) << "the picture in the column's middle";
  // The tap goes to the middle of the measured picture and is what opens the zoom view.
  tap(picture.x + picture.width / 2, picture.y + picture.height / 2);
  play();
  ASSERT_TRUE(page->zoomOpen());
  // The cover is child 0 and the zoomable sheet child 1, so both must exist before they are
  // fetched.
  ASSERT_GE(page->_tsContainer->numChildren(), 2);
  expectSpansStage(*page->_tsContainer->getChildAt(0), "the zoom view's white cover");
  auto* sheet = dynamic_cast<TouchSheetLumo*>(page->_tsContainer->getChildAt(1).get());
  ASSERT_NE(sheet, nullptr);
  // The picture is 300 by 450. Filling the width takes a scale of 384 / 300 = 1.28 and filling the
  // height 512 / 450 = 1.14. Covering needs the larger one, which gives 384 by 576: the sides just
  // meet the stage's edges, hence the narrow tolerance.
  const lumo::Rectangle zoomed = sheet->getBounds(nullptr);
  EXPECT_NEAR(zoomed.x + zoomed.width / 2, 192, 0.5);
  EXPECT_LE(zoomed.x, 0.01) << "the zoomed picture covers the stage";
  EXPECT_GE(zoomed.right(), 384 - 0.01);
}

TEST_F(TabletLayoutTest, TheSelectorsBackgroundAndStripsSpanTheStageAndItsRowsAreCentred) {
  auto selector = std::make_shared<SelectSizeColor>("10");
  Game::addOverlayFullPage(selector);
  layOut();
  expectSpansStage(*selector->_bgscs, "the background");
  EXPECT_NEAR(selector->_bgscs->getBounds(nullptr).height, 512, 0.5);
  EXPECT_NEAR(centreX(*selector->_scrollColor), 192, 0.5);
  EXPECT_NEAR(centreX(*selector->_qtyStepper), 192, 0.5);
  // Counting the strips shows that both were found and measured; other children of the layout are
  // passed over.
  int strips = 0;
  for (const auto& child : selector->_layoutRoot->children()) {
    if (dynamic_cast<StripButton*>(child.get()) == nullptr) continue;
    expectSpansStage(*child, "a strip");
    ++strips;
  }
  EXPECT_EQ(strips, 2) << "the add and the remove strips";
}

TEST_F(TabletLayoutTest, TheAccountAndRegistrationPagesCentreTheirFormsOnAWhiteStage) {
  auto account = std::make_shared<MyAccountPage>();
  Game::addOverlayFullPage(account);
  layOut();
  expectWhiteStage(*account);
  EXPECT_NEAR(centreX(*account->_emailTextInput), 192, 0.5);
  EXPECT_NEAR(centreX(*account->_loginCont), 192, 0.5) << "the sign-in strip";
  EXPECT_NEAR(centreX(*account->_close->parent()), 192, 0.5) << "the logo row";

  // This page opens on top of the account page, which stays where it is. Each page is measured
  // through its own pointer.
  auto registration = std::make_shared<NewUserPage>("vevo@example.hu");
  Game::addOverlayFullPage(registration);
  layOut();
  expectWhiteStage(*registration);
  EXPECT_NEAR(centreX(*registration->_emailTextInput), 192, 0.5);
  EXPECT_NEAR(centreX(*registration->_loginCont), 192, 0.5) << "the send strip";
}

TEST_F(TabletLayoutTest, TheAddressPageCentresItsFieldsAndItsStripSpansTheStage) {
  // The first checks run before the page is added to the stage, so its document must already be
  // centred when the constructor returns.
  auto page = std::make_shared<AddressEdit>(nullptr);
  expectWhiteStage(*page);
  // The inputs keep the document's equal margins of 20 units, like the account page's.
  const lumo::Rectangle field = page->_euFirstName->getBounds(nullptr);
  // The field starts at 52, and a centre of 192 makes it 2 * (192 - 52) = 280 wide. It ends at
  // 332, again 20 short of the document's right edge at 352.
  EXPECT_NEAR(field.x, 32 + 20, 0.5);
  EXPECT_NEAR(field.x + field.width / 2, 192, 0.5);
  bool stripFound = false;
  // The strip is a direct child of the page here, whereas the selector's strips are children of
  // its layout root.
  for (const auto& child : page->children()) {
    if (dynamic_cast<StripButton*>(child.get()) == nullptr) continue;
    expectSpansStage(*child, "the OK strip");
    stripFound = true;
  }
  EXPECT_TRUE(stripFound);

  // Measured once more as a dialog, since adding the overlay must not shift a page that is as wide
  // as the stage.
  Game::addOverlay(page);
  play();
  expectSpansStage(*page, "the dialog, centred on the stage");
}

TEST_F(TabletLayoutTest, TheCartsRowsSpanTheStageItsLinesAreCentredAndTheListEndsAboveItsStrip) {
  // The cart has to be in the settings before refresh() builds the rows from it. The explicit
  // array keeps its single line a list of one.
  Game::settings.as_object()["currCart"] = {
      {"associations",
       {{"cart_rows",
         {{"cart_row", boost::json::array{{{"id_product", "10"}, {"id_product_attribute", "0"}, {"quantity", "1"}}}}}}}}};
  // The page asks for its height through this function, which passes on the main screen's content
  // height.
  auto page = std::make_shared<MyCartPage>([] { return Game::_mainScreen->contentHeight(); });
  page->refresh();
  expectWhiteStage(*page);
  for (const auto& row : {page->_cartitems, page->_deladdresses, page->_invaddresses, page->_seldev, page->_selpay})
    EXPECT_NEAR(row->width(), 384, 0.5);
  ASSERT_EQ(page->_cartlist->numChildren(), 1);
  auto* line = dynamic_cast<CartLine*>(page->_cartlist->getChildAt(0).get());
  ASSERT_NE(line, nullptr);
  expectSpansStage(*line->_bgbutton, "the line's button");
  // 32 + 60 = 92: the text keeps its place in the centred document while the button behind it
  // fills the stage.
  EXPECT_NEAR(line->_pname->getBounds(nullptr).x, 32 + 60, 0.5) << "the line's name, as on a phone";
  ASSERT_NE(page->placeOrderButton(), nullptr);
  expectSpansStage(*page->placeOrderButton(), "the place-order strip");
  // The list's bottom is taken relative to the page so that it can be compared with the strip's
  // y(). Ending at or above that line keeps the last row reachable.
  EXPECT_LE(page->_cartitems->getBounds(page.get()).bottom(), page->placeOrderButton()->y() + 0.5)
      << "the list's last rows are not hidden under the strip";
}

}  // namespace
