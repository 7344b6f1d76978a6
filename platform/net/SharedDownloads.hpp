#pragma once
// An HttpTransport over another that downloads each address once at a time: a
// download of an address already on its way joins it, and every caller gets the same
// result. Cancelling takes one caller off; the download itself is cancelled once no
// caller is left at the end of the event-loop turn, so a screen that drops its loaders
// and makes new ones for the same pictures in one redraw keeps the downloads going.
// Posts pass straight through.
#include "platform/net/HttpTransport.hpp"
#include "platform/runtime/EventLoop.hpp"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace lumo::net {

class SharedDownloads : public HttpTransport {
 public:
  SharedDownloads(HttpTransport& inner, EventLoop& loop);
  ~SharedDownloads() override;
  SharedDownloads(const SharedDownloads&) = delete;
  SharedDownloads& operator=(const SharedDownloads&) = delete;

  RequestId postForm(const std::string& url, const std::string& data, Completion done) override;
  RequestId postLargeForm(const std::string& url, const std::string& data, Completion done) override;
  RequestId download(const std::string& url, Completion done) override;
  void cancel(RequestId request) override;
  // The inner transport's requests: one per address however many callers wait for it.
  std::size_t inFlight() const override;

 private:
  struct Download {
    RequestId inner = 0;
    std::map<RequestId, Completion> callers;
  };

  using Post = RequestId (HttpTransport::*)(const std::string&, const std::string&, Completion);
  RequestId post(const std::string& url, const std::string& data, Completion done, Post kind);
  void finish(const std::string& url, HttpResult&& result);
  void cancelIfUnwanted(const std::string& url);

  HttpTransport& inner_;
  EventLoop& loop_;
  RequestId lastId_ = 0;
  std::map<std::string, Download> downloads_;
  std::unordered_map<RequestId, std::string> urlOf_;
  std::unordered_map<RequestId, RequestId> posts_;
  // Work posted to the loop holds this weakly: a transport gone by then does nothing.
  std::shared_ptr<SharedDownloads*> self_;
};

}  // namespace lumo::net
