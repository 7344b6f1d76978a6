#include "platform/net/CurlTransport.hpp"

#include "platform/net/CurlOutcome.hpp"
#include "platform/net/UrlPolicy.hpp"
#include "platform/runtime/Trace.hpp"

#include <curl/curl.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lumo::net {

namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Loopback traffic never goes through a proxy named in the environment.
constexpr const char* kNoProxyHosts = "localhost,127.0.0.0/8,::1";

}  // namespace

struct CurlTransport::Impl {
  // One request: its completion and, once started, its curl handle and answer so far.
  struct Transfer {
    Transfer(CURLM* multi, Completion done, std::string url, std::size_t limit)
        : multi(multi), done(std::move(done)), url(std::move(url)), limit(limit) {}
    ~Transfer() {
      if (easy != nullptr) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
      }
      curl_slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURLM* multi;
    Completion done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::size_t limit;     // the most bytes of body taken
    bool tooLarge = false; // the body passed the limit and was cut off
    std::string body;
    char error[CURL_ERROR_SIZE] = {};
  };

  // Returning less than was given makes curl end the transfer with a write error.
  static std::size_t appendWithinLimit(char* data, std::size_t size, std::size_t count, void* transfer) {
    Transfer& t = *static_cast<Transfer*>(transfer);
    const std::size_t length = size * count;
    if (length > t.limit - t.body.size()) {
      t.tooLarge = true;
      return 0;
    }
    t.body.append(data, length);
    return length;
  }

  Impl(EventLoop& loop, CurlOptions options) : loop(loop), options(options) {
    initCurlOnce();
    multi = curl_multi_init();
    poller = loop.addPoller([this] { poll(); });
  }

  ~Impl() {
    loop.removePoller(poller);
    transfers.clear();
    curl_multi_cleanup(multi);
  }

  RequestId start(const std::string& url, const std::optional<std::string>& formData, Completion done) {
    RequestId id = ++lastId;
    const std::size_t limit = formData ? options.maxAnswerBytes : options.maxDownloadBytes;
    Transfer& transfer =
        *transfers.emplace(id, std::make_unique<Transfer>(multi, std::move(done), url, limit)).first->second;
    if (std::optional<std::string> refusal = refusalOf(url, options.allowCleartext)) {
      failLater(id, *refusal);
    } else if (!configure(transfer, id, url, formData) || curl_multi_add_handle(multi, transfer.easy) != CURLM_OK) {
      failLater(id, "the transfer could not be started");
    }
    return id;
  }

  bool configure(Transfer& t, RequestId id, const std::string& url, const std::optional<std::string>& formData) {
    t.easy = curl_easy_init();
    if (t.easy == nullptr) return false;
    bool ok = curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    curl_easy_setopt(t.easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, appendWithinLimit);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit));
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeLimitMs));
    curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.easy, CURLOPT_NOPROXY, kNoProxyHosts);
    // "": every coding this libcurl decodes (gzip at least); answers arrive decoded.
    curl_easy_setopt(t.easy, CURLOPT_ACCEPT_ENCODING, "");
    return ok && (formData ? configurePost(t, *formData) : curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L) == CURLE_OK);
  }

  // Body "data=" + the URL-encoded text; our only header is the form's content type,
  // and curl's "Expect: 100-continue" is switched off.
  static bool configurePost(Transfer& t, const std::string& data) {
    char* escaped = curl_easy_escape(t.easy, data.data(), static_cast<int>(data.size()));
    if (escaped == nullptr) return false;
    const std::string body = std::string("data=") + escaped;
    curl_free(escaped);
    t.headers = curl_slist_append(t.headers, "Content-Type: application/x-www-form-urlencoded");
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(t.easy, CURLOPT_POST, 1L);
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    return t.headers != nullptr && curl_easy_setopt(t.easy, CURLOPT_COPYPOSTFIELDS, body.c_str()) == CURLE_OK;
  }

  // A request that fails before any traffic still ends on a later turn, never inside
  // the call that made it.
  void failLater(RequestId id, std::string reason) {
    std::weak_ptr<void> alive = aliveToken;
    loop.post([this, alive, id, reason = std::move(reason)] {
      if (alive.expired()) return;
      complete(id, HttpResult{Outcome::NetworkError, {}, 0, reason});
    });
  }

  void complete(RequestId id, const HttpResult& result) {
    auto node = transfers.extract(id);
    if (node.empty()) return;
    Completion done = std::move(node.mapped()->done);
    node.mapped().reset();
    done(result);
  }

  void poll() {
    if (transfers.empty()) return;
    int running = 0;
    curl_multi_perform(multi, &running);
    // Collect first: completions may start or cancel requests, which changes the multi.
    std::vector<std::pair<RequestId, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE) finished.emplace_back(idOf(message->easy_handle), message->data.result);
    }
    std::weak_ptr<void> alive = aliveToken;
    for (const auto& [id, code] : finished) {
      if (alive.expired()) return;
      auto it = transfers.find(id);
      if (it == transfers.end()) continue;
      complete(id, outcomeOf(*it->second, code));
    }
  }

  static RequestId idOf(CURL* easy) {
    char* stored = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &stored);
    return static_cast<RequestId>(reinterpret_cast<std::uintptr_t>(stored));
  }

  static HttpResult outcomeOf(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_FILESIZE_EXCEEDED || t.tooLarge) return refusedAsTooLarge(t, status);
    return curlOutcome(code, status, std::move(t.body), t.error);
  }

  static HttpResult refusedAsTooLarge(Transfer& t, long status) {
    std::string detail = "answer larger than " + std::to_string(t.limit) + " bytes refused";
    trace(detail + ": " + t.url);
    std::string().swap(t.body);
    return HttpResult{Outcome::IoError, {}, static_cast<int>(status), std::move(detail)};
  }

  EventLoop& loop;
  CurlOptions options;
  CURLM* multi = nullptr;
  EventLoop::Id poller = 0;
  RequestId lastId = 0;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers;
  // Expires with this object, so work posted to the loop can tell it is gone.
  std::shared_ptr<void> aliveToken = std::make_shared<int>(0);
};

CurlTransport::CurlTransport(EventLoop& loop, CurlOptions options)
    : impl_(std::make_unique<Impl>(loop, options)) {}

CurlTransport::~CurlTransport() = default;

HttpTransport::RequestId CurlTransport::postForm(const std::string& url, const std::string& data, Completion done) {
  return impl_->start(url, data, std::move(done));
}

HttpTransport::RequestId CurlTransport::download(const std::string& url, Completion done) {
  return impl_->start(url, std::nullopt, std::move(done));
}

void CurlTransport::cancel(RequestId request) { impl_->transfers.erase(request); }

std::size_t CurlTransport::inFlight() const { return impl_->transfers.size(); }

}  // namespace lumo::net
