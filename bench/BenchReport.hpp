#pragma once
// Runs the registered benchmarks with Google Benchmark's table on stderr (stdout is kept
// for the "NAME: VALUE" figures) and gives each benchmark's real time per iteration, in
// its own unit, by function name.
#include <map>
#include <string>

namespace lumo::bench {

std::map<std::string, double> runBenchmarks();

}  // namespace lumo::bench
