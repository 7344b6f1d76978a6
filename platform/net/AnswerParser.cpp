#include "platform/net/AnswerParser.hpp"

#include <memory>

namespace lumo::net {

namespace {

// Counts one answer as unanswered for as long as its call lives, run or dropped.
class Unanswered {
 public:
  explicit Unanswered(std::atomic<std::size_t>& count) : count_(count) { ++count_; }
  ~Unanswered() { --count_; }
  Unanswered(const Unanswered&) = delete;
  Unanswered& operator=(const Unanswered&) = delete;

 private:
  std::atomic<std::size_t>& count_;
};

}  // namespace

void AnswerParser::parse(Work work, EventLoop& loop) {
  auto counted = std::make_shared<Unanswered>(unanswered_);
  auto awaited = std::make_shared<EventLoop::Awaited>(loop.await());
  queue_.enqueue([counted, awaited, work = std::move(work)]() mutable {
    std::function<void()> done = work();
    work = nullptr;
    awaited->post([counted = std::move(counted), done = std::move(done)] { done(); });
  });
}

}  // namespace lumo::net
