#pragma once
// Ends the app promptly on SIGTERM or SIGINT, even while the event thread is caught
// in a long turn. The two signals are blocked in every thread (so the watch is made
// before any other thread starts) and taken by a thread of its own, which asks the event
// loop to quit. When the loop has not finished within the grace time, that thread lands
// the store's queued writes and ends the process itself.
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

namespace lumo::host {

class ShutdownWatch {
 public:
  // requestQuit runs on the watch's thread and must be safe there; so must flush.
  ShutdownWatch(std::chrono::milliseconds grace, std::function<void()> requestQuit, std::function<void()> flush);
  // The process ends normally: the watch stops waiting.
  ~ShutdownWatch();
  ShutdownWatch(const ShutdownWatch&) = delete;
  ShutdownWatch& operator=(const ShutdownWatch&) = delete;

 private:
  void watch();

  std::chrono::milliseconds grace_;
  std::function<void()> requestQuit_;
  std::function<void()> flush_;
  sigset_t signals_{};
  std::mutex mutex_;
  std::condition_variable ended_;
  bool ending_ = false;  // the process leaves main normally
  std::thread watcher_;
};

}  // namespace lumo::host
