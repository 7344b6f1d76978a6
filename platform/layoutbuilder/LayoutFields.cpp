/*
 * Passes an element to the setter registered under its name; an unregistered name throws instead
 * of being skipped.
 */
#include "platform/layoutbuilder/LayoutFields.hpp"

namespace lumo {

void LayoutFields::bind(const std::string& name, const std::shared_ptr<DisplayObject>& element) const {
  auto found = setters_.find(name);
  if (found == setters_.end()) throw LayoutError("Property name not defined: " + name);
  found->second(element);
}

}  // namespace lumo
