/*
 * Spawns a program with its standard output on a pipe, which read() and readToEnd() drain through
 * the one descriptor kept here. wait() reaps the child and sets waited_, after which kill() and
 * the destructor leave the pid alone. Long output has to be read before wait(), since a child
 * blocked on a full pipe does not end.
 */
#include "platform/runtime/ChildProcess.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace lumo {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args) {
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for " + program);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both pipe descriptors close on exec; the duplicate made here does not, so the child keeps just
  // its standard output.
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const int spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (spawned != 0) {
    ::close(output[0]);
    throw std::runtime_error("cannot start " + program);
  }
  output_ = output[0];
}

ChildProcess::~ChildProcess() {
  if (!waited_) {
    kill();
    wait();
  }
  ::close(output_);
}

bool ChildProcess::read(void* into, std::size_t size) {
  auto* bytes = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t got = ::read(output_, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    // 0 means that no write end is open any more, which is why the constructor closes the parent's
    // own. Bytes already read stay in the caller's buffer.
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

std::string ChildProcess::readToEnd() {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(output_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

void ChildProcess::kill() {
  // Once the child is reaped, its pid may belong to another process.
  if (!waited_) ::kill(pid_, SIGKILL);
}

std::optional<int> ChildProcess::wait() {
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  waited_ = true;
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace lumo
