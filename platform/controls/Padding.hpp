#pragma once
// Inner margins of a control, one per side.
namespace lumo {

struct Padding {
  double top = 0;
  double right = 0;
  double bottom = 0;
  double left = 0;

  static Padding all(double value) { return {value, value, value, value}; }
  bool operator==(const Padding&) const = default;
};

}  // namespace lumo
