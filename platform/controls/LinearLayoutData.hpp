#pragma once
// Sizes an item of a HorizontalLayout or a VerticalLayout as a share of the room:
// along the layout's direction a percentage of the room left after the fixed items
// and the gaps, across it a percentage of the inner size. The data names the
// direction it is for, and a layout of the other direction ignores it (so the
// horizontal data that documents give the heading groups of a vertical list changes
// nothing there). HorizontalLayoutData and VerticalLayoutData are its two forms.
#include "platform/controls/LayoutData.hpp"

#include <optional>

namespace lumo {

enum class LayoutDirection { Horizontal, Vertical };

template <LayoutDirection direction>
class LinearLayoutData : public LayoutData {
 public:
  LinearLayoutData() = default;
  LinearLayoutData(std::optional<double> percentWidth, std::optional<double> percentHeight)
      : percentWidth_(percentWidth), percentHeight_(percentHeight) {}

  const std::optional<double>& percentWidth() const { return percentWidth_; }
  void setPercentWidth(std::optional<double> value) { percentWidth_ = value; }
  const std::optional<double>& percentHeight() const { return percentHeight_; }
  void setPercentHeight(std::optional<double> value) { percentHeight_ = value; }

 private:
  std::optional<double> percentWidth_;
  std::optional<double> percentHeight_;
};

}  // namespace lumo
