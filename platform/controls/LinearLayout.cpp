/*
 * One algorithm serves both directions: roomFor() and the small size and move helpers translate
 * width and height into a primary and a secondary axis, and the rest works only in those terms.
 * layout() splits the items into lines, sizes every line, and only then places them, because
 * aligning the block of lines needs the thickness of all of them. Items are resized and moved in
 * place, while the returned size is built from the content and padding, not from the view port.
 */
#include "platform/controls/LinearLayout.hpp"

#include "platform/controls/Control.hpp"
#include "platform/controls/HorizontalLayoutData.hpp"
#include "platform/controls/VerticalLayoutData.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Sprite.hpp"

#include <algorithm>

namespace lumo {

struct LinearLayout::Line {
  std::vector<DisplayObject*> items;
  double length = 0;     // along the primary axis, gaps included
  double thickness = 0;  // the largest item across it
};

// The inner room of the view port (explicit sides less padding) and the padding by axis.
struct LinearLayout::Room {
  // Empty when the view port leaves that side open; percentages and alignment in the room are then
  // skipped on this axis.
  std::optional<double> primary;
  std::optional<double> secondary;
  double primaryStart = 0, primaryEnd = 0;
  double secondaryStart = 0, secondaryEnd = 0;
};

// The setters don't compare with the old value, so setting the same one again still raises the
// revision and makes owners arrange again.
void LinearLayout::setGap(double value) {
  gap_ = value;
  changed();
}

void LinearLayout::setPaddingTop(double value) {
  paddingTop_ = value;
  changed();
}

void LinearLayout::setPaddingRight(double value) {
  paddingRight_ = value;
  changed();
}

void LinearLayout::setPaddingBottom(double value) {
  paddingBottom_ = value;
  changed();
}

void LinearLayout::setPaddingLeft(double value) {
  paddingLeft_ = value;
  changed();
}

void LinearLayout::setPadding(double value) {
  paddingTop_ = paddingRight_ = paddingBottom_ = paddingLeft_ = value;
  changed();
}

void LinearLayout::setHorizontalAlign(HorizontalAlign value) {
  horizontalAlign_ = value;
  changed();
}

void LinearLayout::setVerticalAlign(VerticalAlign value) {
  verticalAlign_ = value;
  changed();
}

void LinearLayout::setItemsPerLine(int count) {
  // A negative count becomes 0, which turns wrapping off.
  itemsPerLine_ = std::max(0, count);
  changed();
}

ContentSize LinearLayout::layout(const std::vector<DisplayObject*>& items, const ViewPortBounds& viewPort) {
  const Room room = roomFor(viewPort);
  std::vector<Line> lines = splitIntoLines(items);
  double longest = 0;
  double block = 0;
  for (Line& line : lines) {
    sizeLine(line, room);
    longest = std::max(longest, line.length);
    block += line.thickness;
  }
  // The gap between items also separates lines: three lines with a gap of 10 add 20.
  if (lines.size() > 1) block += gap_ * static_cast<double>(lines.size() - 1);

  // With several lines the block of lines is aligned as a whole; one line is aligned
  // across the whole room so that its items line up with the view port.
  const std::optional<double> across = secondaryFraction();
  double secondary = room.secondaryStart;
  // With a room of 100 and a block of 60, Middle moves the first line down by 20. A block larger
  // than the room stays at the start padding, and so does Justify, which has no fraction.
  if (room.secondary && across) secondary += std::max(0.0, *room.secondary - block) * *across;
  for (const Line& line : lines) {
    // A single line gets the whole room as its thickness, or its own when it is larger; with
    // several lines each item is aligned only within its own line.
    const double thickness = lines.size() == 1 && room.secondary ? std::max(*room.secondary, line.thickness)
                                                                  : line.thickness;
    const double start = lines.size() == 1 ? room.secondaryStart : secondary;
    placeLine(line, start, thickness, room);
    secondary += line.thickness + gap_;
  }

  const double primaryTotal = room.primaryStart + longest + room.primaryEnd;
  const double secondaryTotal = room.secondaryStart + block + room.secondaryEnd;
  return horizontal_ ? ContentSize{primaryTotal, secondaryTotal} : ContentSize{secondaryTotal, primaryTotal};
}

LinearLayout::Room LinearLayout::roomFor(const ViewPortBounds& viewPort) const {
  Room room;
  room.primaryStart = horizontal_ ? paddingLeft_ : paddingTop_;
  room.primaryEnd = horizontal_ ? paddingRight_ : paddingBottom_;
  room.secondaryStart = horizontal_ ? paddingTop_ : paddingLeft_;
  room.secondaryEnd = horizontal_ ? paddingBottom_ : paddingRight_;
  const std::optional<double>& primary = horizontal_ ? viewPort.width : viewPort.height;
  const std::optional<double>& secondary = horizontal_ ? viewPort.height : viewPort.width;
  if (primary) room.primary = std::max(0.0, *primary - room.primaryStart - room.primaryEnd);
  if (secondary) room.secondary = std::max(0.0, *secondary - room.secondaryStart - room.secondaryEnd);
  return room;
}

std::vector<LinearLayout::Line> LinearLayout::splitIntoLines(const std::vector<DisplayObject*>& items) const {
  std::vector<Line> lines;
  for (DisplayObject* item : items) {
    if (lines.empty() || (itemsPerLine_ > 0 && static_cast<int>(lines.back().items.size()) >= itemsPerLine_))
      lines.emplace_back();
    lines.back().items.push_back(item);
  }
  return lines;
}

void LinearLayout::sizeLine(Line& line, const Room& room) const {
  // The size is unsigned, so the check for an empty line keeps the subtraction from wrapping
  // around.
  const double gaps = line.items.empty() ? 0 : gap_ * static_cast<double>(line.items.size() - 1);
  double fixed = 0;
  double percentTotal = 0;
  for (DisplayObject* item : line.items) {
    auto [primaryPercent, secondaryPercent] = percentsOf(*item);
    // Sizes across the line are set before the primary size is read below, since one can change
    // the other: a wrapping label grows taller when it is made narrower.
    if (room.secondary && secondaryPercent) setSecondarySize(*item, *room.secondary * *secondaryPercent / 100);
    if (room.secondary && !secondaryPercent && !secondaryFraction()) setSecondarySize(*item, *room.secondary);
    // Without a bounded room a percentage has nothing to refer to, so the item keeps its own size
    // and counts as fixed.
    if (room.primary && primaryPercent)
      percentTotal += *primaryPercent;
    else
      fixed += primarySizeOf(*item);
  }
  if (room.primary && percentTotal > 0) {
    // Shares of more than the whole room are scaled down to fit it.
    const double remaining = std::max(0.0, *room.primary - fixed - gaps);
    // With 200 remaining, two items of 100 percent each total 200, so the scale is 0.5 and each
    // gets 100. Totals below 100 aren't scaled up: a lone 50 percent item gets 100 and the rest
    // stays free for alignment.
    const double scale = percentTotal > 100 ? 100 / percentTotal : 1;
    for (DisplayObject* item : line.items) {
      auto primaryPercent = percentsOf(*item).first;
      if (primaryPercent) setPrimarySize(*item, remaining * *primaryPercent * scale / 100);
    }
  }
  // Sizes are read back instead of summed from the shares, because an item may settle on a size
  // other than the one it was given.
  line.length = gaps;
  for (DisplayObject* item : line.items) {
    line.length += primarySizeOf(*item);
    line.thickness = std::max(line.thickness, secondarySizeOf(*item));
  }
}

void LinearLayout::placeLine(const Line& line, double secondaryStart, double lineThickness, const Room& room) const {
  double primary = room.primaryStart;
  // A line of 200 in a room of 300 starts 50 further when centred and 100 further at the far end.
  // A line that is too long starts at the padding and runs over the end.
  if (room.primary) primary += std::max(0.0, *room.primary - line.length) * primaryFraction();
  const double across = secondaryFraction().value_or(0);
  for (DisplayObject* item : line.items) {
    const double offset = std::max(0.0, lineThickness - secondarySizeOf(*item)) * across;
    moveTo(*item, primary, secondaryStart + offset);
    primary += primarySizeOf(*item) + gap_;
  }
}

// Justify has no meaning along the primary axis and acts like Left or Top.
double LinearLayout::primaryFraction() const {
  if (horizontal_) {
    if (horizontalAlign_ == HorizontalAlign::Center) return 0.5;
    if (horizontalAlign_ == HorizontalAlign::Right) return 1;
    return 0;
  }
  if (verticalAlign_ == VerticalAlign::Middle) return 0.5;
  if (verticalAlign_ == VerticalAlign::Bottom) return 1;
  return 0;
}

// Nothing for Justify: the items are stretched across instead.
std::optional<double> LinearLayout::secondaryFraction() const {
  if (horizontal_) {
    switch (verticalAlign_) {
      case VerticalAlign::Top: return 0.0;
      case VerticalAlign::Middle: return 0.5;
      case VerticalAlign::Bottom: return 1.0;
      case VerticalAlign::Justify: return std::nullopt;
    }
  }
  switch (horizontalAlign_) {
    case HorizontalAlign::Left: return 0.0;
    case HorizontalAlign::Center: return 0.5;
    case HorizontalAlign::Right: return 1.0;
    case HorizontalAlign::Justify: return std::nullopt;
  }
  return 0.0;
}

namespace {

// The (width, height) percentages of data when it is of the type Data, else none.
template <typename Data>
std::pair<std::optional<double>, std::optional<double>> sharesOf(const LayoutData* data) {
  const auto* typed = dynamic_cast<const Data*>(data);
  if (typed == nullptr) return {};
  return {typed->percentWidth(), typed->percentHeight()};
}

}  // namespace

// Only controls carry layout data, so other display objects never have percentages. The
// dynamic_cast in sharesOf() accepts a null pointer, which covers controls without data too.
std::pair<std::optional<double>, std::optional<double>> LinearLayout::percentsOf(const DisplayObject& item) const {
  const auto* control = dynamic_cast<const Control*>(&item);
  const LayoutData* data = control ? control->layoutData().get() : nullptr;
  if (horizontal_) return sharesOf<HorizontalLayoutData>(data);
  // Swapped so that the first value is the primary axis, which is the height here.
  auto [width, height] = sharesOf<VerticalLayoutData>(data);
  return {height, width};
}

double LinearLayout::primarySizeOf(const DisplayObject& item) const {
  return horizontal_ ? item.width() : item.height();
}

double LinearLayout::secondarySizeOf(const DisplayObject& item) const {
  return horizontal_ ? item.height() : item.width();
}

void LinearLayout::setPrimarySize(DisplayObject& item, double size) const {
  if (horizontal_)
    item.setWidth(size);
  else
    item.setHeight(size);
}

void LinearLayout::setSecondarySize(DisplayObject& item, double size) const {
  if (horizontal_)
    item.setHeight(size);
  else
    item.setWidth(size);
}

// Places the item's bounds (not its origin) at the position, so pivots and content
// that does not start at the origin still line up.
void LinearLayout::moveTo(DisplayObject& item, double primary, double secondary) const {
  const Rectangle bounds = item.getBounds(item.parent());
  const double x = horizontal_ ? primary : secondary;
  const double y = horizontal_ ? secondary : primary;
  // Shifts the item by the distance between its bounds and the target: with x 50, bounds starting
  // at 30 and a target of 10, x becomes 30 and the bounds start at 10. The bounds are taken in the
  // parent's space because x and y are too.
  item.setPosition(item.x() + x - bounds.x, item.y() + y - bounds.y);
}

}  // namespace lumo
