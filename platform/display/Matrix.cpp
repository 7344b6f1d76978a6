/*
 * Combines, inverts and applies affine transformations.
 */
#include "platform/display/Matrix.hpp"

#include <cmath>

namespace lumo {

Matrix Matrix::rotation(double radians) {
  double cs = std::cos(radians), sn = std::sin(radians);
  return {cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::operator*(const Matrix& m) const {
  // Scaling by 2 times a translation by (3, 0) gives tx = 2 * 3 + 0 = 6: the move is scaled too.
  return {a * m.a + c * m.b,         b * m.a + d * m.b,         a * m.c + c * m.d,
          b * m.c + d * m.d,         a * m.tx + c * m.ty + tx,  b * m.tx + d * m.ty + ty};
}

Matrix Matrix::inverted() const {
  double det = determinant();
  // A matrix without an inverse sends every point to (-tx, -ty), which avoids dividing by zero.
  if (det == 0) return {0, 0, 0, 0, -tx, -ty};
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rectangle Matrix::transformBounds(const Rectangle& r) const {
  // Under rotation any corner may become the outermost, so all four are needed.
  const Point corners[] = {transform({r.left(), r.top()}), transform({r.right(), r.top()}),
                           transform({r.left(), r.bottom()}), transform({r.right(), r.bottom()})};
  return Rectangle::around(corners);
}

}  // namespace lumo
