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
#include <thread>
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

// The transfers run on one worker thread of their own: reading the sockets and decoding
// compressed answers (a catalogue is megabytes) never hold up the event thread. The
// event thread configures each transfer and hands it over; the worker posts each
// finished transfer's result back, where its completion runs.
struct CurlTransport::Impl {
  // One request's curl handle and answer so far; the worker's once handed over.
  struct Transfer {
    Transfer(RequestId id, std::string url, std::size_t limit) : id(id), url(std::move(url)), limit(limit) {}
    ~Transfer() {
      if (easy != nullptr) {
        if (multi != nullptr) curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
      }
      curl_slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    RequestId id;
    CURLM* multi = nullptr;  // set once the worker has added it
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
    worker = std::thread([this] { work(); });
  }

  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
    running.clear();
    handedOver.clear();
    curl_multi_cleanup(multi);
  }

  // ---- event thread ----

  RequestId start(const std::string& url, const std::optional<std::string>& formData, std::size_t limit,
                  Completion done) {
    RequestId id = ++lastId;
    pending.emplace(id, std::move(done));
    auto transfer = std::make_unique<Transfer>(id, url, limit);
    if (std::optional<std::string> refusal = refusalOf(url, options.allowCleartext)) {
      failLater(id, *refusal);
    } else if (!configure(*transfer, id, url, formData)) {
      failLater(id, kNotStarted);
    } else {
      {
        std::lock_guard lock(mutex);
        handedOver.push_back(std::move(transfer));
      }
      curl_multi_wakeup(multi);
    }
    return id;
  }

  void cancel(RequestId id) {
    if (pending.erase(id) == 0) return;
    {
      std::lock_guard lock(mutex);
      cancelled.push_back(id);
    }
    curl_multi_wakeup(multi);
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
    post(id, HttpResult{Outcome::NetworkError, {}, 0, std::move(reason)}, {});
  }

  // Any thread: the result's completion runs on the event thread, unless the request
  // was cancelled (or the transport is gone) by then.
  void post(RequestId id, HttpResult result, std::string traceLine) {
    loop.post([this, alive = alive, id, result = std::move(result), traceLine = std::move(traceLine)]() mutable {
      if (alive.expired()) return;
      if (!traceLine.empty()) trace(traceLine);
      complete(id, std::move(result));
    });
  }

  void complete(RequestId id, HttpResult&& result) {
    auto node = pending.extract(id);
    if (node.empty()) return;
    node.mapped()(std::move(result));
  }

  // ---- worker ----

  void work() {
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> added;
      std::vector<RequestId> ended;
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
        added.swap(handedOver);
        ended.swap(cancelled);
      }
      for (std::unique_ptr<Transfer>& transfer : added) add(std::move(transfer));
      for (RequestId id : ended) running.erase(id);
      int active = 0;
      curl_multi_perform(multi, &active);
      finishDone();
      curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
    }
  }

  void add(std::unique_ptr<Transfer> transfer) {
    if (curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
      post(transfer->id, HttpResult{Outcome::NetworkError, {}, 0, kNotStarted}, {});
      return;
    }
    transfer->multi = multi;
    const RequestId id = transfer->id;
    running.emplace(id, std::move(transfer));
  }

  void finishDone() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      const CURLcode code = message->data.result;
      auto it = running.find(idOf(message->easy_handle));
      if (it == running.end()) continue;
      std::string traceLine;
      HttpResult result = outcomeOf(*it->second, code, traceLine);
      const RequestId id = it->first;
      running.erase(it);
      post(id, std::move(result), std::move(traceLine));
    }
  }

  static RequestId idOf(CURL* easy) {
    char* stored = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &stored);
    return static_cast<RequestId>(reinterpret_cast<std::uintptr_t>(stored));
  }

  static HttpResult outcomeOf(Transfer& t, CURLcode code, std::string& traceLine) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_FILESIZE_EXCEEDED || t.tooLarge) return refusedAsTooLarge(t, status, traceLine);
    return curlOutcome(code, status, std::move(t.body), t.error);
  }

  static HttpResult refusedAsTooLarge(Transfer& t, long status, std::string& traceLine) {
    std::string detail = "answer larger than " + std::to_string(t.limit) + " bytes refused";
    traceLine = detail + ": " + t.url;
    std::string().swap(t.body);
    return HttpResult{Outcome::IoError, {}, static_cast<int>(status), std::move(detail), true};
  }

  static constexpr const char* kNotStarted = "the transfer could not be started";
  // The longest the worker sleeps with nothing to do (a hand-over wakes it at once).
  static constexpr int kIdleWaitMs = 1000;

  EventLoop& loop;
  CurlOptions options;
  CURLM* multi = nullptr;
  // Event thread.
  RequestId lastId = 0;
  std::map<RequestId, Completion> pending;
  // Expires with this object, so results posted to the loop can tell it is gone.
  std::shared_ptr<void> aliveToken = std::make_shared<int>(0);
  std::weak_ptr<void> alive = aliveToken;
  // Handed from the event thread to the worker.
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> handedOver;
  std::vector<RequestId> cancelled;
  bool stopping = false;
  // Worker.
  std::map<RequestId, std::unique_ptr<Transfer>> running;
  std::thread worker;
};

CurlTransport::CurlTransport(EventLoop& loop, CurlOptions options)
    : impl_(std::make_unique<Impl>(loop, options)) {}

CurlTransport::~CurlTransport() = default;

HttpTransport::RequestId CurlTransport::postForm(const std::string& url, const std::string& data, Completion done) {
  return impl_->start(url, data, impl_->options.maxAnswerBytes, std::move(done));
}

HttpTransport::RequestId CurlTransport::postLargeForm(const std::string& url, const std::string& data,
                                                      Completion done) {
  return impl_->start(url, data, impl_->options.maxLargeAnswerBytes, std::move(done));
}

HttpTransport::RequestId CurlTransport::download(const std::string& url, Completion done) {
  return impl_->start(url, std::nullopt, impl_->options.maxDownloadBytes, std::move(done));
}

void CurlTransport::cancel(RequestId request) { impl_->cancel(request); }

std::size_t CurlTransport::inFlight() const { return impl_->pending.size(); }

}  // namespace lumo::net
