#include "platform/host/VisibleText.hpp"

#include "platform/display/Image.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

#include <algorithm>

namespace lumo::host {

namespace {

// At this opacity or more a layer covers what lies below it.
constexpr double kCoveringAlpha = 0.5;

Point centreOf(const Rectangle& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

Rectangle scaled(const Rectangle& r, double factor) {
  return {r.x * factor, r.y * factor, r.width * factor, r.height * factor};
}

bool coversBelow(const DisplayObject& object, double alpha) {
  if (alpha < kCoveringAlpha) return false;
  if (dynamic_cast<const Quad*>(&object) != nullptr) return true;
  const auto* image = dynamic_cast<const Image*>(&object);
  return image != nullptr && image->texture() && image->texture()->isOpaque();
}

// One walk over the layers in drawing order: the matching texts and the covering
// areas, each numbered by when it is drawn, all in stage units.
class Scan {
 public:
  explicit Scan(const std::string& text) : text_(text) {}

  void walk(const VisibleText::Layer& layer) {
    layer_ = &layer;
    visit(*layer.root, layer.screen, 1);
  }

  // The texts that no area drawn after them covers at their centre.
  std::vector<ShownText> uncovered() const {
    std::vector<ShownText> shown;
    for (const Found& found : found_) {
      const bool covered = std::any_of(covers_.begin(), covers_.end(), [&found](const Cover& cover) {
        return cover.order > found.order && cover.area.contains(found.text.centre);
      });
      if (!covered) shown.push_back(found.text);
    }
    return shown;
  }

 private:
  struct Found {
    std::size_t order;
    ShownText text;
  };
  struct Cover {
    std::size_t order;
    Rectangle area;
  };

  // area: what of the layer's space can still show at this depth (the screen cut by
  // the clipping rectangles of the containers passed); alpha: the opacity so far.
  void visit(const DisplayObject& object, const Rectangle& area, double alpha) {
    if (!object.visible() || object.alpha() <= 0) return;
    alpha *= object.alpha();
    ++order_;
    if (const auto* field = dynamic_cast<const TextField*>(&object)) {
      noteText(*field, area);
      return;
    }
    if (coversBelow(object, alpha)) {
      covers_.push_back({order_, inStage(object.getBounds(layer_->root).intersection(area))});
      return;
    }
    const auto* container = dynamic_cast<const Sprite*>(&object);
    if (container == nullptr) return;
    Rectangle inner = area;
    if (const auto& clip = container->clipRect())
      inner = area.intersection(container->getTransformationMatrix(layer_->root).transformBounds(*clip));
    if (inner.isEmpty()) return;
    for (const auto& child : container->children()) visit(*child, inner, alpha);
  }

  // A field counts where its box shows; it is tapped at the centre of its glyphs'
  // showing part (of the box's, when the glyphs lie outside).
  void noteText(const TextField& field, const Rectangle& area) {
    if (field.text().find(text_) == std::string::npos) return;
    const Rectangle box = field.getBounds(layer_->root).intersection(area);
    if (box.isEmpty()) return;
    const Rectangle glyphs =
        field.getTransformationMatrix(layer_->root).transformBounds(field.textBounds()).intersection(area);
    found_.push_back({order_, {field.text(), centreOf(inStage(glyphs.isEmpty() ? box : glyphs))}});
  }

  Rectangle inStage(const Rectangle& r) const { return scaled(r, layer_->stageUnitsPerUnit); }

  const std::string& text_;
  const VisibleText::Layer* layer_ = nullptr;
  std::size_t order_ = 0;
  std::vector<Found> found_;
  std::vector<Cover> covers_;
};

}  // namespace

std::vector<ShownText> VisibleText::find(const std::vector<Layer>& layers, const std::string& text) {
  Scan scan(text);
  for (const Layer& layer : layers) scan.walk(layer);
  return scan.uncovered();
}

bool VisibleText::contains(const DisplayObject& root, const std::string& text, const Rectangle& screen) {
  return !find({{&root, screen, 1}}, text).empty();
}

}  // namespace lumo::host
