#pragma once
// Parses answer bodies off the event thread: a 15 MB catalogue answer takes longer to
// parse (and to prepare for storing) than many frames, so the work goes to one worker
// and its result comes back as an event on the loop's thread. Answers come back in
// the order they were given.
#include "platform/runtime/BackgroundQueue.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/SharedInstance.hpp"

#include <atomic>
#include <functional>

namespace lumo::net {

class AnswerParser {
 public:
  // Parses on the worker and gives what is to run with the result on the loop's thread.
  using Work = std::function<std::function<void()>()>;

  // The parser the app's requests share (see SharedInstance).
  using Shared = SharedInstance<AnswerParser>;
  static AnswerParser& shared() { return Shared::get(); }

  // Runs work on the worker, then what it gave on loop's thread; a loop gone by then
  // gets nothing.
  void parse(Work work, EventLoop& loop);
  // Answers given and not yet handed to their done (an idle check counts them).
  std::size_t unanswered() const { return unanswered_; }
  // Blocks until every body given so far has been parsed and posted.
  void flush() { queue_.flush(); }

 private:
  std::atomic<std::size_t> unanswered_ = 0;
  BackgroundQueue queue_;
};

}  // namespace lumo::net
