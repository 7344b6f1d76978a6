#pragma once
// HttpTransport on libcurl's multi interface, polled by the event loop.
#include "platform/net/HttpTransport.hpp"
#include "platform/runtime/EventLoop.hpp"

#include <memory>

namespace lumo::net {

struct CurlOptions {
  double timeLimitMs = 30000;   // a request still open after this ends as IoError
  bool allowCleartext = false;  // plain http to non-loopback hosts (off: refused)
};

class CurlTransport : public HttpTransport {
 public:
  CurlTransport(EventLoop& loop, CurlOptions options = {});
  ~CurlTransport() override;

  RequestId postForm(const std::string& url, const std::string& data, Completion done) override;
  RequestId download(const std::string& url, Completion done) override;
  void cancel(RequestId request) override;
  std::size_t inFlight() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumo::net
