#pragma once
// One worker thread that runs jobs one at a time in the order they were given, for work
// too long for a turn of the event loop (parsing, writing files). Jobs hand their
// results back through EventLoop::Awaited.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lumo {

class BackgroundQueue {
 public:
  using Job = std::function<void()>;

  BackgroundQueue();
  // Runs the jobs still queued, then ends the thread.
  ~BackgroundQueue();
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  void enqueue(Job job);
  // Blocks until every job given so far has run.
  void flush();
  // Jobs given and not yet finished.
  std::size_t pending();

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  std::deque<Job> jobs_;
  std::size_t unfinished_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace lumo
