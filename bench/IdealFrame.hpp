#pragma once
// The cheapest frame that shows what a frame's quads show, for the raster to be judged
// against: each pixel under an opaque quad is drawn once, by the topmost opaque quad
// there and unblended; what blends (text, partly transparent pictures, fading ones) is
// drawn only where no opaque quad lies above it. It is worked out pixel by pixel (which
// quad is on top where), not by the painter's own rules, so that it shows what the
// painter still draws in vain.
#include "platform/display/DrawnQuad.hpp"

#include <vector>

namespace lumo::bench {

class IdealFrame {
 public:
  IdealFrame(int width, int height);

  // The quads to draw instead: each quad once for every rectangle where it shows,
  // clipped to it, in the frame's order.
  std::vector<DrawnQuad> of(const std::vector<DrawnQuad>& frame);

 private:
  struct Area {
    int left, top, right, bottom;
  };

  // The output pixels the quad is meant to cover (edges rounded to the nearest pixel).
  Area areaOf(const DrawnQuad& quad) const;
  void markOwners(const std::vector<DrawnQuad>& frame);
  // Adds the quad clipped to each rectangle of its area where the pixel's owner passes
  // the test.
  template <typename Shows>
  void addWhereItShows(const DrawnQuad& quad, Shows shows, std::vector<DrawnQuad>& plan) const;

  int width_;
  int height_;
  // For each output pixel, the index of the topmost opaque quad over it (-1: none).
  std::vector<int> owners_;
};

}  // namespace lumo::bench
