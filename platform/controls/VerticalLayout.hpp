#pragma once
// Items top to bottom with a gap, inside padding; verticalAlign places the column,
// horizontalAlign each item. requestedRowCount > 0 wraps to a new column after that
// many items. Items size by VerticalLayoutData.
#include "platform/controls/LinearLayout.hpp"

namespace lumo {

class VerticalLayout : public LinearLayout {
 public:
  VerticalLayout() : LinearLayout(false) {}

  int requestedRowCount() const { return itemsPerLine(); }
  void setRequestedRowCount(int count) { setItemsPerLine(count); }
};

}  // namespace lumo
