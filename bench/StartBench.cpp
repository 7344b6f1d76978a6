// Starts of the app as the emulator runs it headless, against the reference shop's
// 10 000- and 100 000-product catalogues, each start in a process of its own, the
// program start_bench_child (peak resident memory is a process's figure): a first start that stores the catalogue, a
// restart with the shop up, and restarts with the shop stopped from the stored
// catalogue, from a 10-product store and from an empty store. The figures of the big
// catalogue carry "-100k" after their name; an argument measures another size alone.
//   peak-rss-ratio: (peak RSS of the restart from the stored catalogue - that from the
//     empty store) / prefs.conf bytes
//   longest-turn-ms: the longest event-loop turn of the restart with the shop up, through
//     the first-load answer and its store call
//   cold-start-ratio: (time to the home screen's first frame from the stored catalogue -
//     the same from the 10-product store) / one read and parse of the same prefs.conf by
//     a plain Boost.JSON program
//   firstload-ratio: the first start's time to idle / one read, parse, serialization and
//     write of the stored prefs.conf by a plain Boost.JSON program
//   first-longest-turn-ms, restart-up-peak-rss-ratio, offline-peak-rss-ratio: the first
//     start's longest turn; peak RSS of a restart with the shop up and of one with it
//     stopped, over prefs.conf's bytes
#include "bench/ShopProcess.hpp"
#include "bench/StartFigures.hpp"
#include "bench/TemporaryFolder.hpp"
#include "platform/runtime/ChildProcess.hpp"
#include "platform/runtime/FileIO.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kStoppedShop = "http://127.0.0.1:1";  // nothing listens there
constexpr int kBaselineRuns = 3;
#ifndef LUMO_BENCH_FIGURE_PREFIX
#define LUMO_BENCH_FIGURE_PREFIX ""
#endif
// Put before every figure's name: a build of the same starts with another allocator
// prints its figures beside these.
constexpr const char* kPrefix = LUMO_BENCH_FIGURE_PREFIX;

using lumo::bench::StartFigures;

// Runs the child program with args and gives what it printed.
std::string childOutput(const std::vector<std::string>& args) {
  lumo::ChildProcess child(LUMO_BENCH_START_CHILD, args);
  std::string printed = child.readToEnd();
  if (child.wait() != 0) throw std::runtime_error("a measured child process failed");
  return printed;
}

// One start in the storage folder, in a process of its own: frames until the home
// screen's first frame, then until the app is idle (its first load answered or failed,
// the answer stored). An empty store with the shop stopped has no home screen to show:
// it runs a few seconds.
StartFigures startInChild(const std::string& shopUrl, const std::filesystem::path& storage, bool showsHome = true) {
  return StartFigures::fromLine(childOutput({"start", shopUrl, storage.string(), showsHome ? "home" : "no-home"}));
}

double childMs(const std::vector<std::string>& args) {
  std::istringstream printed(childOutput(args));
  double ms = -1;
  if (!(printed >> ms) || ms < 0) throw std::runtime_error("prefs.conf holds no record");
  return ms;
}

void copySettings(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::copy_file(from / "prefs.conf", to / "prefs.conf", std::filesystem::copy_options::overwrite_existing);
}

// The cheapest way to have the record: a plain program that reads the file whole and
// parses it once (the median of a few such programs).
double plainReadAndParseMs(const std::filesystem::path& file) {
  std::vector<double> runs;
  for (int run = 0; run < kBaselineRuns; ++run) runs.push_back(childMs({"parse", file.string()}));
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

// The same plain program that also serializes the record and writes it to a file.
double plainParseAndWriteMs(const std::filesystem::path& file, const std::filesystem::path& copy) {
  return childMs({"parse-write", file.string(), copy.string()});
}

void measure(int products, const std::string& suffix) {
    lumo::bench::TemporaryFolder big("lumo-bench-start-big"), small("lumo-bench-start-small");
    lumo::bench::TemporaryFolder shopUpRestart("lumo-bench-start-up"), storedRestart("lumo-bench-start-stored"),
        smallRestart("lumo-bench-start-small-restart"), emptyRestart("lumo-bench-start-empty");
    {
      lumo::bench::ShopProcess shop(LUMO_BENCH_SHOP_SERVICE, {"--seed-products", "10", "--fast-hash"});
      startInChild(shop.url(), small.path());
    }
    lumo::bench::ShopProcess shop(LUMO_BENCH_SHOP_SERVICE, {"--seed-products", std::to_string(products), "--fast-hash"});
    const StartFigures first = startInChild(shop.url(), big.path());
    copySettings(big.path(), shopUpRestart.path());
    copySettings(big.path(), storedRestart.path());
    copySettings(small.path(), smallRestart.path());
    lumo::fileio::writeFileAtomic(emptyRestart.path() / "prefs.conf", R"({"valid":true})");

    const StartFigures shopUp = startInChild(shop.url(), shopUpRestart.path());
    const StartFigures stored = startInChild(kStoppedShop, storedRestart.path());
    const StartFigures fromSmall = startInChild(kStoppedShop, smallRestart.path());
    const StartFigures fromEmpty = startInChild(kStoppedShop, emptyRestart.path(), false);
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(big.path() / "prefs.conf"));
    const double parseMs = plainReadAndParseMs(big.path() / "prefs.conf");
    const double parseAndWriteMs = plainParseAndWriteMs(big.path() / "prefs.conf", small.path() / "copy.conf");

    std::cerr << kPrefix << "starts: prefs.conf " << fileBytes / 1e6 << " MB, plain read + parse " << parseMs
              << " ms; first start longest turn " << first.longestTurnMs << " ms, peak RSS " << first.peakRssBytes / 1e6
              << " MB; restart with the shop up peak RSS " << shopUp.peakRssBytes / 1e6
              << " MB; stopped shop: stored catalogue " << stored.firstFrameMs << " ms to the home screen, peak RSS "
              << stored.peakRssBytes / 1e6 << " MB; 10-product store " << fromSmall.firstFrameMs
              << " ms; empty store peak RSS " << fromEmpty.peakRssBytes / 1e6 << " MB; first start idle after "
              << first.idleMs << " ms, plain parse + write " << parseAndWriteMs << " ms\n";
    std::cout << kPrefix << "peak-rss-ratio" << suffix << ": " << (stored.peakRssBytes - fromEmpty.peakRssBytes) / fileBytes << '\n'
              << kPrefix << "longest-turn-ms" << suffix << ": " << shopUp.longestTurnMs << '\n'
              << kPrefix << "cold-start-ratio" << suffix << ": " << (stored.firstFrameMs - fromSmall.firstFrameMs) / parseMs << '\n'
              << kPrefix << "firstload-ratio" << suffix << ": " << first.idleMs / parseAndWriteMs << '\n'
              << kPrefix << "first-longest-turn-ms" << suffix << ": " << first.longestTurnMs << '\n'
              << kPrefix << "restart-up-peak-rss-ratio" << suffix << ": " << shopUp.peakRssBytes / fileBytes << '\n'
              << kPrefix << "offline-peak-rss-ratio" << suffix << ": " << stored.peakRssBytes / fileBytes << '\n';
  std::cout.flush();
}

}  // namespace

// An argument names one catalogue size to measure instead (its figures named "-Nk").
int main(int argc, char** argv) {
  try {
    if (argc > 1) {
      const int products = std::stoi(argv[1]);
      measure(products, products == 10000 ? "" : "-" + std::to_string(products / 1000) + "k");
    } else {
      measure(10000, "");
      measure(100000, "-100k");
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "bench_start: " << error.what() << '\n';
    return 1;
  }
}
