#pragma once
// Figures over measured frames that the whole-process benchmarks share.
#include <chrono>
#include <vector>

namespace lumo::bench {

double milliseconds(std::chrono::nanoseconds span);
// The value below which the given share of the values lies (nearest rank); 0 for none.
double percentile(std::vector<double> values, double share);

}  // namespace lumo::bench
