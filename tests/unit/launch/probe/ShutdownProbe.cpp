// A process with a shutdown watch for the launch tests: it says "ready" on stdout, then
// either takes a turn far longer than any signal may wait ("long-turn") or runs a loop
// that ends when asked to quit ("responsive"). What ended it is written to the marker
// file: "flushed" by the watch's store flush, "left main" by a normal end.
#include "platform/host/ShutdownWatch.hpp"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[1];
  const std::string marker = argv[2];
  std::atomic<bool> quitRequested = false;
  lumo::host::ShutdownWatch watch(
      std::chrono::milliseconds(500), [&quitRequested] { quitRequested = true; },
      [&marker] { std::ofstream(marker) << "flushed"; });
  std::cout << "ready" << std::endl;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    if (mode == "responsive" && quitRequested) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::ofstream(marker) << "left main";
  return 0;
}
