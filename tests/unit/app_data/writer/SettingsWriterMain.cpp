// settings_writer STORAGE FIRST: stores records numbered from FIRST on in the settings
// file of the app's storage folder STORAGE, two store calls at a time whose writes run
// in the background, and writes the second number of each pair to its output (4 bytes)
// once both writes have landed. Runs until it is killed: the crash-safety test kills it
// somewhere in a write.
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"
#include "tests/support/TestStorage.hpp"

#include <boost/json.hpp>

#include <unistd.h>

#include <cstdint>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::filesystem::path storage = argv[1];
  const auto first = static_cast<std::uint32_t>(std::stoul(argv[2]));
  lumo::ManualClock clock;
  lumo::EventLoop loop(clock);
  lumo::Runtime runtime(loop, lumo::DeviceFacts{}, storage, storage);
  lumo::testsupport::resetController(storage, "http://shop.test:8080");
  const std::string payload(64 * 1024, 'x');  // large enough that a write takes a while
  for (std::uint32_t n = first;; n += 2) {
    Game::aa_readwriteSOL(boost::json::object{{"counter", n}, {"payload", payload}});
    Game::aa_readwriteSOL(boost::json::object{{"counter", n + 1}, {"payload", payload}});
    Game::flushSettings();
    const std::uint32_t landed = n + 1;
    if (::write(STDOUT_FILENO, &landed, sizeof landed) != sizeof landed) return 1;
  }
}
