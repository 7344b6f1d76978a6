#pragma once
// The categories screen's strip of the products opened last, under the promotion strip:
// a title and a row of four-per-row thumbnails as wide as the category blocks, the latest first, scrolling sideways; a
// tap on one opens its product page. Products the catalogue no longer offers are left
// out, and with none to show the strip is hidden and takes no room in the layout. It
// follows every change of the list while it lives.
#include "platform/controls/LayoutGroup.hpp"
#include "platform/layoutbuilder/LayoutOwner.hpp"
#include "platform/runtime/Signal.hpp"

#include <memory>
#include <string>
#include <vector>

namespace lumo {
class Label;
class ScrollContainer;
}  // namespace lumo

class ProductThumbnailRenderer;

class RecentlyViewedStrip : public lumo::LayoutGroup, public lumo::LayoutOwner {
 public:
  RecentlyViewedStrip();
  ~RecentlyViewedStrip() override;

  // Rebuilds the thumbnails from the stored list.
  void redraw();
  // The ids of the thumbnails on show, in order.
  std::vector<std::string> shownIds() const;

  void declareLayoutFields(lumo::LayoutFields& fields) override;

  std::shared_ptr<lumo::LayoutGroup> _recentTitleRow;
  std::shared_ptr<lumo::Label> _recentTitle;
  std::shared_ptr<lumo::ScrollContainer> _recentScroll;

 private:
  void dropThumbnails();

  std::vector<std::shared_ptr<ProductThumbnailRenderer>> thumbnails_;
  lumo::Signal<>::Token token_ = 0;
};
