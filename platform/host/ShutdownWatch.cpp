/*
 * Hands SIGINT and SIGTERM to a thread waiting in sigwait. A signal makes it request a quit, then
 * give the destructor the grace time to set ending_; after that it flushes and exits. The
 * destructor raises SIGTERM on that thread itself, so the join can't hang on sigwait.
 */
#include "platform/host/ShutdownWatch.hpp"

#include "platform/runtime/Trace.hpp"

#include <pthread.h>
#include <unistd.h>

#include <string>

namespace lumo::host {

ShutdownWatch::ShutdownWatch(std::chrono::milliseconds grace, std::function<void()> requestQuit,
                             std::function<void()> flush)
    : grace_(grace), requestQuit_(std::move(requestQuit)), flush_(std::move(flush)) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  // Started after the mask is set, because a new thread inherits it.
  watcher_ = std::thread([this] { watch(); });
}

ShutdownWatch::~ShutdownWatch() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  ended_.notify_all();
  // Wakes the thread should it still wait for a signal; it finds the process ending.
  pthread_kill(watcher_.native_handle(), SIGTERM);
  watcher_.join();
}

void ShutdownWatch::watch() {
  int received = 0;
  sigwait(&signals_, &received);
  std::unique_lock lock(mutex_);
  if (ending_) return;
  // Released so that the destructor can take the mutex while the quit request runs.
  lock.unlock();
  requestQuit_();
  lock.lock();
  if (ended_.wait_for(lock, grace_, [this] { return ending_; })) return;
  trace("signal " + std::to_string(received) + ": the event loop is still in a turn after " +
        std::to_string(grace_.count()) + " ms; storing what is queued and exiting");
  // Must come before _exit, which runs no destructors.
  flush_();
  ::_exit(128 + received);
}

}  // namespace lumo::host
