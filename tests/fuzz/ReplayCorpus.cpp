// Replays every file of a folder through the entry point of a fuzzing target, with the
// normal toolchain: `fuzz_replay answer|picture|settings FOLDER`. A crash ends the run; an
// exception fails the file. Prints one line per failing file and a closing count.
#include "tests/fuzz/AnswerHarness.hpp"
#include "tests/fuzz/PictureHarness.hpp"
#include "tests/fuzz/SettingsHarness.hpp"

#include "platform/runtime/FileIO.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::filesystem::path> filesOf(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::ranges::sort(files);
  return files;
}

int replay(const std::filesystem::path& folder, const std::function<void(std::string_view)>& run) {
  int passed = 0;
  int failed = 0;
  for (const auto& file : filesOf(folder)) {
    try {
      run(lumo::fileio::readFile(file).value_or(""));
      ++passed;
    } catch (const std::exception& error) {
      std::cout << file.filename().string() << ": " << error.what() << '\n';
      ++failed;
    }
  }
  std::cout << passed << " passed, " << failed << " failed\n";
  return failed == 0 && passed > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz_replay answer|picture|settings FOLDER\n";
    return 2;
  }
  const std::string_view target = argv[1];
  if (target == "answer") {
    AnswerHarness harness;
    return replay(argv[2], [&](std::string_view bytes) { harness.run(bytes); });
  }
  if (target == "picture") {
    PictureHarness harness;
    return replay(argv[2], [&](std::string_view bytes) { harness.run(bytes); });
  }
  if (target == "settings") {
    SettingsHarness harness;
    return replay(argv[2], [&](std::string_view bytes) { harness.run(bytes); });
  }
  std::cerr << "fuzz_replay: unknown target " << target << '\n';
  return 2;
}
