/*
 * Runs the shop as a forked child that logs to a file in the temporary folder, and finds its
 * address by polling that log. Spawning must come before waiting, because port 0 leaves the choice
 * of port to the kernel. The methods share pid_, which the fork sets and stop() returns to -1
 * after reaping the child.
 */
#include "bench/ShopProcess.hpp"

#include "platform/runtime/FileIO.hpp"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/prctl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumo::bench {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(120);
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr const char* kListening = "listening on ";

}  // namespace

ShopProcess::ShopProcess(const std::filesystem::path& binary, const std::vector<std::string>& arguments) {
  try {
    spawn(binary, arguments);
    url_ = waitForListeningLine();
  } catch (...) {
    // A constructor that throws gets no destructor call, so the child is ended here.
    stop();
    throw;
  }
}

ShopProcess::~ShopProcess() { stop(); }

std::size_t ShopProcess::residentBytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel gives the figure in kB, and stoull skips the padding and stops at the unit:
    // "VmRSS:  2048 kB" gives 2097152.
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

void ShopProcess::spawn(const std::filesystem::path& binary, const std::vector<std::string>& arguments) {
  std::vector<std::string> words{binary.string(), "--listen", "127.0.0.1:0", "--db", (folder_.path() / "shop.db").string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // The shop logs every request to stderr: into a file, so that nothing fills a pipe.
  const std::string log = (folder_.path() / "shop.log").string();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot start " + binary.string());
  if (pid_ == 0) {
    // The shop goes with the benchmark even when the benchmark is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (output >= 0) {
      dup2(output, STDOUT_FILENO);
      dup2(output, STDERR_FILENO);
    }
    // Reached past only when exec fails; _exit then skips the exit handlers and stream buffers
    // copied from the benchmark.
    execv(argv[0], argv.data());
    _exit(127);
  }
}

// The shop writes "shop_service: listening on http://127.0.0.1:PORT" once it is bound.
std::string ShopProcess::waitForListeningLine() const {
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string log = fileio::readFile(folder_.path() / "shop.log").value_or("");
    if (const auto at = log.find(kListening); at != std::string::npos) {
      const auto from = at + std::char_traits<char>::length(kListening);
      // The log may be read in mid-write, so without its newline the port could be cut short; the
      // next poll tries again.
      if (const auto end = log.find('\n', from); end != std::string::npos) return log.substr(from, end - from);
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) throw std::runtime_error("the shop stopped at start:\n" + log);
    std::this_thread::sleep_for(kPollInterval);
  }
  throw std::runtime_error("the shop did not start listening in time");
}

void ShopProcess::stop() {
  // kill() with -1 would signal every process the user may signal, so the guard must stay.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
}

}  // namespace lumo::bench
