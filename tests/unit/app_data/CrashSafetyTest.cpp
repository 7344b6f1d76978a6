#include "AppFixture.hpp"

#include "platform/runtime/ChildProcess.hpp"

#include <sched.h>

#include <random>
#include <string>

namespace {

namespace json = boost::json;

class CrashSafetyTest : public AppFixture {};

std::uint32_t storedCounter(const json::value& root) {
  const json::value* counter = lumo::json::walk(root, {"data", "counter"});
  return counter != nullptr ? static_cast<std::uint32_t>(counter->to_number<std::int64_t>()) : 0;
}

TEST_F(CrashSafetyTest, AWriterKilledDuringBackgroundWritesLeavesTheOldOrTheNewRecord) {
  lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
  Game::aa_readwriteSOL();
  Game::flushSettings();
  std::mt19937 random(20261223);
  std::uint32_t stored = 0;

  for (int kill = 0; kill < 200; ++kill) {
    // A writer program on the app's storage folder stores records from stored + 1 on;
    // each pair it has stored arrives on its output.
    lumo::ChildProcess writer(LUMO_SETTINGS_WRITER, {storage_.string(), std::to_string(stored + 1)});

    // Let it finish a few calls, then kill it somewhere inside a later one.
    std::uint32_t finished = stored;
    for (int calls = static_cast<int>(random() % 3); calls > 0; --calls)
      ASSERT_TRUE(writer.read(&finished, sizeof finished));
    for (unsigned turns = random() % 64; turns > 0; --turns) ::sched_yield();
    writer.kill();
    writer.wait();
    for (std::uint32_t reported = 0; writer.read(&reported, sizeof reported);) finished = reported;

    std::optional<std::string> bytes = lumo::fileio::readFile(Game::settingsFile());
    ASSERT_TRUE(bytes.has_value()) << "kill " << kill;
    json::value root = lumo::json::parseOr(*bytes, nullptr);
    ASSERT_TRUE(root.is_object()) << "kill " << kill << ": torn file of " << bytes->size() << " bytes";
    std::uint32_t counter = storedCounter(root);
    // Landed writes stay; of the pair in flight the first, the second or neither landed,
    // never a later one before an earlier one.
    ASSERT_TRUE(counter >= finished && counter <= finished + 2)
        << "kill " << kill << ": file holds " << counter << " after write " << finished << " landed";
    stored = counter;
  }
}

}  // namespace
