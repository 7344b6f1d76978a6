/*
 * Converts durations to fractional milliseconds and picks nearest-rank percentiles from a sorted
 * copy of the values.
 */
#include "bench/FrameStats.hpp"

#include <algorithm>
#include <cmath>

namespace lumo::bench {

double milliseconds(std::chrono::nanoseconds span) { return std::chrono::duration<double, std::milli>(span).count(); }

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Ten values with share 0.95 give rank 10, the largest; share 0 is raised to rank 1.
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace lumo::bench
