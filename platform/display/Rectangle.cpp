/*
 * Works out unions, bounding boxes and intersections on edges, then turns the result back into
 * position and size.
 */
#include "platform/display/Rectangle.hpp"

#include <algorithm>

namespace lumo {

Rectangle Rectangle::united(const Rectangle& other) const {
  // Otherwise an empty rectangle at 0,0 would stretch the union to the origin.
  if (other.isEmpty()) return *this;
  if (isEmpty()) return other;
  double l = std::min(x, other.x), t = std::min(y, other.y);
  double r = std::max(right(), other.right()), b = std::max(bottom(), other.bottom());
  return {l, t, r - l, b - t};
}

Rectangle Rectangle::around(std::span<const Point> points) {
  double left = points.front().x, right = left, top = points.front().y, bottom = top;
  for (const Point& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return {left, top, right - left, bottom - top};
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
  double l = std::max(x, other.x), t = std::max(y, other.y);
  double r = std::min(right(), other.right()), b = std::min(bottom(), other.bottom());
  // Rectangles that merely touch give an empty result: 0 to 10 and 10 to 20 make l and r both 10.
  if (r <= l || b <= t) return {l, t, 0, 0};
  return {l, t, r - l, b - t};
}

}  // namespace lumo
