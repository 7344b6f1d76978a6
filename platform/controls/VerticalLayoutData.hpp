#pragma once
// The item data of a VerticalLayout: percentHeight of the height left after the fixed
// items and gaps, percentWidth of the inner width.
#include "platform/controls/LinearLayoutData.hpp"

namespace lumo {

using VerticalLayoutData = LinearLayoutData<LayoutDirection::Vertical>;

}  // namespace lumo
