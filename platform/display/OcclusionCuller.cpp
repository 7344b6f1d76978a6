#include "platform/display/OcclusionCuller.hpp"

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

// A fill cut into more pieces than this is drawn whole: past that the calls cost more
// than the pixels they save.
constexpr std::size_t kMostPieces = 64;

// Whole output pixels, right and bottom exclusive.
struct Box {
  long left = 0, top = 0, right = 0, bottom = 0;

  bool isEmpty() const { return right <= left || bottom <= top; }
  bool intersects(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  Box intersection(const Box& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  bool operator==(const Box&) const = default;
};

Box boxOf(const Rectangle& whole) {
  return {std::lround(whole.left()), std::lround(whole.top()), std::lround(whole.right()),
          std::lround(whole.bottom())};
}

Rectangle rectangleOf(const Box& box) {
  return {static_cast<double>(box.left), static_cast<double>(box.top), static_cast<double>(box.right - box.left),
          static_cast<double>(box.bottom - box.top)};
}

// Every pixel the quad may write to.
Box touched(const DrawnQuad& quad) {
  const Rectangle& d = quad.destination;
  const Box bounds{static_cast<long>(std::floor(d.left())), static_cast<long>(std::floor(d.top())),
                   static_cast<long>(std::ceil(d.right())), static_cast<long>(std::ceil(d.bottom()))};
  return bounds.intersection(boxOf(quad.clip));
}

// The pixels along one axis that both SDL's software renderer (from the truncated start
// over the truncated length) and a GPU (pixel centres inside) fill: {first, end}.
std::pair<long, long> surelyFilled(double start, double length) {
  const auto first = static_cast<long>(std::ceil(start));
  const auto end = static_cast<long>(std::min(std::floor(start + length), std::floor(start) + std::floor(length)));
  return {first, end};
}

bool hidesWhatIsBelow(const DrawnQuad& quad) { return !quad.blended && quad.kind != DrawnQuad::Kind::Geometry; }

// Every pixel an opaque quad replaces.
Box replaced(const DrawnQuad& quad) {
  const Rectangle& d = quad.destination;
  const auto [left, right] = surelyFilled(d.x, d.width);
  const auto [top, bottom] = surelyFilled(d.y, d.height);
  return Box{left, top, right, bottom}.intersection(boxOf(quad.clip));
}

// The pieces less the cut: up to four bands around it for each piece it meets.
void cutOut(std::vector<Box>& pieces, const Box& cut) {
  std::vector<Box> left;
  left.reserve(pieces.size() + 3);
  for (const Box& piece : pieces) {
    if (!piece.intersects(cut)) {
      left.push_back(piece);
      continue;
    }
    const long top = std::max(piece.top, cut.top), bottom = std::min(piece.bottom, cut.bottom);
    if (piece.top < cut.top) left.push_back({piece.left, piece.top, piece.right, cut.top});
    if (cut.bottom < piece.bottom) left.push_back({piece.left, cut.bottom, piece.right, piece.bottom});
    if (piece.left < cut.left) left.push_back({piece.left, top, cut.left, bottom});
    if (cut.right < piece.right) left.push_back({cut.right, top, piece.right, bottom});
  }
  pieces.swap(left);
}

// What of the area the hidden rectangles leave showing (the area itself, whole, once
// the pieces grow too many).
std::vector<Box> showing(const Box& area, const std::vector<Box>& hidden) {
  std::vector<Box> pieces{area};
  for (const Box& cut : hidden) {
    if (!cut.intersects(area)) continue;
    cutOut(pieces, cut);
    if (pieces.empty()) break;
    if (pieces.size() > kMostPieces) return {area};
  }
  return pieces;
}

}  // namespace

std::vector<DrawnQuad> OcclusionCuller::visibleQuads(const std::vector<DrawnQuad>& frame) {
  std::vector<DrawnQuad> kept;
  kept.reserve(frame.size());
  std::vector<Box> hidden;
  for (auto quad = frame.rbegin(); quad != frame.rend(); ++quad) {
    const Box area = touched(*quad);
    if (area.isEmpty()) continue;
    const std::vector<Box> pieces = showing(area, hidden);
    const bool whole = pieces.size() == 1 && pieces.front() == area;
    if (whole || (!pieces.empty() && quad->kind != DrawnQuad::Kind::Fill)) {
      kept.push_back(*quad);
    } else {
      for (const Box& piece : pieces) {
        kept.push_back(*quad);
        kept.back().clip = rectangleOf(piece);
      }
    }
    if (!hidesWhatIsBelow(*quad)) continue;
    if (const Box replacedPixels = replaced(*quad); !replacedPixels.isEmpty()) hidden.push_back(replacedPixels);
  }
  std::reverse(kept.begin(), kept.end());
  return kept;
}

}  // namespace lumo
