#include "platform/net/FakeTransport.hpp"

#include <stdexcept>

namespace lumo::net {

FakeTransport::FakeTransport(EventLoop& loop) : loop_(loop) {}

HttpTransport::RequestId FakeTransport::postForm(const std::string& url, const std::string& data, Completion done) {
  return start(true, url, data, std::move(done));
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

void FakeTransport::cancel(RequestId request) { open_.erase(request); }

std::size_t FakeTransport::inFlight() const { return open_.size(); }

std::vector<FakeTransport::Request> FakeTransport::pending() const {
  std::vector<Request> out;
  for (const Request& r : log_)
    if (open_.count(r.id)) out.push_back(r);
  return out;
}

void FakeTransport::respond(RequestId request, HttpResult result) {
  auto it = open_.find(request);
  if (it == open_.end()) throw std::logic_error("FakeTransport: no pending request " + std::to_string(request));
  Completion done = std::move(it->second);
  open_.erase(it);
  loop_.post([done = std::move(done), result = std::move(result)] { done(result); });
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
