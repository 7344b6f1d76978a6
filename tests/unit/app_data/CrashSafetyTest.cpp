#include "AppFixture.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>

#include <random>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// The test forks the process, which has threads, and the child starts a writer thread of
// its own: ThreadSanitizer must let it (the writer is idle at each fork).
extern "C" const char* __tsan_default_options() { return "die_after_fork=0"; }
#endif
#endif

namespace {

namespace json = boost::json;

class CrashSafetyTest : public AppFixture {};

// Stores records numbered from first on, two calls at a time whose writes run in the
// background, reporting each pair once both have landed.
[[noreturn]] void writeRecordsForever(std::uint32_t first, int reportFd) {
  const std::string payload(64 * 1024, 'x');  // large enough that a write takes a while
  for (std::uint32_t n = first;; n += 2) {
    Game::aa_readwriteSOL(json::object{{"counter", n}, {"payload", payload}});
    Game::aa_readwriteSOL(json::object{{"counter", n + 1}, {"payload", payload}});
    Game::flushSettings();
    const std::uint32_t landed = n + 1;
    if (::write(reportFd, &landed, sizeof landed) != sizeof landed) ::_exit(1);
  }
}

std::uint32_t storedCounter(const json::value& root) {
  const json::value* counter = lumo::json::walk(root, {"data", "counter"});
  return counter != nullptr ? static_cast<std::uint32_t>(counter->to_number<std::int64_t>()) : 0;
}

TEST_F(CrashSafetyTest, AWriterKilledDuringBackgroundWritesLeavesTheOldOrTheNewRecord) {
  lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
  Game::aa_readwriteSOL();
  Game::flushSettings();  // the writer's thread is idle when the process forks
  std::mt19937 random(20261223);
  std::uint32_t stored = 0;

  for (int kill = 0; kill < 200; ++kill) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(report[0]);
      writeRecordsForever(stored + 1, report[1]);
    }
    ::close(report[1]);

    // Let it finish a few calls, then kill it somewhere inside a later one.
    std::uint32_t finished = stored;
    for (int calls = static_cast<int>(random() % 3); calls > 0; --calls)
      ASSERT_EQ(::read(report[0], &finished, sizeof finished), static_cast<ssize_t>(sizeof finished));
    for (unsigned turns = random() % 64; turns > 0; --turns) ::sched_yield();
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    std::uint32_t reported = 0;
    while (::read(report[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) finished = reported;
    ::close(report[0]);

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
