/*
 * Reads an item's percent sizes from its layout data. Items that are not controls, or carry
 * another kind of data, give two empty values.
 */
#include "platform/controls/VerticalLayout.hpp"

#include "platform/controls/Control.hpp"
#include "platform/controls/VerticalLayoutData.hpp"

namespace lumo {

std::pair<std::optional<double>, std::optional<double>> VerticalLayout::percentsOf(const DisplayObject& item) const {
  const auto* control = dynamic_cast<const Control*>(&item);
  if (control == nullptr) return {};
  const auto* data = dynamic_cast<const VerticalLayoutData*>(control->layoutData().get());
  if (data == nullptr) return {};
  // Height comes first because it runs along the column.
  return {data->percentHeight(), data->percentWidth()};
}

}  // namespace lumo
