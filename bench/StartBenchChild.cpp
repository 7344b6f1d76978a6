// start_bench_child: one measured start (or baseline) of the start bench, in a process
// of its own (peak resident memory is a process's figure); prints its figures on one
// line, separated by spaces.
//   start_bench_child start SHOP_URL STORAGE home|no-home: the start's StartFigures
//   start_bench_child parse FILE: ms to read the file whole and parse it once with a
//     plain Boost.JSON program (negative when it holds no record)
//   start_bench_child parse-write FILE COPY: the same, then serialize it and write it
#include "bench/HeadlessPhone.hpp"
#include "bench/StartFigures.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/Game.hpp"

#include <boost/json.hpp>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kDeviceWidth = 1080;
constexpr int kDeviceHeight = 1920;
constexpr int kFrameLimit = 100000;
constexpr int kFramesWithoutHome = 300;

using lumo::bench::StartFigures;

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

boost::json::value plainParse(const std::filesystem::path& file) {
  const std::string bytes = lumo::fileio::readFile(file).value();
  boost::json::parse_options options;
  options.max_depth = 128;
  return boost::json::parse(bytes, {}, options);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "start" && argc == 5) {
      const StartFigures figures = start(argv[2], argv[3], std::string(argv[4]) == "home");
      std::cout << figures.line() << '\n';
    } else if (mode == "parse" && argc == 3) {
      const auto begin = Clock::now();
      const boost::json::value parsed = plainParse(argv[2]);
      std::cout << (parsed.is_object() ? millisecondsSince(begin) : -1.0) << '\n';
    } else if (mode == "parse-write" && argc == 4) {
      const auto begin = Clock::now();
      const bool written = lumo::fileio::writeFileAtomic(argv[3], boost::json::serialize(plainParse(argv[2])));
      std::cout << (written ? millisecondsSince(begin) : -1.0) << '\n';
    } else {
      std::cerr << "usage: start_bench_child start SHOP_URL STORAGE home|no-home | parse FILE | parse-write FILE COPY\n";
      return 2;
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "start_bench_child: " << error.what() << '\n';
    return 1;
  }
}
