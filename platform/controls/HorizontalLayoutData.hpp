#pragma once
// The item data of a HorizontalLayout: percentWidth of the width left after the fixed
// items and gaps, percentHeight of the inner height.
#include "platform/controls/LinearLayoutData.hpp"

namespace lumo {

using HorizontalLayoutData = LinearLayoutData<LayoutDirection::Horizontal>;

}  // namespace lumo
