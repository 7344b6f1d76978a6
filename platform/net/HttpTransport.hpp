#pragma once
// The app's HTTP: a form POST with the single field "data" and a raw GET download.
// Completions run on the event thread, exactly once per request, never from inside
// the call that started the request. A completion owns its result: it may move the
// body out (a catalogue answer is hundreds of megabytes, too many to copy in a turn).
#include "platform/net/HttpResult.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace lumo::net {

class HttpTransport {
 public:
  using RequestId = std::uint64_t;
  using Completion = std::function<void(HttpResult&&)>;

  virtual ~HttpTransport() = default;

  // POST url, body "data=" + URL-encoded data, application/x-www-form-urlencoded.
  virtual RequestId postForm(const std::string& url, const std::string& data, Completion done) = 0;
  // The same POST for an answer that may hold a whole catalogue, which a transport
  // with a limit on answers allows more room (a transport that passes requests on
  // passes this one on as it is).
  virtual RequestId postLargeForm(const std::string& url, const std::string& data, Completion done) = 0;
  // GET url; the answer's body is the raw bytes.
  virtual RequestId download(const std::string& url, Completion done) = 0;
  // Ends a request without calling its completion.
  virtual void cancel(RequestId request) = 0;
  // Requests started and not yet completed or cancelled.
  virtual std::size_t inFlight() const = 0;
};

}  // namespace lumo::net
