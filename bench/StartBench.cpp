// Starts of the app as the emulator runs it headless, against the reference shop's
// 10 000- and 100 000-product catalogues, each start in a process of its own (peak
// resident memory is a process's figure): a first start that stores the catalogue, a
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
#include "bench/HeadlessPhone.hpp"
#include "bench/ShopProcess.hpp"
#include "bench/TemporaryFolder.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/Game.hpp"

#include <boost/json.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kDeviceWidth = 1080;
constexpr int kDeviceHeight = 1920;
constexpr const char* kStoppedShop = "http://127.0.0.1:1";  // nothing listens there
constexpr int kFrameLimit = 100000;
constexpr int kBaselineRuns = 3;
constexpr int kFramesWithoutHome = 300;
#ifndef LUMO_BENCH_FIGURE_PREFIX
#define LUMO_BENCH_FIGURE_PREFIX ""
#endif
// Put before every figure's name: a build of the same starts with another allocator
// prints its figures beside these.
constexpr const char* kPrefix = LUMO_BENCH_FIGURE_PREFIX;

struct StartFigures {
  double firstFrameMs = 0;
  double idleMs = 0;
  double longestTurnMs = 0;
  double peakRssBytes = 0;
};

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One start in the storage folder: frames until the home screen's first frame, then
// until the app is idle (its first load answered or failed, the answer stored). An
// empty store with the shop stopped has no home screen to show: it runs a few seconds.
StartFigures start(const std::string& shopUrl, const std::filesystem::path& storage, bool showsHome) {
  const auto begin = Clock::now();
  lumo::bench::HeadlessPhone phone(shopUrl, kDeviceWidth, kDeviceHeight, LUMO_BENCH_INSTALL_DIR, storage);
  StartFigures figures;
  if (showsHome) {
    for (int frame = 0;; ++frame) {
      if (frame == kFrameLimit) throw std::runtime_error("the home screen never showed");
      if (phone.frame({}).drawn && Game::firstLoaded) break;
    }
    figures.firstFrameMs = millisecondsSince(begin);
    if (!phone.settle(600s)) throw std::runtime_error("the app did not settle after its start");
    figures.idleMs = millisecondsSince(begin);
  } else {
    for (int frame = 0; frame < kFramesWithoutHome; ++frame) phone.frame({});
  }
  figures.longestTurnMs = std::chrono::duration<double, std::milli>(phone.longestTurn()).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  figures.peakRssBytes = static_cast<double>(usage.ru_maxrss) * 1024;
  return figures;
}

// Runs measure in a fresh child process, as a program of its own (so that its peak
// memory is its own too), and gives its figures.
template <typename Figures>
Figures inFreshProcess(const std::function<Figures()>& measure) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("no pipe");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("no fork");
  if (child == 0) {
    ::close(pipeFds[0]);
    int status = 0;
    try {
      const Figures figures = measure();
      if (::write(pipeFds[1], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures)) status = 1;
    } catch (const std::exception& error) {
      std::cerr << "bench_start: " << error.what() << '\n';
      status = 1;
    }
    ::_exit(status);
  }
  ::close(pipeFds[1]);
  Figures figures{};
  const bool got = ::read(pipeFds[0], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!got || status != 0) throw std::runtime_error("a measured child process failed");
  return figures;
}

StartFigures startInChild(const std::string& shopUrl, const std::filesystem::path& storage, bool showsHome = true) {
  return inFreshProcess<StartFigures>([&] { return start(shopUrl, storage, showsHome); });
}

void copySettings(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::copy_file(from / "prefs.conf", to / "prefs.conf", std::filesystem::copy_options::overwrite_existing);
}

// The cheapest way to have the record: a plain program that reads the file whole and
// parses it once (the median of a few such programs).
double plainReadAndParseMs(const std::filesystem::path& file) {
  std::vector<double> runs;
  for (int run = 0; run < kBaselineRuns; ++run) {
    runs.push_back(inFreshProcess<double>([&file] {
      const auto begin = Clock::now();
      const std::string bytes = lumo::fileio::readFile(file).value();
      boost::json::parse_options options;
      options.max_depth = 128;
      const boost::json::value parsed = boost::json::parse(bytes, {}, options);
      return parsed.is_object() ? millisecondsSince(begin) : -1.0;
    }));
  }
  std::sort(runs.begin(), runs.end());
  if (runs.front() < 0) throw std::runtime_error("prefs.conf holds no record");
  return runs[runs.size() / 2];
}

// The same plain program that also serializes the record and writes it to a file.
double plainParseAndWriteMs(const std::filesystem::path& file, const std::filesystem::path& copy) {
  return inFreshProcess<double>([&file, &copy] {
    const auto begin = Clock::now();
    const std::string bytes = lumo::fileio::readFile(file).value();
    boost::json::parse_options options;
    options.max_depth = 128;
    const boost::json::value parsed = boost::json::parse(bytes, {}, options);
    const bool written = lumo::fileio::writeFileAtomic(copy, boost::json::serialize(parsed));
    return written ? millisecondsSince(begin) : -1.0;
  });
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
  // Out before the next size forks its children, which would write the buffer again.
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
