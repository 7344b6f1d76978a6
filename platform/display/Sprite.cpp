/*
 * Keeps an ordered child list in step with each child's parent pointer, and walks it for bounds,
 * hit tests, drawing and events. Adding goes through addChildAtIndex, and removeChild and
 * removeChildren end in removeChildAt, so the order of events and parent updates is set in those
 * two. Listeners run in the middle of both and may change the tree, so positions are worked out
 * again after them. dispose, render and broadcastEvent walk a copy of the list, which keeps the
 * children alive until the walk ends.
 */
#include "platform/display/Sprite.hpp"

#include "platform/display/Painter.hpp"
#include "platform/display/Stage.hpp"

#include <algorithm>
#include <stdexcept>

namespace lumo {

Sprite::Sprite() = default;

Sprite::~Sprite() {
  // Children can outlive the container through other owners, so their parent pointers are cleared
  // before they dangle.
  for (const auto& child : children_) child->setParent(nullptr);
}

void Sprite::addChildAtIndex(const std::shared_ptr<DisplayObject>& child, int index) {
  if (!child) return;
  // Without this check the parent links could form a ring, and walks up the tree such as contains
  // would not end.
  if (auto* container = dynamic_cast<Sprite*>(child.get()); container && container->contains(this))
    throw std::invalid_argument("a container cannot be added to itself or to one of its descendants");
  // A child already here is only moved, without events. With three children addChild passes 3,
  // which becomes 2, the last slot.
  if (child->parent() == this) {
    setChildIndex(child.get(), std::min(index, numChildren() - 1));
    return;
  }
  std::shared_ptr<DisplayObject> keep = child;
  keep->removeFromParent();
  // "removed" listeners of the old parent may have changed this container: clamp now.
  children_.insert(children_.begin() + std::clamp(index, 0, numChildren()), keep);
  keep->setParent(this);
  setRequiresRedraw();

  Event added(Event::ADDED, false);
  keep->dispatchEvent(added);
  // An "added" listener may have taken the child away again; then it must not hear that it reached
  // this stage.
  if (stage() && keep->parent() == this) {
    Event addedToStage(Event::ADDED_TO_STAGE, false);
    keep->broadcastEvent(addedToStage);
  }
}

std::shared_ptr<DisplayObject> Sprite::removeChild(const DisplayObject* child, bool dispose) {
  return removeChildAt(getChildIndex(child), dispose);
}

std::shared_ptr<DisplayObject> Sprite::removeChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) return nullptr;
  std::shared_ptr<DisplayObject> child = children_[static_cast<std::size_t>(index)];
  // Both events go out while the child is still in the list, so listeners can still reach its
  // parent and stage.
  Event removed(Event::REMOVED, false);
  child->dispatchEvent(removed);
  if (stage()) {
    Event removedFromStage(Event::REMOVED_FROM_STAGE, false);
    child->broadcastEvent(removedFromStage);
  }
  // Listeners may have moved things around: look the child up again.
  auto at = std::find(children_.begin(), children_.end(), child);
  // When a listener already took the child out, its parent pointer is left alone, as it may name a
  // new container.
  if (at != children_.end()) {
    setRequiresRedraw();
    children_.erase(at);
    child->setParent(nullptr);
  }
  if (dispose) child->dispose();
  return child;
}

void Sprite::removeChildren(int beginIndex, int endIndex, bool dispose) {
  if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
  // Later children slide down, so the same index is removed each time: 1 to 2 of A B C D takes B,
  // then C.
  for (int i = beginIndex; i <= endIndex && beginIndex < numChildren(); ++i)
    removeChildAt(beginIndex, dispose);
}

std::shared_ptr<DisplayObject> Sprite::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> Sprite::getChildByName(const std::string& name) const {
  for (const auto& child : children_)
    if (child->name() == name) return child;
  return nullptr;
}

int Sprite::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[static_cast<std::size_t>(i)].get() == child) return i;
  return -1;
}

void Sprite::setChildIndex(const DisplayObject* child, int index) {
  int old = getChildIndex(child);
  if (old < 0) return;
  // The index is the child's final position: moving A to 2 in A B C D gives B C A D.
  index = std::clamp(index, 0, numChildren() - 1);
  if (old == index) return;
  auto moving = children_[static_cast<std::size_t>(old)];
  children_.erase(children_.begin() + old);
  children_.insert(children_.begin() + index, moving);
  setRequiresRedraw();
}

void Sprite::swapChildren(const DisplayObject* first, const DisplayObject* second) {
  int i = getChildIndex(first), j = getChildIndex(second);
  if (i < 0 || j < 0) return;
  std::swap(children_[static_cast<std::size_t>(i)], children_[static_cast<std::size_t>(j)]);
  setRequiresRedraw();
}

bool Sprite::contains(const DisplayObject* object) const {
  for (const DisplayObject* at = object; at; at = at->parent())
    if (at == this) return true;
  return false;
}

void Sprite::setClipRect(std::optional<Rectangle> rect) {
  if (clipRect_ == rect) return;
  clipRect_ = rect;
  setRequiresRedraw();
}

Rectangle Sprite::localBounds() const {
  if (children_.empty()) return {};
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  for (const auto& child : children_) {
    // The first child sets the extremes; starting from 0 would stretch a lone child spanning 10 to
    // 30 into 0 to 30.
    Rectangle b = child->getBounds(this);
    minX = first ? b.left() : std::min(minX, b.left());
    minY = first ? b.top() : std::min(minY, b.top());
    maxX = first ? b.right() : std::max(maxX, b.right());
    maxY = first ? b.bottom() : std::max(maxY, b.bottom());
    first = false;
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

DisplayObject* Sprite::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  if (clipRect_ && !clipRect_->contains(local)) return nullptr;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    DisplayObject& child = **it;
    // Brings the point into the child's own coordinates: for a child shifted right by 10, x 15
    // becomes 5.
    Point inChild = child.transformationMatrix().inverted().transform(local);
    if (DisplayObject* hit = child.hitTest(inChild)) return hit;
  }
  return nullptr;
}

void Sprite::dispose() {
  for (const auto& child : std::vector(children_)) child->dispose();
  DisplayObject::dispose();
}

void Sprite::render(Painter& painter) {
  if (clipRect_) painter.pushClip(*clipRect_);
  for (const auto& child : std::vector(children_)) painter.drawObject(*child);
  if (clipRect_) painter.popClip();
}

void Sprite::broadcastEvent(Event& event) {
  dispatchEvent(event);
  for (const auto& child : std::vector(children_)) child->broadcastEvent(event);
}

}  // namespace lumo
