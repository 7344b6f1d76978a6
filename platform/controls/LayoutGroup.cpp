/*
 * Each draw arranges the children, reports the content size, stretches the background skin to the
 * resolved size and then takes a snapshot of every arranged item. hasUnnoticedChanges() compares
 * the children with that snapshot, which is how changes made directly on a child lead to a new
 * arrangement.
 */
#include "platform/controls/LayoutGroup.hpp"

#include <algorithm>

namespace lumo {

LayoutGroup::LayoutGroup() = default;
LayoutGroup::~LayoutGroup() = default;

void LayoutGroup::setLayout(std::shared_ptr<Layout> layout) {
  layout_ = std::move(layout);
  invalidate(LAYOUT);
}

void LayoutGroup::setBackgroundSkin(std::shared_ptr<DisplayObject> skin) {
  if (skin == backgroundSkin_) return;
  // The old skin is removed only while it is still this group's child; the new one is added by the
  // next arrangeItems().
  if (backgroundSkin_ && backgroundSkin_->parent() == this) removeChild(backgroundSkin_.get());
  backgroundSkin_ = std::move(skin);
  invalidate(SKIN | LAYOUT);
}

void LayoutGroup::readjustLayout() {
  invalidate(LAYOUT);
  validate();
}

void LayoutGroup::draw() {
  const ContentSize content = arrangeItems({explicitWidth(), explicitHeight()});
  setMeasuredSize(content.width, content.height);
  sizeBackgroundSkin(resolveWidth(content.width), resolveHeight(content.height));
  // Must come last: a snapshot taken before the layout moved the items would make the group's own
  // moves look like changes.
  rememberArrangement();
}

std::vector<DisplayObject*> LayoutGroup::layoutItems() const {
  std::vector<DisplayObject*> items;
  for (const auto& child : children()) {
    if (child == backgroundSkin_) continue;
    if (const auto* control = dynamic_cast<const Control*>(child.get()); control && !control->includeInLayout())
      continue;
    items.push_back(child.get());
  }
  return items;
}

ContentSize LayoutGroup::arrangeItems(const ViewPortBounds& viewPort) {
  ensureBackgroundSkinIsChild();
  const std::vector<DisplayObject*> items = layoutItems();
  if (layout_) return layout_->layout(items, viewPort);
  // Without a layout the content reaches from the origin to the farthest child edge.
  ContentSize content;
  for (DisplayObject* item : items) {
    // Measured from the origin, so an item at x -20 that is 50 wide adds only 30.
    const Rectangle bounds = item->getBounds(this);
    content.width = std::max(content.width, bounds.right());
    content.height = std::max(content.height, bounds.bottom());
  }
  return content;
}

void LayoutGroup::sizeBackgroundSkin(double width, double height) {
  if (!backgroundSkin_) return;
  backgroundSkin_->setPosition(0, 0);
  backgroundSkin_->setWidth(width);
  backgroundSkin_->setHeight(height);
}

void LayoutGroup::ensureBackgroundSkinIsChild() {
  if (!backgroundSkin_ || backgroundSkin_->isDisposed()) return;
  // Index 0 keeps the skin beneath the other children, also after one was inserted below it.
  if (backgroundSkin_->parent() != this || getChildIndex(backgroundSkin_.get()) != 0) addChildAt(backgroundSkin_, 0);
}

std::vector<LayoutGroup::ItemState> LayoutGroup::itemStates() const {
  std::vector<ItemState> states;
  for (DisplayObject* item : layoutItems()) states.push_back({item, item->getBounds(this), item->visible()});
  return states;
}

void LayoutGroup::rememberArrangement() {
  arranged_ = itemStates();
  arrangedRevision_ = layout_ ? layout_->revision() : 0;
}

bool LayoutGroup::hasUnnoticedChanges() const {
  // Catches a layout property that changed while the items still stand where they were. A replaced
  // layout may have the same revision, but setLayout() invalidates by itself.
  if ((layout_ ? layout_->revision() : 0) != arrangedRevision_) return true;
  const std::vector<ItemState> now = itemStates();
  if (now.size() != arranged_.size()) return true;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i].item != arranged_[i].item || now[i].bounds != arranged_[i].bounds ||
        now[i].visible != arranged_[i].visible)
      return true;
  }
  return false;
}

}  // namespace lumo
