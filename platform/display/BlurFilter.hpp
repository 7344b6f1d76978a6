#pragma once
// A soft blur. Strength 1 spreads each pixel over about 2 points each way; the
// default resolution of 0.5 renders the light, cheap version at half resolution.
#include "platform/display/FragmentFilter.hpp"

namespace lumo {

class BlurFilter : public FragmentFilter {
 public:
  explicit BlurFilter(double blurX = 1, double blurY = 1, double resolution = 0.5);

  double blurX() const { return blurX_; }
  void setBlurX(double value) {
    blurX_ = value;
    parametersChanged();
  }
  double blurY() const { return blurY_; }
  void setBlurY(double value) {
    blurY_ = value;
    parametersChanged();
  }

  double padding() const override;
  void process(SDL_Surface* picture, double pixelsPerPoint) const override;

  // Box-blurs the picture's channels three times (close to a gaussian), radii in pixels.
  static void blurPixels(SDL_Surface* picture, int radiusX, int radiusY);
  // Pixel radius of a strength at a pixel density.
  static int radiusFor(double strength, double pixelsPerPoint);

 private:
  double blurX_;
  double blurY_;
};

}  // namespace lumo
