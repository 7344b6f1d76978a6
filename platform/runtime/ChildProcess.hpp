#pragma once
// A program started as a process of its own, its output read through a pipe: the
// tests and benchmarks that measure or kill a whole process use it instead of forking
// their own (whose other threads a forked copy would lack).
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace lumo {

class ChildProcess {
 public:
  // Starts program with args; std::runtime_error when it cannot be started.
  ChildProcess(const std::string& program, const std::vector<std::string>& args);
  // Kills a child still running and waits for it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads exactly size bytes of its output; false when it ended first.
  bool read(void* into, std::size_t size);
  // The rest of its output, up to its end.
  std::string readToEnd();
  // Kills it at once (SIGKILL).
  void kill();
  // Waits for it to end; its exit code, or nothing when a signal ended it.
  std::optional<int> wait();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool waited_ = false;
};

}  // namespace lumo
