/*
 * Checks where row and column layouts put the children of a LayoutGroup and what size the group
 * ends up with, against coordinates worked out by hand. A table of cases covers gaps, padding,
 * alignment and wrapping; separate tests cover percentage shares, changes made after the first
 * layout, the background skin and the alignment names. Positions are brought up to date by
 * validate() or by reading the group's size, so a child's position is checked after one of these.
 */
#include "platform/controls/HorizontalLayout.hpp"
#include "platform/controls/HorizontalLayoutData.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/VerticalLayout.hpp"
#include "platform/controls/VerticalLayoutData.hpp"
#include "platform/display/Quad.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace lumo;

namespace {

struct Size2 {
  double w, h;
};
struct Spot {
  double x, y;
};

// One row of the placement table. The test reads expected by the index of the item, so it needs at
// least as many entries as items.
struct LayoutCase {
  const char* name;
  // A factory, so that the layout is built when the case runs and no two cases share one.
  std::function<std::shared_ptr<Layout>()> makeLayout;
  // Left empty, the group takes its size from its content and padding.
  std::optional<Size2> groupSize;
  std::vector<Size2> items;
  std::vector<Spot> expected;
  Size2 expectedGroup;
};

// Named by its case, so test names stay short.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// The padding goes on all four sides. A column count of 0 keeps the items on one line; with 2, the
// third item starts a new line.
std::shared_ptr<HorizontalLayout> row(double gap, double padding, HorizontalAlign h, VerticalAlign v, int columns = 0) {
  auto layout = std::make_shared<HorizontalLayout>();
  layout->setGap(gap);
  layout->setPadding(padding);
  layout->setHorizontalAlign(h);
  layout->setVerticalAlign(v);
  layout->setRequestedColumnCount(columns);
  return layout;
}

std::shared_ptr<VerticalLayout> column(double gap, double padding, HorizontalAlign h, VerticalAlign v) {
  auto layout = std::make_shared<VerticalLayout>();
  layout->setGap(gap);
  layout->setPadding(padding);
  layout->setHorizontalAlign(h);
  layout->setVerticalAlign(v);
  return layout;
}

class LayoutPlacement : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutPlacement, PlacesItemsAndSizesTheGroup) {
  const LayoutCase& c = GetParam();
  auto group = std::make_shared<LayoutGroup>();
  group->setLayout(c.makeLayout());
  // A size given here is fixed and leaves room for alignment to work in. Without it the group fits
  // its content exactly.
  if (c.groupSize) group->setSize(c.groupSize->w, c.groupSize->h);
  std::vector<std::shared_ptr<Quad>> quads;
  for (const Size2& size : c.items) quads.push_back(group->addChild(std::make_shared<Quad>(size.w, size.h)));
  group->validate();
  // For the row centred both ways the content is 40 + 10 + 60 = 110 wide in 200, so x starts at
  // (200 - 110) / 2 = 45 and the second item follows at 45 + 40 + 10 = 95. Each item is centred by
  // its own height: (50 - 10) / 2 = 20 and (50 - 20) / 2 = 15.
  for (std::size_t i = 0; i < quads.size(); ++i) {
    EXPECT_DOUBLE_EQ(quads[i]->x(), c.expected[i].x) << c.name << " item " << i;
    EXPECT_DOUBLE_EQ(quads[i]->y(), c.expected[i].y) << c.name << " item " << i;
  }
  // Sized by content, the first row is 10 + 20 + 5 + 30 + 10 = 75 wide and 10 + 20 + 10 = 40 high:
  // the tallest item counts, not the sum.
  EXPECT_DOUBLE_EQ(group->width(), c.expectedGroup.w) << c.name;
  EXPECT_DOUBLE_EQ(group->height(), c.expectedGroup.h) << c.name;
}

// Content too big for the group never starts before the padding: 80 units centred in 50 would
// begin at -15, but the row begins at 2. The gap also separates wrapped lines, so the third item
// of the wrapping row lies at y 10 + 4 = 14. At the bottom right, a column moves as a block
// vertically (100 - 30 = 70) while each item is aligned by its own width (90 and 80). Test names
// are built from the index because the case names have spaces, which GoogleTest does not accept in
// them.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutPlacement,
    ::testing::Values(
        LayoutCase{"row with gap and padding, sized by content",
                   [] { return row(5, 10, HorizontalAlign::Left, VerticalAlign::Top); },
                   std::nullopt, {{20, 10}, {30, 20}}, {{10, 10}, {35, 10}}, {75, 40}},
        LayoutCase{"row centred both ways",
                   [] { return row(10, 0, HorizontalAlign::Center, VerticalAlign::Middle); },
                   Size2{200, 50}, {{40, 10}, {60, 20}}, {{45, 20}, {95, 15}}, {200, 50}},
        LayoutCase{"row right and bottom inside padding",
                   [] { return row(0, 5, HorizontalAlign::Right, VerticalAlign::Bottom); },
                   Size2{100, 40}, {{20, 10}}, {{75, 25}}, {100, 40}},
        LayoutCase{"row wider than the group starts at the padding",
                   [] { return row(0, 2, HorizontalAlign::Center, VerticalAlign::Top); },
                   Size2{50, 20}, {{40, 10}, {40, 10}}, {{2, 2}, {42, 2}}, {50, 20}},
        LayoutCase{"row wrapping after the requested column count",
                   [] { return row(4, 0, HorizontalAlign::Left, VerticalAlign::Top, 2); },
                   std::nullopt, {{10, 10}, {10, 10}, {10, 10}}, {{0, 0}, {14, 0}, {0, 14}}, {24, 24}},
        LayoutCase{"column centred horizontally with a gap",
                   [] { return column(3, 0, HorizontalAlign::Center, VerticalAlign::Top); },
                   Size2{100, 33}, {{40, 10}, {60, 20}}, {{30, 0}, {20, 13}}, {100, 33}},
        LayoutCase{"column at the bottom, right aligned",
                   [] { return column(0, 0, HorizontalAlign::Right, VerticalAlign::Bottom); },
                   Size2{100, 100}, {{10, 10}, {20, 20}}, {{90, 70}, {80, 80}}, {100, 100}},
        LayoutCase{"column sized by content with padding",
                   [] { return column(5, 4, HorizontalAlign::Left, VerticalAlign::Top); },
                   std::nullopt, {{10, 10}, {30, 10}}, {{4, 4}, {4, 19}}, {38, 33}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return "case" + std::to_string(info.index); });

// The fixed item and two gaps take 50 + 20 of the 300, and each 50 percent share is half of the
// remaining 230, which is 115. The second half starts at 60 + 115 + 10 = 185. Across the row
// nothing is shared out, so 50 percent of the height is simply half of 80.
TEST(LayoutPercentages, PercentWidthSharesWhatTheFixedItemsAndGapsLeave) {
  auto group = std::make_shared<LayoutGroup>();
  group->setLayout(row(10, 0, HorizontalAlign::Left, VerticalAlign::Top));
  group->setSize(300, 80);
  auto fixed = group->addChild(std::make_shared<Quad>(50, 20));
  auto half1 = group->addChild(std::make_shared<LayoutGroup>());
  auto half2 = group->addChild(std::make_shared<LayoutGroup>());
  half1->setLayoutData(std::make_shared<HorizontalLayoutData>(50, 50));
  half2->setLayoutData(std::make_shared<HorizontalLayoutData>(50, std::nullopt));
  group->validate();
  EXPECT_DOUBLE_EQ(half1->width(), 115);
  EXPECT_DOUBLE_EQ(half2->width(), 115);
  EXPECT_DOUBLE_EQ(half1->x(), 60);
  EXPECT_DOUBLE_EQ(half2->x(), 185);
  EXPECT_DOUBLE_EQ(half1->height(), 40);
  EXPECT_DOUBLE_EQ(fixed->width(), 50);
}

// Two shares of 100 percent add up to 200, so each is halved to 100 units. Unscaled, the second
// group would begin at 200, outside the row.
TEST(LayoutPercentages, SharesAboveTheWholeAreScaledToFit) {
  auto group = std::make_shared<LayoutGroup>();
  group->setLayout(row(0, 0, HorizontalAlign::Left, VerticalAlign::Top));
  group->setSize(200, 10);
  auto a = group->addChild(std::make_shared<LayoutGroup>());
  auto b = group->addChild(std::make_shared<LayoutGroup>());
  a->setLayoutData(std::make_shared<HorizontalLayoutData>(100, std::nullopt));
  b->setLayoutData(std::make_shared<HorizontalLayoutData>(100, std::nullopt));
  group->validate();
  EXPECT_DOUBLE_EQ(a->width(), 100);
  EXPECT_DOUBLE_EQ(b->width(), 100);
  EXPECT_DOUBLE_EQ(b->x(), 100);
}

// A column shares its height by vertical data; data meant for a row (as the cart
// document gives its heading groups) leaves an item of a column as it is.
TEST(LayoutPercentages, AColumnSharesItsHeightAndIgnoresDataForARow) {
  // The heading counts as a fixed item of 10. That leaves 300 - 50 - 10 - 3 * 10 = 210, or 105 for
  // each half, and the items start at 0, 60, 175 and 290.
  auto group = std::make_shared<LayoutGroup>();
  group->setLayout(column(10, 0, HorizontalAlign::Left, VerticalAlign::Top));
  group->setSize(80, 300);
  auto fixed = group->addChild(std::make_shared<Quad>(20, 50));
  auto half1 = group->addChild(std::make_shared<LayoutGroup>());
  auto half2 = group->addChild(std::make_shared<LayoutGroup>());
  auto heading = group->addChild(std::make_shared<LayoutGroup>());
  half1->setLayoutData(std::make_shared<VerticalLayoutData>(50, 50));
  half2->setLayoutData(std::make_shared<VerticalLayoutData>(std::nullopt, 50));
  // Its 50 percent would take part in the sharing if the column did not look at the kind of data.
  heading->setLayoutData(std::make_shared<HorizontalLayoutData>(50, 50));
  heading->setSize(30, 10);
  group->validate();
  EXPECT_DOUBLE_EQ(half1->height(), 105);
  EXPECT_DOUBLE_EQ(half2->height(), 105);
  EXPECT_DOUBLE_EQ(half1->y(), 60);
  EXPECT_DOUBLE_EQ(half2->y(), 175);
  EXPECT_DOUBLE_EQ(half1->width(), 40);
  EXPECT_DOUBLE_EQ(heading->height(), 10);
  EXPECT_DOUBLE_EQ(heading->y(), 290);
  EXPECT_DOUBLE_EQ(fixed->height(), 50);
}

// The height is read without validate(), so the getter itself has to notice the change: 10, then
// 10 + 2 + 10 = 22, then 30 + 2 + 10 = 42. Reading it also moves the second child, which is why
// its y is checked afterwards.
TEST(LayoutGroupUpdates, NoticesChildrenAddedRemovedAndResizedLater) {
  auto group = std::make_shared<LayoutGroup>();
  group->setLayout(column(2, 0, HorizontalAlign::Left, VerticalAlign::Top));
  auto first = group->addChild(std::make_shared<Quad>(10, 10));
  EXPECT_DOUBLE_EQ(group->height(), 10);
  auto second = group->addChild(std::make_shared<Quad>(10, 10));
  EXPECT_DOUBLE_EQ(group->height(), 22);
  EXPECT_DOUBLE_EQ(second->y(), 12);
  first->readjustSize(10, 30);
  EXPECT_DOUBLE_EQ(group->height(), 42);
  EXPECT_DOUBLE_EQ(second->y(), 32);
  group->removeChild(first.get());
  // Here the child's y is read before the group's size, so the layout has to be brought up to date
  // explicitly.
  group->validate();
  EXPECT_DOUBLE_EQ(second->y(), 0);
  EXPECT_DOUBLE_EQ(group->height(), 10);
}

// The size reaches from the group's origin to the far edge of the child, 30 + 20 and 40 + 10, so
// the empty space before the child counts too.
TEST(LayoutGroupUpdates, WithoutLayoutChildrenStayWhereTheyArePlaced) {
  auto group = std::make_shared<LayoutGroup>();
  auto child = group->addChild(std::make_shared<Quad>(20, 10));
  child->setPosition(30, 40);
  group->validate();
  EXPECT_DOUBLE_EQ(child->x(), 30);
  EXPECT_DOUBLE_EQ(child->y(), 40);
  EXPECT_DOUBLE_EQ(group->width(), 50);
  EXPECT_DOUBLE_EQ(group->height(), 50);
}

// The skin starts at 50 x 50 and is stretched to the group's 120 x 30. It is a child at index 0,
// yet the row must skip it: the item is centred as if alone, at (120 - 20) / 2 = 50, with no gap
// added.
TEST(LayoutGroupUpdates, BackgroundSkinIsStretchedUnderTheContentAndNotLaidOut) {
  auto group = std::make_shared<LayoutGroup>();
  group->setLayout(row(5, 0, HorizontalAlign::Center, VerticalAlign::Middle));
  group->setSize(120, 30);
  auto skin = std::make_shared<Quad>(50, 50, 0xFF0000);
  group->setBackgroundSkin(skin);
  auto item = group->addChild(std::make_shared<Quad>(20, 10));
  group->validate();
  EXPECT_EQ(group->getChildIndex(skin.get()), 0);
  EXPECT_DOUBLE_EQ(skin->width(), 120);
  EXPECT_DOUBLE_EQ(skin->height(), 30);
  EXPECT_DOUBLE_EQ(skin->x(), 0);
  EXPECT_DOUBLE_EQ(item->x(), 50);
  EXPECT_DOUBLE_EQ(item->y(), 10);
}

}  // namespace

namespace {

TEST(LayoutAlignNames, DocumentNamesGiveTheirAlignmentsAndAnythingElseTheDefault) {
  EXPECT_EQ(horizontalAlignNamed("center"), HorizontalAlign::Center);
  EXPECT_EQ(horizontalAlignNamed("right"), HorizontalAlign::Right);
  EXPECT_EQ(horizontalAlignNamed("justify"), HorizontalAlign::Justify);
  // Each axis knows only its own word for the centre, so the other axis's word falls back to the
  // default, as an unknown one does.
  EXPECT_EQ(horizontalAlignNamed("middle"), HorizontalAlign::Left);
  EXPECT_EQ(verticalAlignNamed("middle"), VerticalAlign::Middle);
  EXPECT_EQ(verticalAlignNamed("bottom"), VerticalAlign::Bottom);
  EXPECT_EQ(verticalAlignNamed("center"), VerticalAlign::Top);
}

// The item has no size of its own and gets the height between the paddings, 50 - 2 * 5 = 40.
TEST(LayoutAlignNames, JustifyStretchesItemsAcrossTheRow) {
  auto group = std::make_shared<LayoutGroup>();
  group->setLayout(row(0, 5, HorizontalAlign::Left, VerticalAlign::Justify));
  group->setSize(100, 50);
  auto item = group->addChild(std::make_shared<LayoutGroup>());
  group->validate();
  EXPECT_DOUBLE_EQ(item->height(), 40);
  EXPECT_DOUBLE_EQ(item->y(), 5);
}

}  // namespace
