#pragma once
// A blurred, coloured copy of the object's shape drawn below it at a distance and angle.
#include "platform/display/FragmentFilter.hpp"

#include <cstdint>

namespace lumo {

class DropShadowFilter : public FragmentFilter {
 public:
  // distance in points, angle in radians (0.785: down and to the right), colour 0xRRGGBB,
  // alpha 0..1, blur strength as in BlurFilter.
  explicit DropShadowFilter(double distance = 4, double angle = 0.785, std::uint32_t rgb = 0x000000,
                            double alpha = 0.5, double blur = 1, double resolution = 0.5);

  double distance() const { return distance_; }
  void setDistance(double value) {
    distance_ = value;
    parametersChanged();
  }
  double angle() const { return angle_; }
  void setAngle(double value) {
    angle_ = value;
    parametersChanged();
  }
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t rgb) {
    color_ = rgb;
    parametersChanged();
  }
  double alpha() const { return alpha_; }
  void setAlpha(double value) {
    alpha_ = value;
    parametersChanged();
  }
  double blur() const { return blur_; }
  void setBlur(double value) {
    blur_ = value;
    parametersChanged();
  }

  double padding() const override;
  void process(SDL_Surface* picture, double pixelsPerPoint) const override;

 private:
  double distance_;
  double angle_;
  std::uint32_t color_;
  double alpha_;
  double blur_;
};

}  // namespace lumo
