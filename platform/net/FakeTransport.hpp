#pragma once
// A scripted transport for tests: records every request; the test answers them
// (in any order) and the completion runs at the next turn of the event loop.
#include "platform/net/HttpTransport.hpp"
#include "platform/runtime/EventLoop.hpp"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumo::net {

class FakeTransport : public HttpTransport {
 public:
  struct Request {
    RequestId id;
    bool isPost;       // postForm or download
    std::string url;
    std::string data;  // the "data" field, not encoded (posts only)
    bool large = false;  // postLargeForm
  };

  explicit FakeTransport(EventLoop& loop);
  // Like the real transport, going away cancels everything, answered or not.
  ~FakeTransport() override;

  RequestId postForm(const std::string& url, const std::string& data, Completion done) override;
  RequestId postLargeForm(const std::string& url, const std::string& data, Completion done) override;
  RequestId download(const std::string& url, Completion done) override;
  void cancel(RequestId request) override;
  std::size_t inFlight() const override;

  // Every request ever started, in order.
  const std::vector<Request>& requests() const { return log_; }
  // Requests still waiting for an outcome, oldest first.
  std::vector<Request> pending() const;

  // Ends a pending request with result; its completion runs at the loop's next turn.
  void respond(RequestId request, HttpResult result);
  void answer(RequestId request, std::string body);
  void fail(RequestId request, Outcome outcome);
  // Ends the oldest pending request.
  void respondOldest(HttpResult result);

  // Results given at once, in order, to requests started later (auto-reply).
  void scriptNext(HttpResult result) { scripted_.push_back(std::move(result)); }

 private:
  RequestId start(bool isPost, const std::string& url, const std::string& data, Completion done);

  EventLoop& loop_;
  RequestId lastId_ = 0;
  std::vector<Request> log_;
  std::map<RequestId, Completion> open_;
  // Answered requests whose completion waits for the loop's next turn.
  std::map<RequestId, std::weak_ptr<Completion>> delivering_;
  std::deque<HttpResult> scripted_;
};

}  // namespace lumo::net
