#pragma once
// The plain container: an ordered list of children drawn back to front and hit-tested
// front to back, with an optional clipping rectangle in its own coordinates.
// Adding and removing children sends "added"/"removed" to the child and
// "addedToStage"/"removedFromStage" to the child and its descendants (none bubble).
#include "platform/display/DisplayObject.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class Sprite : public DisplayObject {
 public:
  Sprite();
  ~Sprite() override;

  // Adds (or moves) a child to the top; it is first removed from any old parent.
  // std::invalid_argument when the child is this container or one of its ancestors.
  template <typename T>
  std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
    addChildAtIndex(child, numChildren());
    return child;
  }
  template <typename T>
  std::shared_ptr<T> addChildAt(std::shared_ptr<T> child, int index) {
    addChildAtIndex(child, index);
    return child;
  }
  // Gives the removed child (nullptr when it is not a child of this container).
  std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child, bool dispose = false);
  std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
  // Removes children begin..end inclusive (end < 0: to the last one).
  void removeChildren(int beginIndex, int endIndex, bool dispose = false);
  void removeChildren(bool dispose = false) { removeChildren(0, -1, dispose); }

  int numChildren() const { return static_cast<int>(children_.size()); }
  // nullptr when the index is out of range.
  std::shared_ptr<DisplayObject> getChildAt(int index) const;
  std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
  // -1 when it is not a child.
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(const DisplayObject* child, int index);
  void swapChildren(const DisplayObject* first, const DisplayObject* second);
  // This object or one of its descendants.
  bool contains(const DisplayObject* object) const;
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  // Children are drawn and hit only inside this rectangle (local coordinates).
  const std::optional<Rectangle>& clipRect() const { return clipRect_; }
  void setClipRect(std::optional<Rectangle> rect);

  Rectangle localBounds() const override;
  DisplayObject* hitTest(Point local) override;
  void dispose() override;
  void render(Painter& painter) override;
  void broadcastEvent(Event& event) override;

 private:
  void addChildAtIndex(const std::shared_ptr<DisplayObject>& child, int index);

  std::vector<std::shared_ptr<DisplayObject>> children_;
  std::optional<Rectangle> clipRect_;
};

}  // namespace lumo
