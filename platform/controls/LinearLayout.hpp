#pragma once
// The arithmetic shared by HorizontalLayout and VerticalLayout: items follow one
// another along the primary axis with a gap between them, inside padding, optionally
// wrapping after a number of items per line (lines then stack along the other axis).
// Along the primary axis the whole line is aligned when it is shorter than the view
// port; across it each item is aligned (or stretched: Justify) in the room it has.
#include "platform/controls/Layout.hpp"
#include "platform/controls/LayoutAlign.hpp"

#include <optional>
#include <utility>

namespace lumo {

class LinearLayout : public Layout {
 public:
  double gap() const { return gap_; }
  void setGap(double value);
  double paddingTop() const { return paddingTop_; }
  void setPaddingTop(double value);
  double paddingRight() const { return paddingRight_; }
  void setPaddingRight(double value);
  double paddingBottom() const { return paddingBottom_; }
  void setPaddingBottom(double value);
  double paddingLeft() const { return paddingLeft_; }
  void setPaddingLeft(double value);
  // All four sides.
  void setPadding(double value);
  HorizontalAlign horizontalAlign() const { return horizontalAlign_; }
  void setHorizontalAlign(HorizontalAlign value);
  VerticalAlign verticalAlign() const { return verticalAlign_; }
  void setVerticalAlign(VerticalAlign value);

  ContentSize layout(const std::vector<DisplayObject*>& items, const ViewPortBounds& viewPort) override;

 protected:
  explicit LinearLayout(bool horizontal) : horizontal_(horizontal) {}
  // 0: one line holding every item.
  int itemsPerLine() const { return itemsPerLine_; }
  void setItemsPerLine(int count);

 private:
  struct Line;
  struct Room;

  Room roomFor(const ViewPortBounds& viewPort) const;
  std::vector<Line> splitIntoLines(const std::vector<DisplayObject*>& items) const;
  void sizeLine(Line& line, const Room& room) const;
  void placeLine(const Line& line, double secondaryStart, double lineThickness, const Room& room) const;
  // The item's percentages of (primary, secondary) room, from its layout data.
  std::pair<std::optional<double>, std::optional<double>> percentsOf(const DisplayObject& item) const;
  double primaryFraction() const;
  std::optional<double> secondaryFraction() const;
  double primarySizeOf(const DisplayObject& item) const;
  double secondarySizeOf(const DisplayObject& item) const;
  void setPrimarySize(DisplayObject& item, double size) const;
  void setSecondarySize(DisplayObject& item, double size) const;
  void moveTo(DisplayObject& item, double primary, double secondary) const;

  bool horizontal_;
  double gap_ = 0;
  double paddingTop_ = 0, paddingRight_ = 0, paddingBottom_ = 0, paddingLeft_ = 0;
  HorizontalAlign horizontalAlign_ = HorizontalAlign::Left;
  VerticalAlign verticalAlign_ = VerticalAlign::Top;
  int itemsPerLine_ = 0;
};

}  // namespace lumo
