#pragma once
// A filter draws its object into an offscreen picture first (at `resolution` of the
// output's pixel density), changes that picture on the CPU and draws the result in
// place of the object. CPU processing makes filters work with every renderer,
// software included.
#include "platform/display/Matrix.hpp"
#include "platform/display/Rectangle.hpp"

#include <cstdint>
#include <memory>

struct SDL_Surface;

namespace lumo {

class Texture;

class FragmentFilter {
 public:
  explicit FragmentFilter(double resolution = 1);
  virtual ~FragmentFilter() = default;

  // Pixel density of the offscreen picture relative to the output (0.5: half).
  double resolution() const { return resolution_; }
  void setResolution(double value) {
    resolution_ = value;
    parametersChanged();
  }

  // Room in points the filter needs around the object's bounds.
  virtual double padding() const = 0;
  // Filters a picture of the object (SDL_PIXELFORMAT_ARGB8888, premultiplied alpha)
  // in place; pixelsPerPoint tells how many of its pixels make one point.
  virtual void process(SDL_Surface* picture, double pixelsPerPoint) const = 0;

  // The last filtered picture and what it was made from; the painter draws it again
  // while all of that is unchanged.
  struct Cache {
    const void* object = nullptr;
    std::uint64_t revision = 0;
    Matrix matrix;
    Rectangle area;
    std::uint32_t tint = 0;
    std::uint64_t parameters = 0;
    std::shared_ptr<Texture> picture;
  };
  Cache& cache() const { return cache_; }
  // Grows whenever a parameter changes.
  std::uint64_t parameters() const { return parameters_; }

 protected:
  void parametersChanged() { ++parameters_; }

 private:
  double resolution_;
  std::uint64_t parameters_ = 0;
  mutable Cache cache_;
};

}  // namespace lumo
