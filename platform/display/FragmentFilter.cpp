/*
 * Stores the resolution unchecked; the painter limits it when drawing.
 */
#include "platform/display/FragmentFilter.hpp"

namespace lumo {

FragmentFilter::FragmentFilter(double resolution) : resolution_(resolution) {}

}  // namespace lumo
