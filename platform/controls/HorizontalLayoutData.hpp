#pragma once
// Sizes an item of a HorizontalLayout as a share of the room: percentWidth of the
// width left after the fixed items and gaps, percentHeight of the inner height.
#include "platform/controls/LayoutData.hpp"

#include <optional>

namespace lumo {

class HorizontalLayoutData : public LayoutData {
 public:
  HorizontalLayoutData() = default;
  HorizontalLayoutData(std::optional<double> percentWidth, std::optional<double> percentHeight)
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
