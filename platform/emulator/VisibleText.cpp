/*
 * Searches a display tree depth first, stopping at the first match. A hidden or fully transparent
 * object ends the search of its whole branch, so its children need no check of their ancestors.
 */
#include "platform/emulator/VisibleText.hpp"

#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace lumo::emulator {

bool VisibleText::contains(const DisplayObject& root, const std::string& text) {
  if (!root.visible() || root.alpha() <= 0) return false;
  if (const auto* field = dynamic_cast<const TextField*>(&root))
    if (field->text().find(text) != std::string::npos) return true;
  if (const auto* container = dynamic_cast<const Sprite*>(&root))
    for (const auto& child : container->children())
      if (contains(*child, text)) return true;
  return false;
}

}  // namespace lumo::emulator
