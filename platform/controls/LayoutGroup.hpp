#pragma once
// A container whose children are arranged by its layout (or, without one, stay where
// they are placed). Its size is the explicit one or the arranged content's; the
// background skin, when set, is stretched under the content at that size. The group
// notices added, removed and resized children by itself the next time it validates.
#include "platform/controls/Control.hpp"
#include "platform/controls/Layout.hpp"

#include <memory>
#include <vector>

namespace lumo {

class LayoutGroup : public Control {
 public:
  LayoutGroup();
  ~LayoutGroup() override;

  const std::shared_ptr<Layout>& layout() const { return layout_; }
  void setLayout(std::shared_ptr<Layout> layout);
  const std::shared_ptr<DisplayObject>& backgroundSkin() const { return backgroundSkin_; }
  void setBackgroundSkin(std::shared_ptr<DisplayObject> skin);

  // Arranges the children again now.
  void readjustLayout();

 protected:
  void draw() override;
  bool hasUnnoticedChanges() const override;
  // The children the layout arranges: all but the background skin and the controls
  // that are left out of layouts.
  std::vector<DisplayObject*> layoutItems() const;
  // Arranges the items inside a view port and gives the content's natural size.
  ContentSize arrangeItems(const ViewPortBounds& viewPort);
  // Stretches the background skin (if any) to the size.
  void sizeBackgroundSkin(double width, double height);

 private:
  struct ItemState {
    const DisplayObject* item;
    Rectangle bounds;
    bool visible;
  };

  std::vector<ItemState> itemStates() const;
  void ensureBackgroundSkinIsChild();
  void rememberArrangement();

  std::shared_ptr<Layout> layout_;
  std::shared_ptr<DisplayObject> backgroundSkin_;
  std::vector<ItemState> arranged_;
  std::uint64_t arrangedRevision_ = 0;
};

}  // namespace lumo
