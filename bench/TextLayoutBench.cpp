// Laying out a hostile text: one megabyte without a space or a line break in a strip of
// 96 x 40 units, as a shop's carrier name or address alias may arrive. The baseline lays
// out a text exactly as long as a field shows, so the ratio shows what the rest costs.
#include "platform/display/TextField.hpp"

#include "bench/BenchReport.hpp"

#include <benchmark/benchmark.h>
#include <lumo/AppLimits.hpp>

#include <iostream>
#include <string>

namespace {

void layOut(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    lumo::TextField field(96, 40, text, "", 12);
    benchmark::DoNotOptimize(field.textBounds());
  }
}

void megabyteUnbroken(benchmark::State& state) { layOut(state, std::string(1 << 20, 'W')); }

void shownLengthUnbroken(benchmark::State& state) {
  layOut(state, std::string(lumo::app_limits::maxTextCharacters, 'W'));
}

BENCHMARK(megabyteUnbroken)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(shownLengthUnbroken)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  auto realMs = lumo::bench::runBenchmarks();
  std::cout << "wrap-1mb-ms: " << realMs["megabyteUnbroken"] << '\n'
            << "wrap-1mb-to-shown-ratio: " << realMs["megabyteUnbroken"] / realMs["shownLengthUnbroken"] << '\n';
  benchmark::Shutdown();
}
