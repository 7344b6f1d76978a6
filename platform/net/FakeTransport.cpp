/*
 * Moves each request through two stages: start() logs it and keeps its completion in open_, then
 * respond() shifts that completion into a posted call and leaves a weak reference in delivering_.
 * Emptying the shared completion through that reference is how a request is cancelled after it was
 * answered but before the loop runs the call.
 */
#include "platform/net/FakeTransport.hpp"

#include <stdexcept>
#include <utility>

namespace lumo::net {

FakeTransport::FakeTransport(EventLoop& loop) : loop_(loop) {}

FakeTransport::~FakeTransport() {
  for (const auto& entry : delivering_)
    if (std::shared_ptr<Completion> done = entry.second.lock()) *done = nullptr;
}

HttpTransport::RequestId FakeTransport::postForm(const std::string& url, const std::string& data, Completion done) {
  return start(true, url, data, std::move(done));
}

HttpTransport::RequestId FakeTransport::postLargeForm(const std::string& url, const std::string& data,
                                                      Completion done) {
  const RequestId id = start(true, url, data, std::move(done));
  // start() has just appended this request's record, so back() is the right one even when a
  // scripted result has already answered it.
  log_.back().large = true;
  return id;
}

HttpTransport::RequestId FakeTransport::download(const std::string& url, Completion done) {
  return start(false, url, {}, std::move(done));
}

HttpTransport::RequestId FakeTransport::start(bool isPost, const std::string& url, const std::string& data,
                                              Completion done) {
  RequestId id = ++lastId_;
  log_.push_back({id, isPost, url, data});
  open_[id] = std::move(done);
  if (!scripted_.empty()) {
    HttpResult result = std::move(scripted_.front());
    scripted_.pop_front();
    respond(id, std::move(result));
  }
  return id;
}

void FakeTransport::cancel(RequestId request) {
  open_.erase(request);
  auto delivering = delivering_.find(request);
  if (delivering == delivering_.end()) return;
  // The posted call cannot be withdrawn from the loop, so its completion is emptied and the call
  // then does nothing.
  if (std::shared_ptr<Completion> done = delivering->second.lock()) *done = nullptr;
  delivering_.erase(delivering);
}

std::size_t FakeTransport::inFlight() const {
  std::size_t undelivered = 0;
  for (const auto& entry : delivering_) {
    std::shared_ptr<Completion> done = entry.second.lock();
    // An entry can outlast its delivery or drop; only a completion still alive and not emptied
    // counts.
    if (done && *done) ++undelivered;
  }
  return open_.size() + undelivered;
}

std::vector<FakeTransport::Request> FakeTransport::pending() const {
  std::vector<Request> out;
  // Walking the log keeps the order of starting, which respondOldest() relies on when it takes the
  // front.
  for (const Request& r : log_)
    if (open_.count(r.id)) out.push_back(r);
  return out;
}

void FakeTransport::respond(RequestId request, HttpResult result) {
  auto it = open_.find(request);
  if (it == open_.end()) throw std::logic_error("FakeTransport: no pending request " + std::to_string(request));
  auto done = std::make_shared<Completion>(std::move(it->second));
  open_.erase(it);
  // Delivered entries are not removed when their call runs, so they are swept here to keep the map
  // from growing.
  std::erase_if(delivering_, [](const auto& entry) { return entry.second.expired(); });
  delivering_.emplace(request, done);
  // The posted call owns the completion, so it is safe after this transport is gone;
  // cancel() and the destructor empty it until then.
  loop_.post([done = std::move(done), result = std::move(result)]() mutable {
    // Taken out before it runs, so inFlight() no longer counts this request and a cancel() from
    // inside the completion cannot destroy the function being executed.
    Completion call = std::exchange(*done, nullptr);
    if (call) call(std::move(result));
  });
}

void FakeTransport::answer(RequestId request, std::string body) {
  respond(request, HttpResult{Outcome::Answer, std::move(body), 200, {}});
}

void FakeTransport::fail(RequestId request, Outcome outcome) { respond(request, HttpResult{outcome, {}, 0, "scripted"}); }

void FakeTransport::respondOldest(HttpResult result) {
  std::vector<Request> open = pending();
  if (open.empty()) throw std::logic_error("FakeTransport: nothing pending");
  respond(open.front().id, std::move(result));
}

}  // namespace lumo::net
