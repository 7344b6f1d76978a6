/*
 * Turns a frame into a drawing plan in two passes over a map with one owner per output pixel. The
 * first pass writes the indices of opaque quads in frame order, so the topmost one stays; the
 * second finds where each quad shows and merges those pixels into clip rectangles. The map is
 * refilled for every frame, so one object serves many frames of its size, but not two threads at
 * once.
 */
#include "bench/IdealFrame.hpp"

#include <algorithm>
#include <cmath>

namespace lumo::bench {

namespace {

// Turned quads are drawn over their bounds; they cover no pixel for sure.
bool isOpaque(const DrawnQuad& quad) { return !quad.blended && quad.kind != DrawnQuad::Kind::Geometry; }

struct Run {
  int left, right;
};

}  // namespace

IdealFrame::IdealFrame(int width, int height)
    : width_(width), height_(height), owners_(static_cast<std::size_t>(width) * height, -1) {}

IdealFrame::Area IdealFrame::areaOf(const DrawnQuad& quad) const {
  const Rectangle& d = quad.destination;
  const Rectangle& c = quad.clip;
  const auto rounded = [](double v) { return static_cast<int>(std::lround(v)); };
  // Right and bottom are exclusive: edges at 10.4 and 20.6 cover columns 10 to 20. A quad outside
  // its clip or the output gives an empty area, with right or bottom not beyond left or top.
  return {std::max({rounded(d.left()), rounded(c.left()), 0}), std::max({rounded(d.top()), rounded(c.top()), 0}),
          std::min({rounded(d.right()), rounded(c.right()), width_}),
          std::min({rounded(d.bottom()), rounded(c.bottom()), height_})};
}

void IdealFrame::markOwners(const std::vector<DrawnQuad>& frame) {
  std::fill(owners_.begin(), owners_.end(), -1);
  for (std::size_t index = 0; index < frame.size(); ++index) {
    if (!isOpaque(frame[index])) continue;
    const Area area = areaOf(frame[index]);
    for (int y = area.top; y < area.bottom; ++y) {
      int* row = owners_.data() + static_cast<std::size_t>(y) * width_;
      // An empty area may have its right edge left of its left one; raising the end keeps the
      // range valid.
      std::fill(row + std::max(area.left, 0), row + std::max(area.right, area.left), static_cast<int>(index));
    }
  }
}

template <typename Shows>
void IdealFrame::addWhereItShows(const DrawnQuad& quad, Shows shows, std::vector<DrawnQuad>& plan) const {
  const Area area = areaOf(quad);
  // Rectangles still growing downwards: the same run on every row so far.
  std::vector<Area> open;
  const auto close = [&](const Area& rectangle) {
    plan.push_back(quad);
    plan.back().clip = {static_cast<double>(rectangle.left), static_cast<double>(rectangle.top),
                        static_cast<double>(rectangle.right - rectangle.left),
                        static_cast<double>(rectangle.bottom - rectangle.top)};
  };
  for (int y = area.top; y < area.bottom; ++y) {
    const int* row = owners_.data() + static_cast<std::size_t>(y) * width_;
    std::vector<Run> runs;
    for (int x = area.left; x < area.right;) {
      if (!shows(row[x])) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < area.right && shows(row[x])) ++x;
      runs.push_back({start, x});
    }
    std::vector<Area> growing;
    for (const Run& run : runs) {
      // Runs of one row never touch, so at most one open rectangle has the same edges. A run of
      // another width starts a new rectangle: columns 0 to 9 on three rows, then 0 to 3 on two,
      // give two rectangles.
      const auto same = std::find_if(open.begin(), open.end(), [&](const Area& rectangle) {
        return rectangle.left == run.left && rectangle.right == run.right;
      });
      if (same != open.end()) {
        growing.push_back({same->left, same->top, same->right, y + 1});
        open.erase(same);
      } else {
        growing.push_back({run.left, y, run.right, y + 1});
      }
    }
    // Continued rectangles were erased from open above, so those left here ended on the row
    // before.
    for (const Area& ended : open) close(ended);
    open.swap(growing);
  }
  for (const Area& ended : open) close(ended);
}

std::vector<DrawnQuad> IdealFrame::of(const std::vector<DrawnQuad>& frame) {
  markOwners(frame);
  std::vector<DrawnQuad> plan;
  for (std::size_t index = 0; index < frame.size(); ++index) {
    const int self = static_cast<int>(index);
    // An opaque quad shows only where it is the owner. Any other quad shows where the owner lies
    // below it or is -1: quad 3 shows over owner 1 but not under owner 5.
    if (isOpaque(frame[index]))
      addWhereItShows(frame[index], [self](int owner) { return owner == self; }, plan);
    else
      addWhereItShows(frame[index], [self](int owner) { return owner < self; }, plan);
  }
  return plan;
}

}  // namespace lumo::bench
