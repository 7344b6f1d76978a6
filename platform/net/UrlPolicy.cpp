/*
 * Judges an address from its text alone, using libcurl's URL parser for the scheme and host.
 * refusalOf() returns a short reason or nothing, and asks isLoopbackHost() only for plain http
 * that no setting allows.
 */
#include "platform/net/UrlPolicy.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <strings.h>

#include <cstring>
#include <memory>

namespace lumo::net {

namespace {

struct UrlHandleDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

CurlText partOf(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  // libcurl allocates the text, so it has to be released with curl_free, which CurlText does.
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
  return CurlText(text);
}

bool isCleartextAllowedByBuild() {
#ifdef LUMO_ALLOW_CLEARTEXT_HTTP
  return true;
#else
  return false;
#endif
}

}  // namespace

bool isLoopbackHost(std::string_view host) {
  // inet_pton takes no brackets, so "[::1]" has to become "::1" first.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string name(host);
  if (strcasecmp(name.c_str(), "localhost") == 0) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, name.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::optional<std::string> refusalOf(const std::string& url, bool allowCleartext) {
  std::unique_ptr<CURLU, UrlHandleDeleter> parsed(curl_url());
  // With flags of 0 libcurl assumes no scheme, so "example.com/a" counts as malformed.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return "malformed address";
  CurlText scheme = partOf(parsed.get(), CURLUPART_SCHEME);
  CurlText host = partOf(parsed.get(), CURLUPART_HOST);
  if (!scheme || !host) return "malformed address";
  if (strcasecmp(scheme.get(), "https") == 0) return std::nullopt;
  if (strcasecmp(scheme.get(), "http") != 0) return std::string("unsupported scheme ") + scheme.get();
  if (allowCleartext || isCleartextAllowedByBuild() || isLoopbackHost(host.get())) return std::nullopt;
  return "plain http refused for a host other than loopback";
}

}  // namespace lumo::net
