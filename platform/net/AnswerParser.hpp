#pragma once
// Parses answer bodies off the event thread: a 15 MB catalogue answer takes longer to
// parse than many frames, so the body goes to one worker and its value comes back as
// an event on the loop's thread. Answers come back in the order they were given.
#include "platform/runtime/BackgroundQueue.hpp"
#include "platform/runtime/EventLoop.hpp"

#include <boost/json/value.hpp>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumo::net {

class AnswerParser {
 public:
  // Nothing when the body is not readable.
  using Parse = std::function<std::optional<boost::json::value>(std::string_view body)>;
  using Done = std::function<void(std::optional<boost::json::value>&)>;

  // The parser the app's requests share.
  static AnswerParser& shared();

  // Runs parse(body) on the worker, then done with the value on loop's thread; a loop
  // gone by then gets nothing.
  void parse(std::string body, Parse parse, EventLoop& loop, Done done);
  // Answers given and not yet handed to their done (an idle check counts them).
  std::size_t unanswered() const { return unanswered_; }
  // Blocks until every body given so far has been parsed and posted.
  void flush() { queue_.flush(); }

 private:
  std::atomic<std::size_t> unanswered_ = 0;
  BackgroundQueue queue_;
};

}  // namespace lumo::net
