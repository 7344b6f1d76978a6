#pragma once
// Items left to right with a gap, inside padding; horizontalAlign places the row,
// verticalAlign each item. requestedColumnCount > 0 wraps to a new row after that
// many items. Items size by HorizontalLayoutData.
#include "platform/controls/LinearLayout.hpp"

namespace lumo {

class HorizontalLayout : public LinearLayout {
 public:
  HorizontalLayout() : LinearLayout(true) {}

  int requestedColumnCount() const { return itemsPerLine(); }
  void setRequestedColumnCount(int count) { setItemsPerLine(count); }
};

}  // namespace lumo
