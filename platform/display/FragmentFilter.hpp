#pragma once
// A filter draws its object into an offscreen picture first (at `resolution` of the
// output's pixel density), changes that picture on the CPU and draws the result in
// place of the object. CPU processing makes filters work with every renderer,
// software included.
struct SDL_Surface;

namespace lumo {

class FragmentFilter {
 public:
  explicit FragmentFilter(double resolution = 1);
  virtual ~FragmentFilter() = default;

  // Pixel density of the offscreen picture relative to the output (0.5: half).
  double resolution() const { return resolution_; }
  void setResolution(double value) { resolution_ = value; }

  // Room in points the filter needs around the object's bounds.
  virtual double padding() const = 0;
  // Filters a picture of the object (SDL_PIXELFORMAT_ARGB8888, premultiplied alpha)
  // in place; pixelsPerPoint tells how many of its pixels make one point.
  virtual void process(SDL_Surface* picture, double pixelsPerPoint) const = 0;

 private:
  double resolution_;
};

}  // namespace lumo
