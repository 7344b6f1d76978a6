#pragma once
// Sizes an item of a VerticalLayout as a share of the room: percentHeight of the
// height left after the fixed items and gaps, percentWidth of the inner width.
#include "platform/controls/LayoutData.hpp"

#include <optional>

namespace lumo {

class VerticalLayoutData : public LayoutData {
 public:
  VerticalLayoutData() = default;
  VerticalLayoutData(std::optional<double> percentWidth, std::optional<double> percentHeight)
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
