#pragma once
// Leaves out of a frame what later opaque quads hide. Working back from the top, every
// unblended fill or copy adds the whole pixels it surely covers to the hidden area; a
// quad wholly inside that area is dropped, and a fill partly inside it is cut into the
// rectangles that still show (each drawn as the same fill, clipped to its piece).
// Copies and triangles partly hidden are drawn whole: cutting a scaled copy would move
// its sampling. The pixels of the frame stay what they were.
//
// The pixel arithmetic follows SDL's: the software renderer fills whole pixels from the
// truncated left edge over the truncated width; a GPU fills the pixels whose centres lie
// inside. A quad hides only the pixels both fill, and may touch any pixel either fills.
// It holds only where output pixels are the quads' own (no logical scaling by SDL).
#include "platform/display/DrawnQuad.hpp"

#include <vector>

namespace lumo {

class OcclusionCuller {
 public:
  // The quads of one frame, in drawing order, with the hidden ones left out.
  static std::vector<DrawnQuad> visibleQuads(const std::vector<DrawnQuad>& frame);
};

}  // namespace lumo
