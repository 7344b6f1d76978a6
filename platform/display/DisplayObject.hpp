#pragma once
// The base of everything in the display tree: position, pivot, scale, rotation,
// opacity, colour tint, visibility and touchability, bounds in any object's space,
// hit-testing and disposal. Objects are owned through std::shared_ptr; a child knows
// its parent by a plain pointer that the parent clears when it lets the child go.
#include "platform/display/EventDispatcher.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace lumo {

class Sprite;
class Stage;
class FragmentFilter;
class Painter;

class DisplayObject : public EventDispatcher {
 public:
  DisplayObject();
  ~DisplayObject() override;

  double x() const { return x_; }
  void setX(double value);
  double y() const { return y_; }
  void setY(double value);
  void setPosition(double x, double y);
  double pivotX() const { return pivotX_; }
  void setPivotX(double value);
  double pivotY() const { return pivotY_; }
  void setPivotY(double value);
  double scaleX() const { return scaleX_; }
  void setScaleX(double value);
  double scaleY() const { return scaleY_; }
  void setScaleY(double value);
  // Both scales at once.
  void setScale(double value);
  // Radians, clockwise (y points down).
  double rotation() const { return rotation_; }
  void setRotation(double radians);
  double alpha() const { return alpha_; }
  void setAlpha(double value);  // clamped to 0..1
  // Multiplied into the colours of this object and its children; 0xFFFFFF is none.
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t rgb);
  bool visible() const { return visible_; }
  void setVisible(bool value);
  bool touchable() const { return touchable_; }
  void setTouchable(bool value);
  const std::string& name() const { return name_; }
  void setName(std::string value) { name_ = std::move(value); }

  // Size of the bounds in the parent's space; setting it changes the scale
  // (a TextField resizes its box instead).
  double width() const;
  virtual void setWidth(double value);
  double height() const;
  virtual void setHeight(double value);

  // One filter or none (nullptr).
  const std::shared_ptr<FragmentFilter>& filter() const { return filter_; }
  void setFilter(std::shared_ptr<FragmentFilter> filter);

  Sprite* parent() const { return parent_; }
  // The topmost ancestor (this object when it has no parent).
  DisplayObject* base() const;
  // The stage this object is on, or nullptr when it is off the tree.
  Stage* stage() const;

  // From this object's space to its parent's.
  Matrix transformationMatrix() const;
  // From this object's space to targetSpace (nullptr: the topmost ancestor's space).
  Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
  // Bounds of the object's content in targetSpace (nullptr: the topmost ancestor's space).
  Rectangle getBounds(const DisplayObject* targetSpace) const;
  // Bounds in this object's own space.
  virtual Rectangle localBounds() const;
  Point localToGlobal(Point local) const;
  Point globalToLocal(Point global) const;

  // The object hit at a point in this object's space, or nullptr. Invisible and
  // untouchable objects are never hit.
  virtual DisplayObject* hitTest(Point local);
  // Whether the point (local space) lies on this object's own content.
  virtual bool hitsContent(Point local) const;

  void removeFromParent(bool dispose = false);
  // Releases owned textures, filters and listeners (children too, for containers).
  // Safe to call more than once.
  virtual void dispose();
  bool isDisposed() const { return disposed_; }

  // Draws this object's own content in its local space (the painter holds the
  // accumulated transformation, opacity and tint).
  virtual void render(Painter& painter);

  // Dispatches an event to this object and every descendant (it does not bubble).
  virtual void broadcastEvent(Event& event);

  // Tells the stage (if any) that the next frame must be drawn.
  void setRequiresRedraw() const;
  // Grows with every change of this object or of anything inside it (a filter reuses
  // its last picture while its object's revision stays the same).
  std::uint64_t revision() const { return revision_; }

 protected:
  EventDispatcher* bubbleParent() const override;

 private:
  friend class Sprite;
  friend class Stage;
  void setParent(Sprite* parent) { parent_ = parent; }

  double x_ = 0, y_ = 0;
  double pivotX_ = 0, pivotY_ = 0;
  double scaleX_ = 1, scaleY_ = 1;
  double rotation_ = 0;
  double alpha_ = 1;
  std::uint32_t color_ = 0xFFFFFF;
  bool visible_ = true;
  bool touchable_ = true;
  bool disposed_ = false;
  std::string name_;
  std::shared_ptr<FragmentFilter> filter_;
  Sprite* parent_ = nullptr;
  Stage* hostStage_ = nullptr;  // set on the stage's native overlay layer only
  mutable std::uint64_t revision_ = 0;
};

}  // namespace lumo
