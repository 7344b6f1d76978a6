#pragma once
// HttpTransport on libcurl's multi interface, run on a worker thread of its own;
// completions come back to the event thread as posted calls.
#include "platform/net/HttpTransport.hpp"
#include "platform/runtime/EventLoop.hpp"

#include <lumo/AppLimits.hpp>

#include <cstddef>
#include <memory>

namespace lumo::net {

// A body larger than its limit ends the request as IoError while it arrives: curl
// refuses a declared length beyond it at once, and a longer stream is cut off when it
// passes the limit, so no more than the limit is ever held.
struct CurlOptions {
  double timeLimitMs = 30000;   // a request still open after this ends as IoError
  bool allowCleartext = false;  // plain http to non-loopback hosts (off: refused)
  std::size_t maxAnswerBytes = app_limits::maxAnswerBytes;     // the answer to a form post
  std::size_t maxLargeAnswerBytes = app_limits::maxCatalogueAnswerBytes;  // to a large form post
  std::size_t maxDownloadBytes = app_limits::maxPictureBytes;  // a raw download (a picture)
};

class CurlTransport : public HttpTransport {
 public:
  CurlTransport(EventLoop& loop, CurlOptions options = {});
  ~CurlTransport() override;

  RequestId postForm(const std::string& url, const std::string& data, Completion done) override;
  RequestId postLargeForm(const std::string& url, const std::string& data, Completion done) override;
  RequestId download(const std::string& url, Completion done) override;
  void cancel(RequestId request) override;
  std::size_t inFlight() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumo::net
