/*
 * Records the body of each form post and hands the request to the wrapped transport, whose request
 * ids and in-flight count come back unchanged; downloads and cancels are forwarded unrecorded.
 */
#include "RecordingTransport.hpp"

RecordingTransport::RequestId RecordingTransport::postForm(const std::string& url, const std::string& data,
                                                           Completion done) {
  // Kept before forwarding, so the entry is there even if the inner call completes at once.
  posts_.push_back(data);
  return inner_.postForm(url, data, std::move(done));
}

RecordingTransport::RequestId RecordingTransport::postLargeForm(const std::string& url, const std::string& data,
                                                                Completion done) {
  posts_.push_back(data);
  return inner_.postLargeForm(url, data, std::move(done));
}

RecordingTransport::RequestId RecordingTransport::download(const std::string& url, Completion done) {
  return inner_.download(url, std::move(done));
}

void RecordingTransport::cancel(RequestId request) { inner_.cancel(request); }

std::size_t RecordingTransport::inFlight() const { return inner_.inFlight(); }
