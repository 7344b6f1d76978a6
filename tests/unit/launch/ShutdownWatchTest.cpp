#include "platform/host/ShutdownWatch.hpp"
#include "tests/support/TestStorage.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern char** environ;

namespace {

struct Ended {
  int status;
  std::chrono::milliseconds after;  // from the signal
};

// Runs the probe in MODE, signals it once it is ready and waits for its end.
Ended signalProbe(const std::string& mode, int signal, const std::filesystem::path& marker) {
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string program = LUMO_SHUTDOWN_PROBE, markerPath = marker.string();
  char* args[] = {program.data(), const_cast<char*>(mode.c_str()), markerPath.data(), nullptr};
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char ready[6] = {};
  EXPECT_EQ(::read(out[0], ready, 5), 5);
  ::close(out[0]);
  const auto sent = std::chrono::steady_clock::now();
  ::kill(pid, signal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {status, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent)};
}

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// SIGTERM and SIGINT end the process long before its 30-second turn would: a loop that
// takes the quit request ends normally, one caught in a turn is ended by the watch
// after the store's flush.
TEST(ShutdownWatchTest, AStopSignalEndsTheProcessPromptlyEvenDuringALongTurn) {
  const std::filesystem::path folder = lumo::testsupport::makeTempFolder("lumo-shutdown");
  struct Case {
    const char* mode;
    int signal;
    int exitCode;
    const char* marker;
  } cases[] = {
      {"long-turn", SIGTERM, 128 + SIGTERM, "flushed"},
      {"long-turn", SIGINT, 128 + SIGINT, "flushed"},
      {"responsive", SIGTERM, 0, "left main"},
      {"responsive", SIGINT, 0, "left main"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.signal));
    const std::filesystem::path marker = folder / "marker";
    std::filesystem::remove(marker);
    const Ended ended = signalProbe(c.mode, c.signal, marker);
    ASSERT_TRUE(WIFEXITED(ended.status)) << "status " << ended.status;
    EXPECT_EQ(WEXITSTATUS(ended.status), c.exitCode);
    EXPECT_EQ(contentOf(marker), c.marker);
    // The watch waits half a second for the loop; the turn itself would last 30.
    EXPECT_LT(ended.after, std::chrono::seconds(10));
    std::printf("%s after signal %d: ended in %lld ms\n", c.mode, c.signal, static_cast<long long>(ended.after.count()));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
