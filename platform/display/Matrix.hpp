#pragma once
#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

namespace lumo {

// A 2D affine transformation: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix identity() { return {}; }
  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotation(double radians);

  // The transformation that applies `first` and then this one.
  Matrix operator*(const Matrix& first) const;
  Matrix inverted() const;
  double determinant() const { return a * d - b * c; }
  Point transform(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The axis-aligned bounds of a transformed rectangle.
  Rectangle transformBounds(const Rectangle& r) const;

  bool operator==(const Matrix&) const = default;
};

}  // namespace lumo
