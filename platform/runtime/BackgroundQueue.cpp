/*
 * Jobs pass from enqueue() to the worker under mutex_, and unfinished_ counts them until they have
 * run, so flush() also waits for the one in progress.
 */
#include "platform/runtime/BackgroundQueue.hpp"

namespace lumo {

BackgroundQueue::BackgroundQueue() : worker_([this] { work(); }) {}

BackgroundQueue::~BackgroundQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void BackgroundQueue::enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    ++unfinished_;
  }
  wake_.notify_one();
}

void BackgroundQueue::flush() {
  std::unique_lock lock(mutex_);
  drained_.wait(lock, [this] { return unfinished_ == 0; });
}

std::size_t BackgroundQueue::pending() {
  std::lock_guard lock(mutex_);
  return unfinished_;
}

void BackgroundQueue::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, with every job done
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    // Runs unlocked, so a job may itself call enqueue().
    job();
    // Destroys what the job captured before it counts as finished, so that is gone when flush()
    // returns.
    job = nullptr;
    lock.lock();
    --unfinished_;
    drained_.notify_all();
  }
}

}  // namespace lumo
