/*
 * Joins downloads of one URL into a single inner request and forwards posts singly, under ids from
 * its own counter. posts_ leads from such an id to the inner post; urlOf_ leads from a download's
 * id to its URL, and downloads_ from there to the inner request and the waiting completions.
 * finish() clears this state before it calls the completions, while cancel() leaves an emptied
 * entry for cancelIfUnwanted() to settle in a later loop turn.
 */
#include "platform/net/SharedDownloads.hpp"

#include <iterator>
#include <utility>

namespace lumo::net {

SharedDownloads::SharedDownloads(HttpTransport& inner, EventLoop& loop)
    : inner_(inner), loop_(loop), self_(std::make_shared<SharedDownloads*>(this)) {}

SharedDownloads::~SharedDownloads() {
  // The inner transport is held by reference and may live on, so requests still out are ended here
  // rather than left to complete.
  for (const auto& [id, innerId] : posts_) inner_.cancel(innerId);
  for (const auto& [url, download] : downloads_) inner_.cancel(download.inner);
}

HttpTransport::RequestId SharedDownloads::postForm(const std::string& url, const std::string& data, Completion done) {
  return post(url, data, std::move(done), &HttpTransport::postForm);
}

HttpTransport::RequestId SharedDownloads::postLargeForm(const std::string& url, const std::string& data,
                                                        Completion done) {
  return post(url, data, std::move(done), &HttpTransport::postLargeForm);
}

// Posts are passed on one for one, each as the kind of post it was.
HttpTransport::RequestId SharedDownloads::post(const std::string& url, const std::string& data, Completion done,
                                               Post kind) {
  const RequestId id = ++lastId_;
  std::weak_ptr<SharedDownloads*> self = self_;
  posts_[id] = (inner_.*kind)(url, data, [self, id, done = std::move(done)](HttpResult&& result) {
    // Dropped before done runs, so a completion that cancels its own id finds nothing to cancel.
    if (auto alive = self.lock()) (*alive)->posts_.erase(id);
    done(std::move(result));
  });
  return id;
}

HttpTransport::RequestId SharedDownloads::download(const std::string& url, Completion done) {
  const RequestId id = ++lastId_;
  auto known = downloads_.find(url);
  if (known == downloads_.end()) {
    std::weak_ptr<SharedDownloads*> self = self_;
    const RequestId innerId = inner_.download(url, [self, url](HttpResult&& result) {
      if (auto alive = self.lock()) (*alive)->finish(url, std::move(result));
    });
    // Stored once the inner call has returned, which relies on completions never running inside
    // that call: finish() would find no entry yet.
    known = downloads_.emplace(url, Download{innerId, {}}).first;
  }
  known->second.callers.emplace(id, std::move(done));
  urlOf_[id] = url;
  return id;
}

// The callers are taken out first: one that asks for the same address again from its
// completion starts a new download.
void SharedDownloads::finish(const std::string& url, HttpResult&& result) {
  auto found = downloads_.find(url);
  if (found == downloads_.end()) return;
  std::map<RequestId, Completion> callers = std::move(found->second.callers);
  downloads_.erase(found);
  for (const auto& [id, done] : callers) urlOf_.erase(id);
  // Each caller owns its result: the last one gets the download's, the others a copy.
  for (auto caller = callers.begin(); caller != callers.end(); ++caller)
    caller->second(std::next(caller) == callers.end() ? std::move(result) : HttpResult(result));
}

void SharedDownloads::cancel(RequestId request) {
  if (auto post = posts_.find(request); post != posts_.end()) {
    inner_.cancel(post->second);
    posts_.erase(post);
    return;
  }
  auto caller = urlOf_.find(request);
  if (caller == urlOf_.end()) return;
  // A copy, because erasing the map entry destroys the string that is still needed below.
  const std::string url = caller->second;
  urlOf_.erase(caller);
  auto found = downloads_.find(url);
  if (found == downloads_.end()) return;
  found->second.callers.erase(request);
  if (!found->second.callers.empty()) return;
  std::weak_ptr<SharedDownloads*> self = self_;
  loop_.post([self, url] {
    if (auto alive = self.lock()) (*alive)->cancelIfUnwanted(url);
  });
}

void SharedDownloads::cancelIfUnwanted(const std::string& url) {
  auto found = downloads_.find(url);
  // The download may have finished since cancel() posted this, or a new caller may have joined it;
  // in both cases there is nothing to cancel.
  if (found == downloads_.end() || !found->second.callers.empty()) return;
  inner_.cancel(found->second.inner);
  downloads_.erase(found);
}

std::size_t SharedDownloads::inFlight() const { return inner_.inFlight(); }

}  // namespace lumo::net
