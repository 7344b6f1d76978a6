/*
 * Looks an element up by object identity, scanning entries in the order they were added.
 */
#include "platform/layoutbuilder/LayoutElementTable.hpp"

namespace lumo {

const LayoutElementTable::Entry* LayoutElementTable::find(const DisplayObject* element) const {
  for (const Entry& entry : entries_) {
    if (entry.element.get() == element) return &entry;
  }
  return nullptr;
}

}  // namespace lumo
