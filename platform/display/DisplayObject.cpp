/*
 * Holds an object's place and look in the display tree and converts between the coordinate spaces
 * of that tree. Setters that alter the picture compare first and, on a real change, call
 * setRequiresRedraw, which climbs to the topmost ancestor and marks its stage dirty. Bounds and
 * point conversions chain transformationMatrix along the parent pointers. localBounds is empty
 * here, so an object has no size until a subclass supplies one.
 */
#include "platform/display/DisplayObject.hpp"

#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

#include <algorithm>
#include <cmath>

namespace lumo {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() = default;

namespace {

// Returns whether the value changed, so that setting the same value again causes no redraw.
template <typename T>
bool assign(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void DisplayObject::setX(double value) {
  if (assign(x_, value)) setRequiresRedraw();
}

void DisplayObject::setY(double value) {
  if (assign(y_, value)) setRequiresRedraw();
}

void DisplayObject::setPosition(double x, double y) {
  setX(x);
  setY(y);
}

void DisplayObject::setPivotX(double value) {
  if (assign(pivotX_, value)) setRequiresRedraw();
}

void DisplayObject::setPivotY(double value) {
  if (assign(pivotY_, value)) setRequiresRedraw();
}

void DisplayObject::setScaleX(double value) {
  if (assign(scaleX_, value)) setRequiresRedraw();
}

void DisplayObject::setScaleY(double value) {
  if (assign(scaleY_, value)) setRequiresRedraw();
}

void DisplayObject::setScale(double value) {
  setScaleX(value);
  setScaleY(value);
}

void DisplayObject::setRotation(double radians) {
  if (assign(rotation_, radians)) setRequiresRedraw();
}

void DisplayObject::setAlpha(double value) {
  // Clamped before comparing, so 3 on an object already at alpha 1 changes nothing.
  if (assign(alpha_, std::clamp(value, 0.0, 1.0))) setRequiresRedraw();
}

void DisplayObject::setColor(std::uint32_t rgb) {
  if (assign(color_, rgb & 0xFFFFFFu)) setRequiresRedraw();
}

void DisplayObject::setVisible(bool value) {
  if (assign(visible_, value)) setRequiresRedraw();
}

void DisplayObject::setTouchable(bool value) { touchable_ = value; }

double DisplayObject::width() const { return getBounds(parent_).width; }

double DisplayObject::height() const { return getBounds(parent_).height; }

void DisplayObject::setWidth(double value) {
  // Measured in the object's own space, without the present scale: content 40 wide set to 80 gets
  // scale 2, whatever it had before.
  double unscaled = getBounds(this).width;
  // Empty content keeps its old scale, which also avoids a division by zero.
  if (unscaled > 0) {
    setScaleX(value / unscaled);
  }
}

void DisplayObject::setHeight(double value) {
  double unscaled = getBounds(this).height;
  if (unscaled > 0) {
    setScaleY(value / unscaled);
  }
}

void DisplayObject::setFilter(std::shared_ptr<FragmentFilter> filter) {
  if (filter_ == filter) return;
  filter_ = std::move(filter);
  setRequiresRedraw();
}

DisplayObject* DisplayObject::base() const {
  const DisplayObject* at = this;
  while (at->parent_) at = at->parent_;
  return const_cast<DisplayObject*>(at);
}

Stage* DisplayObject::stage() const {
  DisplayObject* top = base();
  // A layer hosted by a stage has no parent leading there, so its hostStage_ link is tried first.
  if (top->hostStage_) return top->hostStage_;
  return dynamic_cast<Stage*>(top);
}

// The rightmost factor acts first, so the pivot lands on the position: pivot 10, scale 2 and x 100
// take local x 10 to (10 - 10) * 2 + 100 = 100.
Matrix DisplayObject::transformationMatrix() const {
  // translate(-pivot), scale, rotate, translate(position)
  Matrix m = Matrix::scaling(scaleX_, scaleY_) * Matrix::translation(-pivotX_, -pivotY_);
  if (rotation_ != 0) m = Matrix::rotation(rotation_) * m;
  return Matrix::translation(x_, y_) * m;
}

namespace {

// From `object`'s space to the space of its topmost ancestor.
Matrix toBase(const DisplayObject* object) {
  Matrix m;
  // Stops before the topmost ancestor, whose own matrix would lead out of its space; an object
  // without a parent gets the identity.
  for (const DisplayObject* at = object; at->parent(); at = at->parent())
    m = at->transformationMatrix() * m;
  return m;
}

}  // namespace

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
  if (targetSpace == this) return {};
  if (targetSpace == parent_ && parent_) return transformationMatrix();
  Matrix up = toBase(this);
  if (!targetSpace) return up;
  // Goes up to the common topmost ancestor and back down into the target, so both objects must be
  // in the same tree.
  return toBase(targetSpace).inverted() * up;
}

Rectangle DisplayObject::localBounds() const { return {}; }

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  Rectangle local = localBounds();
  if (targetSpace == this) return local;
  return getTransformationMatrix(targetSpace).transformBounds(local);
}

Point DisplayObject::localToGlobal(Point local) const {
  return getTransformationMatrix(nullptr).transform(local);
}

Point DisplayObject::globalToLocal(Point global) const {
  return getTransformationMatrix(nullptr).inverted().transform(global);
}

bool DisplayObject::hitsContent(Point local) const { return localBounds().contains(local); }

DisplayObject* DisplayObject::hitTest(Point local) {
  if (!visible_ || !touchable_) return nullptr;
  return hitsContent(local) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
  if (parent_) {
    parent_->removeChild(this, dispose);
  } else if (dispose) {
    this->dispose();
  }
}

void DisplayObject::dispose() {
  disposed_ = true;
  filter_.reset();
  removeEventListeners();
}

void DisplayObject::render(Painter&) {}

void DisplayObject::setRequiresRedraw() const {
  const DisplayObject* top = this;
  // The revision of each ancestor grows too, because a filter on one of them has a picture that
  // includes this object.
  ++top->revision_;
  while (top->parent_) {
    top = top->parent_;
    ++top->revision_;
  }
  Stage* onStage = top->hostStage_ ? top->hostStage_ : dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
  if (onStage) onStage->markDirty();
}

EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

// There are no children at this level, so broadcasting is a plain dispatch.
void DisplayObject::broadcastEvent(Event& event) { dispatchEvent(event); }

}  // namespace lumo
