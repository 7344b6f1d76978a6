#include "platform/net/CurlOutcome.hpp"

namespace lumo::net {

namespace {

// | curl result / HTTP status                                       | Outcome      |
// |-----------------------------------------------------------------|--------------|
// | CURLE_OK with a 2xx status (an empty body too)                  | Answer       |
// | CURLE_OK with any other final status (3xx, 4xx, 5xx, ...)       | IoError      |
// | COULDNT_RESOLVE_HOST, COULDNT_RESOLVE_PROXY, COULDNT_CONNECT,   | IoError      |
// | OPERATION_TIMEDOUT (also our time limit), SEND_ERROR,           |              |
// | RECV_ERROR, GOT_NOTHING, PARTIAL_FILE, WEIRD_SERVER_REPLY,      |              |
// | HTTP2, HTTP2_STREAM, HTTP3, QUIC_CONNECT_ERROR                  |              |
// | URL_MALFORMAT, UNSUPPORTED_PROTOCOL, NOT_BUILT_IN, FAILED_INIT, | NetworkError |
// | OUT_OF_MEMORY, BAD_FUNCTION_ARGUMENT, PEER_FAILED_VERIFICATION, |              |
// | USE_SSL_FAILED, every CURLE_SSL_* result                        |              |
// | (before curl: a refused address or scheme, a transfer curl      | NetworkError |
// |  would not start; see UrlPolicy and CurlTransport)              |              |
// | any other curl result                                           | IoError      |
//
// IoError means "the service did not give an answer this time": the app drops the
// request and probes until the service answers again, so transient faults and error
// statuses belong here. NetworkError means "this request cannot be made as asked"
// (bad address, scheme, TLS trust): sending it again would fail the same way, so the
// app stops. Unknown results count as IoError, because probing recovers from them.
bool isNetworkError(CURLcode code) {
  switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_NOT_BUILT_IN:
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_BAD_FUNCTION_ARGUMENT:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
      return true;
    default:
      return false;
  }
}

}  // namespace

HttpResult curlOutcome(CURLcode code, long httpStatus, std::string body, std::string_view errorText) {
  const int status = static_cast<int>(httpStatus);
  if (code != CURLE_OK) {
    std::string detail = errorText.empty() ? std::string(curl_easy_strerror(code)) : std::string(errorText);
    return HttpResult{isNetworkError(code) ? Outcome::NetworkError : Outcome::IoError, {}, status, std::move(detail)};
  }
  if (status >= 200 && status < 300) return HttpResult{Outcome::Answer, std::move(body), status, {}};
  return HttpResult{Outcome::IoError, {}, status, "HTTP status " + std::to_string(status)};
}

}  // namespace lumo::net
