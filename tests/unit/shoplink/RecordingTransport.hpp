#pragma once
// Passes every request on to a real transport and keeps the "data" of each post, so a
// test can see what the client sent over the wire.
#include "platform/net/HttpTransport.hpp"

#include <string>
#include <vector>

class RecordingTransport : public lumo::net::HttpTransport {
 public:
  explicit RecordingTransport(lumo::net::HttpTransport& inner) : inner_(inner) {}

  RequestId postForm(const std::string& url, const std::string& data, Completion done) override;
  RequestId postLargeForm(const std::string& url, const std::string& data, Completion done) override;
  RequestId download(const std::string& url, Completion done) override;
  void cancel(RequestId request) override;
  std::size_t inFlight() const override;

  const std::vector<std::string>& posts() const { return posts_; }

 private:
  lumo::net::HttpTransport& inner_;
  std::vector<std::string> posts_;
};
