#pragma once
#include "platform/display/Point.hpp"

#include <span>

namespace lumo {

// An axis-aligned rectangle: top-left corner and size.
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Inclusive of the left/top edges, exclusive of the right/bottom ones.
  bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
  // The smallest rectangle holding both; an empty operand is ignored.
  Rectangle united(const Rectangle& other) const;
  Rectangle intersection(const Rectangle& other) const;
  bool intersects(const Rectangle& other) const { return !intersection(other).isEmpty(); }
  // The smallest rectangle holding the points (at least one).
  static Rectangle around(std::span<const Point> points);

  bool operator==(const Rectangle&) const = default;
};

}  // namespace lumo
