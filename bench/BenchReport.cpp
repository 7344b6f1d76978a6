/*
 * Runs the registered benchmarks through a console reporter that also keeps their adjusted real
 * times, sends its table to stderr and returns the times by function name.
 */
#include "bench/BenchReport.hpp"

#include <benchmark/benchmark.h>

#include <iostream>
#include <vector>

namespace lumo::bench {
namespace {

class TimingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Runs sharing a function name overwrite each other; the last one reported stays.
    for (const Run& run : runs) realTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> realTimes;
};

}  // namespace

std::map<std::string, double> runBenchmarks() {
  TimingReporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.realTimes;
}

}  // namespace lumo::bench
