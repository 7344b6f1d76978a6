#pragma once
// Something the builder made from one description: a display object, a texture, or a
// helper object that only exists to be assigned (a layout, layout data, a text format).
#include "platform/controls/LayoutData.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Texture.hpp"
#include "platform/layoutbuilder/LayoutTextFormat.hpp"

#include <memory>

namespace lumo {

class Layout;

struct LayoutElement {
  std::shared_ptr<DisplayObject> display;
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Layout> layout;
  std::shared_ptr<LayoutData> layoutData;
  std::shared_ptr<LayoutTextFormat> textFormat;

  // The display object as T, or nullptr.
  template <typename T>
  T* displayAs() const {
    return dynamic_cast<T*>(display.get());
  }
};

}  // namespace lumo
