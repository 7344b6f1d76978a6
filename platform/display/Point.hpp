#pragma once

namespace lumo {

// A position or a vector in some object's coordinate space.
struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
};

}  // namespace lumo
