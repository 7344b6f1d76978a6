/*
 * Finds an item's percent sizes; plain display objects and controls without HorizontalLayoutData
 * give two empty optionals.
 */
#include "platform/controls/HorizontalLayout.hpp"

#include "platform/controls/Control.hpp"
#include "platform/controls/HorizontalLayoutData.hpp"

namespace lumo {

std::pair<std::optional<double>, std::optional<double>> HorizontalLayout::percentsOf(const DisplayObject& item) const {
  const auto* control = dynamic_cast<const Control*>(&item);
  if (control == nullptr) return {};
  // A null layoutData stays null through the cast and returns below.
  const auto* data = dynamic_cast<const HorizontalLayoutData*>(control->layoutData().get());
  if (data == nullptr) return {};
  return {data->percentWidth(), data->percentHeight()};
}

}  // namespace lumo
