#include "platform/host/VisibleText.hpp"

#include "platform/display/Matrix.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace lumo::host {

bool VisibleText::contains(const DisplayObject& root, const std::string& text, const Rectangle& screen) {
  return search(root, root, text, screen);
}

// area: what of root's space can still show at this depth (the screen cut by the
// clipping rectangles of the containers passed).
bool VisibleText::search(const DisplayObject& object, const DisplayObject& root, const std::string& text,
                         const Rectangle& area) {
  if (!object.visible() || object.alpha() <= 0) return false;
  if (const auto* field = dynamic_cast<const TextField*>(&object))
    if (field->text().find(text) != std::string::npos && field->getBounds(&root).intersects(area)) return true;
  const auto* container = dynamic_cast<const Sprite*>(&object);
  if (container == nullptr) return false;
  Rectangle inner = area;
  if (const auto& clip = container->clipRect())
    inner = area.intersection(container->getTransformationMatrix(&root).transformBounds(*clip));
  if (inner.isEmpty()) return false;
  for (const auto& child : container->children())
    if (search(*child, root, text, inner)) return true;
  return false;
}

}  // namespace lumo::host
