/*
 * Collects property changes as flags and works them off in a single pass. Setters call
 * invalidate(), which also requests a redraw; validate() then runs initialize() once, the theme if
 * styles changed, and draw(), in that order. draw() hands its measurement to setMeasuredSize(),
 * and a size that changes there marks the nearest Control ancestor for layout and sends
 * Event::RESIZE.
 */
#include "platform/controls/Control.hpp"

#include "platform/controls/Theme.hpp"

#include <algorithm>
#include <sstream>
#include <typeindex>

namespace lumo {

Control::Control() = default;
Control::~Control() = default;

std::string Control::styleName() const {
  std::string joined;
  for (const std::string& name : styleNameList_) {
    if (!joined.empty()) joined += ' ';
    joined += name;
  }
  return joined;
}

void Control::setStyleName(const std::string& names) {
  std::vector<std::string> list;
  std::istringstream words(names);
  for (std::string word; words >> word;) list.push_back(word);
  if (list == styleNameList_) return;
  styleNameList_ = std::move(list);
  invalidate(STYLES);
}

void Control::addStyleName(const std::string& name) {
  if (name.empty() || hasStyleName(name)) return;
  styleNameList_.push_back(name);
  invalidate(STYLES);
}

void Control::removeStyleName(const std::string& name) {
  // std::erase drops repeated names too, which setStyleName() lets into the list.
  if (std::erase(styleNameList_, name) > 0) invalidate(STYLES);
}

bool Control::hasStyleName(const std::string& name) const {
  return std::find(styleNameList_.begin(), styleNameList_.end(), name) != styleNameList_.end();
}

void Control::setWidth(double value) {
  // An empty optional equals no number, so a first setWidth(0) still counts as a change.
  if (explicitWidth_ == value) return;
  explicitWidth_ = value;
  invalidate(SIZE);
}

void Control::setHeight(double value) {
  if (explicitHeight_ == value) return;
  explicitHeight_ = value;
  invalidate(SIZE);
}

void Control::setSize(double width, double height) {
  setWidth(width);
  setHeight(height);
}

void Control::clearExplicitWidth() {
  if (!explicitWidth_) return;
  explicitWidth_.reset();
  invalidate(SIZE);
}

void Control::clearExplicitHeight() {
  if (!explicitHeight_) return;
  explicitHeight_.reset();
  invalidate(SIZE);
}

void Control::setMinWidth(double value) {
  minWidth_ = value;
  invalidate(SIZE);
}

void Control::setMinHeight(double value) {
  minHeight_ = value;
  invalidate(SIZE);
}

void Control::setMaxWidth(double value) {
  maxWidth_ = value;
  invalidate(SIZE);
}

void Control::setMaxHeight(double value) {
  maxHeight_ = value;
  invalidate(SIZE);
}

double Control::actualWidth() {
  validate();
  return actualWidth_;
}

double Control::actualHeight() {
  validate();
  return actualHeight_;
}

void Control::setIncludeInLayout(bool value) {
  if (includeInLayout_ == value) return;
  includeInLayout_ = value;
  invalidateParentControl();
}

void Control::setLayoutData(std::shared_ptr<LayoutData> data) {
  layoutData_ = std::move(data);
  invalidateParentControl();
}

void Control::invalidate(std::uint32_t flags) {
  flags_ |= flags;
  setRequiresRedraw();
}

bool Control::isInvalid(std::uint32_t flags) const { return (flags_ & flags) != 0; }

void Control::validate() {
  // Asking for a size during styling or drawing leads back here; the guard ends that recursion,
  // and the caller gets the size stored so far.
  if (validating_ || isDisposed()) return;
  if (flags_ == 0 && !hasUnnoticedChanges()) return;
  validating_ = true;
  if (!initialized_) {
    initialized_ = true;
    initialize();
  }
  if (isInvalid(STYLES)) applyTheme();
  // The flags are taken after the theme, whose setters may raise more of them, and cleared before
  // draw(), so a flag raised while drawing waits for the next validate().
  drawingFlags_ = flags_;
  flags_ = 0;
  draw();
  drawingFlags_ = 0;
  validating_ = false;
}

void Control::applyTheme() {
  // typeid(*this) names the most derived class, so the theme is told the concrete kind of control.
  if (Theme* theme = Theme::current()) theme->apply(*this, std::type_index(typeid(*this)), styleNameList_);
}

Rectangle Control::localBounds() const {
  const_cast<Control*>(this)->validate();
  return {0, 0, actualWidth_, actualHeight_};
}

DisplayObject* Control::hitTest(Point local) {
  validate();
  return Sprite::hitTest(local);
}

void Control::render(Painter& painter) {
  validate();
  Sprite::render(painter);
}

double Control::resolveWidth(double measured) const {
  if (explicitWidth_) return *explicitWidth_;
  // std::clamp needs low <= high, so the upper bound is raised to the minimum: measured 30 with
  // minimum 50 and maximum 20 gives 50. An explicit width bypasses both limits.
  return std::clamp(measured, minWidth_, std::max(minWidth_, maxWidth_));
}

double Control::resolveHeight(double measured) const {
  if (explicitHeight_) return *explicitHeight_;
  return std::clamp(measured, minHeight_, std::max(minHeight_, maxHeight_));
}

void Control::setMeasuredSize(double width, double height) {
  const double newWidth = resolveWidth(width);
  const double newHeight = resolveHeight(height);
  if (newWidth == actualWidth_ && newHeight == actualHeight_) return;
  // Both sides are stored before anyone is told, so a RESIZE listener reads the new size.
  actualWidth_ = newWidth;
  actualHeight_ = newHeight;
  invalidateParentControl();
  dispatchEventWith(Event::RESIZE);
}

void Control::invalidateParentControl() {
  // Plain sprites in between are skipped. The control found passes the change further up only if
  // its own size changes in turn.
  for (Sprite* ancestor = parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
    if (auto* control = dynamic_cast<Control*>(ancestor)) {
      control->invalidate(LAYOUT);
      return;
    }
  }
}

}  // namespace lumo
