// The size and colour selector headless: its strip through every choice and stock state,
// the quantity, and what its presses send and leave in the cart in both modes.
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "platform/json/Json.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"
#include "src/screens/ColourSwatch.hpp"
#include "src/screens/StripButtonATC.hpp"
#include "tests/unit/selector/SelectorFixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

namespace json = boost::json;

using SelectorTest = SelectorFixture;

// ---- choosing colour and size ----

struct ChoiceCase {
  const char* label;
  const char* size;
  const char* colour;
  const char* combination;  // expected "ipa"
};

// GoogleTest finds this overload through the argument's type and prints the label; without it the
// struct would appear as raw bytes in the test output.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.label; }

class ChoiceOrderTest : public SelectorFixture, public ::testing::WithParamInterface<ChoiceCase> {};

// Opens the selector once for either order and expects the strip to go from asking for both,
// through asking for the one still open, to offering to add. The strip's name steers what a press
// does: it is empty while something is still to be chosen and "atcwithCS" once the product can be
// added.
TEST_P(ChoiceOrderTest, SizeThenColourAndColourThenSizeEndInTheSameState) {
  const ChoiceCase& c = GetParam();
  setStock({{std::string("8_") + c.combination, 10}});
  struct Order {
    const char* first;
    const char* second;
    const char* askedAfterFirst;
  };
  // These strings have to outlive the loop, because the Order entries hold bare pointers into
  // them.
  const std::string sizeButton = std::string("selsize#") + c.size;
  const std::string colourButton = std::string("selcol#") + c.colour;
  for (const Order& order : {Order{sizeButton.c_str(), colourButton.c_str(), "PleaseSelectColor"},
                             Order{colourButton.c_str(), sizeButton.c_str(), "PleaseSelectSize"}}) {
    SCOPED_TRACE(order.first);
    openAdding("8");
    EXPECT_EQ(stripText(), "PleaseSelectColorSize");
    EXPECT_EQ(stripName(), "");

    tapOption(order.first);
    EXPECT_EQ(stripText(), order.askedAfterFirst);
    EXPECT_EQ(stripName(), "");

    tapOption(order.second);
    EXPECT_EQ(stripText(), "AddToCart");
    EXPECT_EQ(stripName(), "atcwithCS");
    EXPECT_EQ(lumo::json::toText(stripRecord().at("ipa")), c.combination);
    EXPECT_EQ(selector_->chosenSize(), c.size);
    EXPECT_EQ(selector_->chosenColour(), c.colour);
    // The chosen swatch at the strip's left end, the size chip at its right end.
    const auto& strip = *selector_->addToCartStrip();
    ASSERT_EQ(strip.atcCol->numChildren(), 1);
    EXPECT_EQ(strip.atcCol->getChildAt(0)->name(), colourButton);
    ASSERT_EQ(strip.atcSize->numChildren(), 1);
    EXPECT_EQ(strip.atcSize->getChildAt(0)->x(), Game::stageWidth - SelectSizeColor::SWATCH_SIZE);
    page_->removeChildren();
  }
}

// Combination 11 lists the size's id first and 12 the colour's, so the match must not depend on
// the order of the two ids; 14 makes the search go past the product's earlier combinations.
INSTANTIATE_TEST_SUITE_P(Combinations, ChoiceOrderTest,
                         ::testing::Values(ChoiceCase{"SizeListedFirst", "1", "101", "11"},
                                           ChoiceCase{"ColourListedFirst", "1", "102", "12"},
                                           ChoiceCase{"LaterCombination", "2", "102", "14"}),
                         [](const auto& info) { return std::string(info.param.label); });

// With both options chosen but no match, the record carries an empty combination id and the strip
// turns to "nap". The 5 pieces stored for 8_14 must not help, since no combination was found to
// look them up for.
TEST_F(SelectorTest, AChoiceWithoutACombinationIsNotAvailable) {
  // Only the first two values of a combination count: "14" no longer pairs M with Blue.
  Game::settings.as_object()["pac"].as_object()["14"] = json::array{"102", "9", "2"};
  setStock({{"8_14", 5}});
  openAdding("8");
  tapOption("selsize#2");
  tapOption("selcol#102");
  EXPECT_EQ(lumo::json::toText(stripRecord().at("ipa")), "");
  EXPECT_EQ(stripText(), "NoAvaliableProduct");
  EXPECT_EQ(stripName(), "nap");
}

TEST_F(SelectorTest, ACombinationTheCombinationMapLacksIsPassedOver) {
  // The map that ties combinations to their option values has no entry for 11 after this, and the
  // search still has to go on and reach 14.
  Game::settings.as_object()["pac"].as_object().erase("11");
  setStock({{"8_14", 5}});
  openAdding("8");
  tapOption("selsize#2");
  tapOption("selcol#102");
  EXPECT_EQ(lumo::json::toText(stripRecord().at("ipa")), "14");
}

TEST_F(SelectorTest, ASingleCombinationRecordIsTakenWhateverWasChosen) {
  setStock({{"9_21", 5}});
  openAdding("9");
  // One colour and one size: both chosen at once, the strip already in its state.
  EXPECT_EQ(selector_->chosenColour(), "101");
  EXPECT_EQ(selector_->chosenSize(), "1");
  EXPECT_EQ(stripText(), "AddToCart");
  EXPECT_EQ(lumo::json::toText(stripRecord().at("ipa")), "21");
}

// A full choice needs a size and product 7 offers none, so the strip stays at its question. The 5
// pieces in stock for 7_31 make no difference, and neither does a new quantity.
TEST_F(SelectorTest, AProductWithoutSizesKeepsAskingForOne) {
  setStock({{"7_31", 5}});
  openAdding("7");
  EXPECT_EQ(selector_->_layoutSize->numChildren(), 0);
  EXPECT_EQ(selector_->_layoutColor->numChildren(), 2);
  tapOption("selcol#101");
  EXPECT_EQ(stripText(), "PleaseSelectSize");
  EXPECT_EQ(stripName(), "");
  selector_->_qtyStepper->setValue(2);
  EXPECT_EQ(stripText(), "PleaseSelectSize");
}

TEST_F(SelectorTest, OptionButtonsFollowTheProductsOrderAndShowTheirValues) {
  openAdding("8");
  ASSERT_EQ(selector_->_layoutColor->numChildren(), 2);
  EXPECT_EQ(selector_->_layoutColor->getChildAt(0)->name(), "selcol#101");
  EXPECT_EQ(selector_->_layoutColor->getChildAt(1)->name(), "selcol#102");
  ASSERT_EQ(selector_->_layoutSize->numChildren(), 2);
  auto size = std::dynamic_pointer_cast<StripButton>(selector_->_layoutSize->getChildAt(1));
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->name(), "selsize#2");
  EXPECT_EQ(size->text(), "M");
  EXPECT_EQ(selector_->_close->name(), "closeSelCS");
  EXPECT_EQ(selector_->_qtyStepper->value(), 1);
  EXPECT_EQ(selector_->_qtyStepper->minimum(), 0);
  EXPECT_EQ(selector_->_qtyStepper->maximum(), 100);
  // Rows: close, remove strip, colours, sizes, stepper, add-to-cart strip.
  ASSERT_EQ(selector_->_layoutRoot->numChildren(), 6);
  EXPECT_EQ(selector_->_layoutRoot->getChildAt(1), selector_->removeStrip());
  EXPECT_EQ(selector_->_layoutRoot->getChildAt(5), selector_->addToCartStrip());
  EXPECT_NE(selector_->removeStrip()->text(), "RemoveFromCart");  // adding: the product's name
}

// ---- the stock check ----

struct StockCase {
  const char* label;
  std::optional<json::value> stock;  // the entry of "8_13"; nullopt: no entry
  bool stockMap;                     // false: no stock map stored at all
  int quantity;
  const char* text;
  const char* name;
  // The quantity in the strip's record afterwards. It follows the stepper even where the strip
  // refuses, as with 3 pieces wanted against a stock of 1.
  int carriedQuantity;
};

void PrintTo(const StockCase& c, std::ostream* out) { *out << c.label; }

class StockTest : public SelectorFixture, public ::testing::WithParamInterface<StockCase> {};

TEST_P(StockTest, TheStripTellsWhatTheStockAllows) {
  const StockCase& c = GetParam();
  if (c.stockMap) {
    // Another combination of the same product with plenty in stock, so a check that looked up the
    // wrong key would offer the product.
    json::object stock{{"8_11", 50}};
    if (c.stock) stock["8_13"] = *c.stock;
    setStock(std::move(stock));
  }
  openAdding("8");
  tapOption("selsize#2");
  tapOption("selcol#101");
  selector_->_qtyStepper->setValue(c.quantity);
  EXPECT_EQ(stripText(), c.text);
  EXPECT_EQ(stripName(), c.name);
  EXPECT_EQ(lumo::json::toNumber(stripRecord().at("qty")), c.carriedQuantity);
}

// Quantity 0 asks for a quantity, with a stock map or without one. Without a map there is no
// limit, so even 100 may be added; with a map, an absent entry and a null one both count as
// nothing in stock. Otherwise the quantity is compared: 3 against 1 or 2 is refused with the
// number that is there, and 3 against 3 passes. Text such as "2" counts as a number, and a single
// piece has a wording of its own.
INSTANTIATE_TEST_SUITE_P(
    Stock, StockTest,
    ::testing::Values(StockCase{"None", json::value(0), true, 1, "NoAvaliableProduct", "nap", 1},
                      StockCase{"Missing", std::nullopt, true, 1, "NoAvaliableProduct", "nap", 1},
                      StockCase{"UnknownQuantity", json::value(nullptr), true, 1, "NoAvaliableProduct", "nap", 1},
                      StockCase{"OneBelowThree", json::value(1), true, 3, "Only1PieceAvailable", "nap", 3},
                      StockCase{"TwoBelowThree", json::value(2), true, 3, "Only2PiecesAvailable", "nap", 3},
                      StockCase{"TextStock", json::value("2"), true, 3, "Only2PiecesAvailable", "nap", 3},
                      StockCase{"Enough", json::value(3), true, 3, "AddToCart", "atcwithCS", 3},
                      StockCase{"ZeroQuantity", json::value(1), true, 0, "ChooseQuantity", "", 0},
                      StockCase{"ZeroQuantityWithoutStockMap", std::nullopt, false, 0, "ChooseQuantity", "", 0},
                      StockCase{"OnePiece", json::value(1), true, 1, "AddToCart", "atcwithCS", 1},
                      StockCase{"OnePieceWithoutStockMap", std::nullopt, false, 1, "AddToCart", "atcwithCS", 1},
                      StockCase{"StepperMaximum", json::value(100), true, 100, "AddToCart", "atcwithCS", 100},
                      StockCase{"StepperMaximumWithoutStockMap", std::nullopt, false, 100, "AddToCart", "atcwithCS", 100},
                      StockCase{"NoStockMap", std::nullopt, false, 3, "AddToCart", "atcwithCS", 3}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SelectorTest, RaisingAndLoweringTheQuantityMovesBetweenLimitedAndAvailable) {
  setStock({{"8_13", 4}});
  openAdding("8");
  tapOption("selcol#101");
  tapOption("selsize#2");
  auto& stepper = *selector_->_qtyStepper;
  // The stepper starts at 1, so four steps give 5, one more than the 4 in stock; the step back
  // gives 4, which the stock just covers. The strip has to be judged again after changes in both
  // directions.
  for (int i = 0; i < 4; ++i) stepper.increment();
  EXPECT_EQ(stripText(), "Only4PiecesAvailable");
  stepper.decrement();
  EXPECT_EQ(stripText(), "AddToCart");
  EXPECT_EQ(stripName(), "atcwithCS");
  EXPECT_EQ(lumo::json::toNumber(stripRecord().at("qty")), 4);
}

// With one piece in stock, 3 and then 5 would be refused if they were judged, yet the strip keeps
// asking. The record still has quantity 1 and no "ipa" key at all, which differs from the empty id
// stored when a full choice matches no combination.
TEST_F(SelectorTest, QuantityChangesBeforeAFullChoiceChangeNothing) {
  setStock({{"8_13", 1}});
  openAdding("8");
  selector_->_qtyStepper->setValue(3);
  EXPECT_EQ(stripText(), "PleaseSelectColorSize");
  tapOption("selsize#2");
  selector_->_qtyStepper->setValue(5);
  EXPECT_EQ(stripText(), "PleaseSelectColor");
  EXPECT_EQ(stripName(), "");
  EXPECT_EQ(lumo::json::toNumber(stripRecord().at("qty")), 1);
  EXPECT_EQ(stripRecord().count("ipa"), 0u);
}

// ---- adding mode ----

TEST_F(SelectorTest, TheQuantityOnTheStepperIsTheQuantitySent) {
  signIn();
  for (bool stockMap : {true, false}) {
    SCOPED_TRACE(stockMap ? "with a stock map" : "without a stock map");
    // The stock map lives in the static settings and would carry over from the first round, so it
    // is taken out before the second.
    Game::settings.as_object().erase("stock");
    if (stockMap) setStock({{"8_14", 9}});
    openAdding("8");
    tapOption("selsize#2");
    tapOption("selcol#102");
    selector_->_qtyStepper->setValue(3);
    tapOn(*selector_->addToCartStrip());
    ASSERT_FALSE(cartRequests().empty());
    EXPECT_EQ(*lumo::json::member(cartRequests().back(), "products"),
              json::parse(R"([{"id_product":"8","id_product_attribute":"14","quantity":3}])"));
  }
}

// The cart already holds this line with 2 pieces. While editing, quantity 0 is not a way to delete
// it: that is left to the remove strip, and nothing is sent in either mode.
TEST_F(SelectorTest, QuantityZeroIsNeitherAddedNorApplied) {
  signIn();
  setStock({{"8_13", 9}});
  const json::value line = json::object{{"id_product", "8"}, {"id_product_attribute", "13"}, {"quantity", "2"}};
  setCart(json::array{line});
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "adding");
    if (editing) {
      openEditing(line);
    } else {
      openAdding("8");
      tapOption("selsize#2");
      tapOption("selcol#101");
    }
    selector_->_qtyStepper->setValue(0);
    EXPECT_EQ(stripText(), "ChooseQuantity");
    tapOn(*selector_->addToCartStrip());
    EXPECT_TRUE(cartRequests().empty());
    EXPECT_EQ(selector_->parent(), page_.get()) << "the selector stays";
    page_->removeChildren();
  }
}

// Adding counts on from what is there: 3 in the cart and 2 on the stepper give one row with 5. The
// raised row gets a number, while the row for product 9 keeps its quantity as the text it came
// with, and the comparison with the parsed JSON tells the two apart.
TEST_F(SelectorTest, ACombinationAlreadyInTheCartRaisesItsRowInsteadOfATwin) {
  signIn();
  setStock({{"8_13", 9}});
  setCart(json::array{json::object{{"id_product", "8"}, {"id_product_attribute", "13"}, {"quantity", "3"}},
                      json::object{{"id_product", "9"}, {"id_product_attribute", "21"}, {"quantity", "1"}}});
  openAdding("8");
  tapOption("selsize#2");
  tapOption("selcol#101");
  selector_->_qtyStepper->setValue(2);
  tapOn(*selector_->addToCartStrip());
  ASSERT_EQ(cartRequests().size(), 1u);
  EXPECT_EQ(*lumo::json::member(cartRequests()[0], "products"),
            json::parse(R"([{"id_product":"8","id_product_attribute":"13","quantity":5},
                            {"id_product":"9","id_product_attribute":"21","quantity":"1"}])"));
}

// The stock check counts the pieces of the combination that the cart holds already.
struct InCartCase {
  const char* label;
  int stock;
  int inCart;
  int quantity;
  const char* text;
};

void PrintTo(const InCartCase& c, std::ostream* out) { *out << c.label; }

class PiecesInCartTest : public SelectorFixture, public ::testing::WithParamInterface<InCartCase> {};

// The 50 pieces of combination 11 belong to the same product but must not count against 13. A
// refusal names the whole stock and not what is left of it: with 5 in stock, 3 in the cart and 3
// wanted the total is 6, and the text says 5.
TEST_P(PiecesInCartTest, CountAgainstTheStock) {
  const InCartCase& c = GetParam();
  setStock({{"8_13", c.stock}});
  setCart(json::array{json::object{{"id_product", "8"}, {"id_product_attribute", "13"}, {"quantity", c.inCart}},
                      json::object{{"id_product", "8"}, {"id_product_attribute", "11"}, {"quantity", 50}}});
  openAdding("8");
  tapOption("selsize#2");
  tapOption("selcol#101");
  selector_->_qtyStepper->setValue(c.quantity);
  EXPECT_EQ(stripText(), c.text);
}

// Cart and stepper are summed: 3 + 2 = 5 just fits a stock of 5, while 4 + 1 = 5 is one too many
// for 4, even though a single piece is wanted.
INSTANTIATE_TEST_SUITE_P(Cases, PiecesInCartTest,
                         ::testing::Values(InCartCase{"RoomLeft", 5, 3, 2, "AddToCart"},
                                           InCartCase{"OneTooMany", 5, 3, 3, "Only5PiecesAvailable"},
                                           InCartCase{"AllInTheCart", 4, 4, 1, "Only4PiecesAvailable"},
                                           InCartCase{"OtherCombinationsDoNotCount", 5, 0, 5, "AddToCart"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SelectorTest, RowsThatCannotBeOrderedAreNeverSent) {
  signIn();
  setStock({{"8_14", 9}});
  // A price that is no number keeps product 9's row from being ordered, although its quantity is
  // fine. Product 8 gets a numeric price so that its rows are judged by quantity alone.
  Game::settings.as_object()["products"].as_object()["9"].as_object()["my_price"] = "call us";
  Game::settings.as_object()["products"].as_object()["8"].as_object()["my_price"] = "1000";
  // Zero, a negative number and a fraction are no quantities to order, so of the five rows the
  // last one alone is kept, with its text "2" unchanged. The new row follows it with the stepper's
  // untouched 1.
  setCart(json::array{json::object{{"id_product", "8"}, {"id_product_attribute", "11"}, {"quantity", "0"}},
                      json::object{{"id_product", "8"}, {"id_product_attribute", "12"}, {"quantity", -2}},
                      json::object{{"id_product", "8"}, {"id_product_attribute", "13"}, {"quantity", "1.5"}},
                      json::object{{"id_product", "9"}, {"id_product_attribute", "21"}, {"quantity", "1"}},
                      json::object{{"id_product", "8"}, {"id_product_attribute", "13"}, {"quantity", "2"}}});
  openAdding("8");
  tapOption("selsize#2");
  tapOption("selcol#102");
  tapOn(*selector_->addToCartStrip());
  ASSERT_EQ(cartRequests().size(), 1u);
  EXPECT_EQ(*lumo::json::member(cartRequests()[0], "products"),
            json::parse(R"([{"id_product":"8","id_product_attribute":"13","quantity":"2"},
                            {"id_product":"8","id_product_attribute":"14","quantity":1}])"));
}

// The row already in the cart goes along, since the request carries the full list of rows and not
// just the change; a combination new to the cart comes last.
TEST_F(SelectorTest, AddToCartSendsTheCartWithTheChosenCombinationAndTakesTheSelectorOff) {
  signIn();
  setStock({{"8_14", 9}});
  setCart(json::array{json::object{{"id_product", "3"}, {"id_product_attribute", "5"}, {"quantity", "1"}}});
  openAdding("8");
  tapOption("selsize#2");
  tapOption("selcol#102");
  selector_->_qtyStepper->setValue(2);
  tapOn(*selector_->addToCartStrip());

  const auto requests = cartRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(*lumo::json::member(requests[0], "products"),
            json::parse(R"([{"id_product":"3","id_product_attribute":"5","quantity":"1"},
                            {"id_product":"8","id_product_attribute":"14","quantity":2}])"));
  EXPECT_EQ(lumo::json::toText(lumo::json::member(requests[0], "id_cart")), "40");
  EXPECT_EQ(selector_->parent(), nullptr);
  // A selector in adding mode can be shown again with its choices, so it is taken off without
  // being disposed.
  EXPECT_FALSE(selector_->isDisposed());
}

TEST_F(SelectorTest, AnUnavailableStripDoesNothing) {
  signIn();
  setStock({{"8_14", 0}});
  openAdding("8");
  tapOption("selsize#2");
  tapOption("selcol#102");
  tapOn(*selector_->addToCartStrip());
  EXPECT_TRUE(cartRequests().empty());
  EXPECT_EQ(selector_->parent(), page_.get());
}

// The cart holds the same combination that is chosen, so if the top strip removed a line, as it
// does while editing, the cart's size would show it. Here the press takes the selector off and
// nothing more.
TEST_F(SelectorTest, RemoveAndCloseInAddingModeOnlyTakeTheSelectorOffWithItsChoicesKept) {
  signIn();
  setCart(json::array{json::object{{"id_product", "8"}, {"id_product_attribute", "13"}, {"quantity", "1"}}});
  for (const char* press : {"del", "closeSelCS"}) {
    SCOPED_TRACE(press);
    openAdding("8");
    tapOption("selsize#2");
    tapOption("selcol#101");
    tapOn(std::string(press) == "del" ? static_cast<const lumo::DisplayObject&>(*selector_->removeStrip())
                                      : static_cast<const lumo::DisplayObject&>(*selector_->_close));
    EXPECT_EQ(selector_->parent(), nullptr);
    EXPECT_FALSE(selector_->isDisposed());
    EXPECT_TRUE(cartRequests().empty());
    EXPECT_EQ(Game::getCartItems()->size(), 1u);
    EXPECT_EQ(calls("removeOverlay()"), 0);

    // Shown again by its page, it still holds the choices.
    page_->addChild(selector_);
    EXPECT_EQ(selector_->chosenColour(), "101");
    EXPECT_EQ(selector_->chosenSize(), "2");
    EXPECT_EQ(stripName(), "atcwithCS");
    page_->removeChildren();
  }
}

TEST_F(SelectorTest, EveryPressStopsInsideTheSelectorAndRefreshesTheCartPage) {
  int bubbled = 0;
  page_->addEventListener(lumo::Event::TRIGGERED, [&](lumo::Event&) { ++bubbled; });
  setStock({{"8_11", 0}});
  openAdding("8");
  tapOption("selcol#101");
  tapOption("selsize#1");
  tapOn(selector_->_qtyStepper->incrementButton());
  tapOn(*selector_->addToCartStrip());  // "nap": nothing to add
  tapOn(*selector_->_close);
  EXPECT_EQ(bubbled, 0);
  // The value 2 shows that the stepper did get its press. There were five taps and four refreshes,
  // so at least one tap leaves the cart page alone.
  EXPECT_EQ(selector_->_qtyStepper->value(), 2);
  EXPECT_EQ(calls("refresh(mycart)"), 4);
}

// ---- editing mode ----

struct EditCase {
  const char* label;
  const char* combination;
  const char* colour;
  const char* size;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.label; }

class EditingSetupTest : public SelectorFixture, public ::testing::WithParamInterface<EditCase> {};

// The line names its options by a combination id alone, and the selector has to find the colour
// and the size from it, in whichever order the two ids are stored. The quantity arrives as text
// and ends up as a number on the stepper and in the record, and the strip is ready without a tap.
TEST_P(EditingSetupTest, PreselectsTheLinesColourSizeAndQuantity) {
  const EditCase& c = GetParam();
  setStock({{std::string("8_") + c.combination, 10}});
  openEditing(json::object{{"id_product", "8"}, {"id_product_attribute", c.combination}, {"quantity", "3"}});
  EXPECT_TRUE(selector_->editing());
  EXPECT_EQ(selector_->chosenColour(), c.colour);
  EXPECT_EQ(selector_->chosenSize(), c.size);
  EXPECT_EQ(selector_->_qtyStepper->value(), 3);
  EXPECT_EQ(stripText(), "AddToCart");
  EXPECT_EQ(lumo::json::toText(stripRecord().at("ipa")), c.combination);
  EXPECT_EQ(lumo::json::toNumber(stripRecord().at("qty")), 3);
}

INSTANTIATE_TEST_SUITE_P(ValueOrder, EditingSetupTest,
                         ::testing::Values(EditCase{"SizeListedFirst", "11", "101", "1"},
                                           EditCase{"ColourListedFirst", "12", "102", "1"}),
                         [](const auto& info) { return std::string(info.param.label); });

// While editing, the stepper's quantity replaces the line's and is not added to it: the cart holds
// 3 and the request says 3, not 6.
TEST_F(SelectorTest, EditingWithoutAStockMapAppliesTheLinesOwnQuantity) {
  signIn();
  const json::value line = json::object{{"id_product", "8"}, {"id_product_attribute", "11"}, {"quantity", "3"}};
  setCart(json::array{line});
  openEditing(line);
  EXPECT_EQ(stripText(), "AddToCart");
  tapOn(*selector_->addToCartStrip());
  const auto requests = cartRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(*lumo::json::member(requests[0], "products"),
            json::parse(R"([{"id_product":"8","id_product_attribute":"11","quantity":3}])"));
}

TEST_F(SelectorTest, RemovingTheOnlyLineLeavesAnEmptyCartAndSendsNoLines) {
  signIn();
  const json::value line = json::object{{"id_product", "8"}, {"id_product_attribute", "13"}, {"quantity", "2"}};
  setCart(json::array{line});
  openEditing(line);
  tapOn(*selector_->removeStrip());

  // The key for the rows disappears with the last row and is not left behind as an empty list,
  // while the request below does carry an empty "products" list.
  EXPECT_FALSE(lumo::json::walk(Game::settings, {"currCart", "associations", "cart_rows"})->as_object().contains("cart_row"));
  EXPECT_TRUE(Game::getCartItems()->empty());
  const auto requests = cartRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(*lumo::json::member(requests[0], "products"), json::array{});
  // It stays until the shop's answer closes the overlay.
  EXPECT_EQ(selector_->parent(), page_.get());
  // Applying a change is different: there the overlay closes without the test giving an answer.
  EXPECT_EQ(calls("removeOverlay()"), 0);
  EXPECT_EQ(calls("refresh(mycart)"), 1);
}

TEST_F(SelectorTest, RemovingOneOfSeveralLinesTakesOutTheFirstEqualLineOnly) {
  signIn();
  // The quantity is a number here and text in the cart, and the two still have to match. The first
  // row differs in quantity alone, so product and combination are not enough to pick a row; of the
  // two equal rows one stays.
  const json::value line = json::object{{"id_product", "8"}, {"id_product_attribute", "13"}, {"quantity", 2}};
  setCart(json::array{json::object{{"id_product", "8"}, {"id_product_attribute", "13"}, {"quantity", "5"}},
                      json::object{{"id_product", "8"}, {"id_product_attribute", "13"}, {"quantity", "2"}},
                      json::object{{"id_product", "8"}, {"id_product_attribute", "13"}, {"quantity", "2"}}});
  openEditing(line);
  tapOn(*selector_->removeStrip());
  const auto requests = cartRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(*lumo::json::member(requests[0], "products"),
            json::parse(R"([{"id_product":"8","id_product_attribute":"13","quantity":"5"},
                            {"id_product":"8","id_product_attribute":"13","quantity":"2"}])"));
}

// The row for 11 gives way to one for 14 with 4 pieces, in which the old quantity of 1 does not
// count; the other product's row goes along unchanged.
TEST_F(SelectorTest, ApplyingChangesTheEditedLineAndClosesTheOverlay) {
  signIn();
  setStock({{"8_14", 9}, {"8_11", 9}});
  const json::value line = json::object{{"id_product", "8"}, {"id_product_attribute", "11"}, {"quantity", "1"}};
  setCart(json::array{json::object{{"id_product", "3"}, {"id_product_attribute", "5"}, {"quantity", "1"}}, line});
  openEditing(line);
  tapOption("selsize#2");
  tapOption("selcol#102");
  selector_->_qtyStepper->setValue(4);
  tapOn(*selector_->addToCartStrip());

  const auto requests = cartRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(*lumo::json::member(requests[0], "products"),
            json::parse(R"([{"id_product":"3","id_product_attribute":"5","quantity":"1"},
                            {"id_product":"8","id_product_attribute":"14","quantity":4}])"));
  EXPECT_THAT(Game::screenCalls, ::testing::Contains("removeOverlay()"));
}

// Two rows for 14 must not arise. The stepper's 3 joins the 2 of the other row to make 5, and the
// edited row's old piece is dropped, or the sum would be 6.
TEST_F(SelectorTest, ApplyingTheCombinationOfAnotherLineJoinsThatLine) {
  signIn();
  setStock({{"8_14", 9}, {"8_11", 9}});
  const json::value line = json::object{{"id_product", "8"}, {"id_product_attribute", "11"}, {"quantity", "1"}};
  setCart(json::array{line, json::object{{"id_product", "8"}, {"id_product_attribute", "14"}, {"quantity", "2"}}});
  openEditing(line);
  tapOption("selsize#2");
  tapOption("selcol#102");
  selector_->_qtyStepper->setValue(3);
  tapOn(*selector_->addToCartStrip());
  ASSERT_EQ(cartRequests().size(), 1u);
  EXPECT_EQ(*lumo::json::member(cartRequests()[0], "products"),
            json::parse(R"([{"id_product":"8","id_product_attribute":"14","quantity":5}])"));
}

// Opened for a line, the selector judges it against the line's own product's stock,
// whatever product's stock the store held before.
struct LineStockCase {
  const char* label;
  std::optional<int> answered;  // the stock of "9_21" the answer brings; nullopt: no answer yet
  int quantity;
  const char* text;
  const char* name;
};

void PrintTo(const LineStockCase& c, std::ostream* out) { *out << c.label; }

class LineStockTest : public SelectorFixture, public ::testing::WithParamInterface<LineStockCase> {};

TEST_P(LineStockTest, TheLineIsJudgedByItsProductsStock) {
  const LineStockCase& c = GetParam();
  signIn();
  // The product page opened last was product 8's.
  setStock({{"8_11", 9}, {"8_13", 9}});
  const json::value line = json::object{{"id_product", "9"}, {"id_product_attribute", "21"}, {"quantity", c.quantity}};
  setCart(json::array{json::object{{"id_product", "8"}, {"id_product_attribute", "11"}, {"quantity", "1"}}, line});
  openEditingAwaitingStock(line);
  // The stock map still holds product 8's numbers at this point and has no entry for the line's
  // product. Opening the line must therefore ask for product 9's stock, and just once.
  EXPECT_THAT(stockRequests(), ::testing::ElementsAre("9"));
  if (c.answered) answerStock(json::array{json::object{{"id_product", "9"}, {"id_product_attribute", "21"}, {"quantity", *c.answered}}});
  EXPECT_EQ(stripText(), c.text);
  EXPECT_EQ(stripName(), c.name);
  tapOn(*selector_->addToCartStrip());
  // The strip's name decides: a request goes out for "atcwithCS" and none for "nap" or for the
  // empty name it has while the answer is awaited.
  EXPECT_EQ(cartRequests().size(), std::string(c.name) == "atcwithCS" ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineStockTest,
                         ::testing::Values(LineStockCase{"WhileChecking", std::nullopt, 1, "CheckingStock", ""},
                                           LineStockCase{"InStock", 5, 2, "AddToCart", "atcwithCS"},
                                           LineStockCase{"SoldOut", 0, 1, "NoAvaliableProduct", "nap"},
                                           LineStockCase{"BelowTheQuantity", 1, 2, "Only1PieceAvailable", "nap"}),
                         [](const auto& info) { return std::string(info.param.label); });

// A failed stock request is not treated like a store without a stock map: there the quantity goes
// unlimited, here nothing can be applied. A new quantity does not lift this state, and the tap
// after it sends nothing.
TEST_F(SelectorTest, ALostLineStockAnswerLeavesTheLineAndTellsTheShopper) {
  signIn();
  const json::value line = json::object{{"id_product", "9"}, {"id_product_attribute", "21"}, {"quantity", "1"}};
  setCart(json::array{line});
  openEditingAwaitingStock(line);
  loseStock();
  EXPECT_EQ(stripText(), "StockUnknown");
  EXPECT_EQ(stripName(), "");
  EXPECT_EQ(calls("addMessage(StockCheckFailed)"), 1);
  selector_->_qtyStepper->setValue(2);
  tapOn(*selector_->addToCartStrip());
  EXPECT_TRUE(cartRequests().empty());
  EXPECT_EQ(Game::getCartItems()->at(0), line) << "the line is as it was";
}

// Leaving the stage ends a selector that was opened for a cart line, whereas one in adding mode
// survives it for another showing.
TEST_F(SelectorTest, AnEditingSelectorIsDisposedWhenItLeavesTheStage) {
  openEditing(json::object{{"id_product", "8"}, {"id_product_attribute", "11"}, {"quantity", "1"}});
  page_->removeChildren();
  EXPECT_TRUE(selector_->isDisposed());
}

}  // namespace

namespace {

// The leading # may be left out and letters count in either case, so "#f2f2f2" gives 0xF2F2F2.
// Text that gives no hexadecimal number, such as "#zz0000", yields 0, which is black, and must not
// make the parser throw.
TEST(ColourSwatchTest, ReadsTheOptionValuesColourText) {
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"#1F2A44", 0x1F2A44}, {"1F2A44", 0x1F2A44}, {"#f2f2f2", 0xF2F2F2}, {"", 0}, {"#", 0}, {"#zz0000", 0}};
  for (const auto& [text, rgb] : cases) EXPECT_EQ(ColourSwatch::rgbOf(text), rgb) << text;
}

}  // namespace

namespace {

// The value ids whose row button shows itself chosen.
std::vector<std::string> markedOptions(const SelectSizeColor& selector) {
  // Names come colours first, then sizes, both in row order, so callers compare with a list in
  // that order. Swatches tell their state by marked() and size chips by selected(); a child of
  // another class is passed over.
  std::vector<std::string> marked;
  for (const auto& child : selector._layoutColor->children())
    if (auto swatch = std::dynamic_pointer_cast<ColourSwatch>(child); swatch && swatch->marked())
      marked.push_back(swatch->name());
  for (const auto& child : selector._layoutSize->children())
    if (auto chip = std::dynamic_pointer_cast<StripButton>(child); chip && chip->selected())
      marked.push_back(chip->name());
  return marked;
}

}  // namespace

TEST_F(SelectorTest, TheChosenColourAndSizeAreMarkedInTheirRowsAndOnlyThey) {
  openAdding("8");
  EXPECT_THAT(markedOptions(*selector_), testing::IsEmpty());
  // The steps build on one another without reopening. A second colour moves the mark within the
  // colour row and leaves the size's mark alone, and the same holds the other way round.
  const std::pair<const char*, std::vector<std::string>> steps[] = {
      {"selcol#101", {"selcol#101"}},
      {"selsize#2", {"selcol#101", "selsize#2"}},
      {"selcol#102", {"selcol#102", "selsize#2"}},
      {"selsize#1", {"selcol#102", "selsize#1"}},
  };
  for (const auto& [tap, marked] : steps) {
    tapOption(tap);
    EXPECT_EQ(markedOptions(*selector_), marked) << tap;
  }
}

TEST_F(SelectorTest, TheTopStripNamesTheProductWhileAddingAndRemovesTheLineWhileEditing) {
  openAdding("8");
  EXPECT_EQ(selector_->removeStrip()->text(), Catalogue::shownName(Game::settings.at("products").at("8")));
  // Combination 13 stands for colour 101 and size 2, which must be marked below without a tap.
  openEditing(json::parse(R"({"id_product":"8","id_product_attribute":"13","quantity":"2"})"));
  EXPECT_EQ(selector_->removeStrip()->text(), "RemoveFromCart");
  EXPECT_THAT(markedOptions(*selector_), testing::ElementsAre("selcol#101", "selsize#2"));
}
