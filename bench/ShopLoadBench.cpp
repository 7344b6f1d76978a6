// The reference shop under load and abuse, over loopback against shop_service as a child
// process, each figure side by side in one run:
// - shop-keepalive-rps-ratio: requests per second of 200 clients on kept-open connections
//   over the same clients opening a new connection for every request;
// - shop-login-storm-ratio: catalogue requests per second while 20 clients send wrong
//   passwords, over the same without them;
// - shop-slow-conn-p99-ms: an honest request's p99 (each on a new connection) while 64
//   connections trickle their headers;
// - shop-held-conn-p99-ms: the same p99 while 1 000 connections are held open, half idle and
//   half trickling headers, the worse of plain HTTP and HTTPS (each also printed);
// - firstload-wire-bytes-ratio: bytes received for the first load of a 10 000-product
//   catalogue, through libcurl as the app asks for it, over its JSON size (with the byte
//   counts with and without compression).
// An argument names another shop_service to measure (an older build, for comparison).
#include "bench/HeldConnections.hpp"
#include "bench/ShopProcess.hpp"
#include "bench/TemporaryFolder.hpp"
#include "tests/unit/server/TestCertificate.hpp"

#include <curl/curl.h>
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kKeepAliveClients = 200;
constexpr int kCatalogueClients = 8;
constexpr int kStormClients = 20;
constexpr int kTricklers = 64;
constexpr auto kWindow = 3s;
constexpr int kFirstLoadProducts = 10000;
constexpr int kHeldConnections = 1000;

std::string form(const std::string& action, const std::string& options) {
  return "data=" + httplib::detail::encode_query_param(R"({"lang":"hu","action":")" + action +
                                                       R"(","options":)" + options + "}");
}

const std::string kStockForm = form("reqProdStock", R"({"id":1})");
const std::string kWrongPasswordForm = form("reqLogin", R"({"email":"anna@example.hu","passw":"wrong password"})");

std::unique_ptr<httplib::Client> clientOf(const std::string& url, bool keepAlive) {
  auto client = std::make_unique<httplib::Client>(url);
  client->set_keep_alive(keepAlive);
  client->set_tcp_nodelay(true);
  client->set_read_timeout(30, 0);
  client->enable_server_certificate_verification(false);
  return client;
}

bool post(httplib::Client& client, const std::string& body) {
  const auto result = client.Post("/appservice/App.php", body, "application/x-www-form-urlencoded");
  return result && result->status == 200;
}

// Runs `clients` threads that each repeat `request` on a client of their own for the
// window; gives the requests answered per second.
double requestsPerSecond(const std::string& url, int clients, bool keepAlive, const std::string& body) {
  std::atomic<long> answered = 0;
  const auto until = Clock::now() + kWindow;
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&] {
      const auto client = clientOf(url, keepAlive);
      while (Clock::now() < until) {
        if (post(*client, body)) ++answered;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  return static_cast<double>(answered) / std::chrono::duration<double>(kWindow).count();
}

// Threads that repeat a request until stopped (the abuse that runs beside a measurement).
class Background {
 public:
  Background(int threads, std::function<void(const std::atomic<bool>& stop)> work) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, work] { work(stop_); });
  }
  ~Background() {
    stop_ = true;
    for (auto& thread : threads_) thread.join();
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

 private:
  std::atomic<bool> stop_ = false;
  std::vector<std::thread> threads_;
};

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(rank, values.size() - 1)];
}

// Every attempt counts, answered or not (a request the shop never takes up counts with
// the client's time limit).
double honestP99Ms(const std::string& url) {
  std::vector<double> ms;
  const auto until = Clock::now() + kWindow;
  while (Clock::now() < until) {
    const auto client = clientOf(url, false);
    const auto started = Clock::now();
    post(*client, kStockForm);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
  }
  return percentile(ms, 0.99);
}

void registerAnna(const std::string& url) {
  const auto client = clientOf(url, false);
  post(*client, form("createNewCustomer", R"({"passwd":"correct horse 1","lastname":"Kovacs","firstname":"Anna",)"
                                          R"("email":"anna@example.hu","birthday":""})"));
}

void loadFigures(const std::filesystem::path& shopBinary) {
  lumo::bench::ShopProcess shop(shopBinary, {});
  const std::string& url = shop.url();
  registerAnna(url);

  const double fresh = requestsPerSecond(url, kKeepAliveClients, false, kStockForm);
  const double kept = requestsPerSecond(url, kKeepAliveClients, true, kStockForm);
  std::cout << "shop-keepalive-rps-ratio: " << kept / fresh << '\n';

  const double quiet = requestsPerSecond(url, kCatalogueClients, true, kStockForm);
  double stormy = 0;
  {
    Background storm(kStormClients, [&url](const std::atomic<bool>& stop) {
      const auto client = clientOf(url, true);
      while (!stop) post(*client, kWrongPasswordForm);
    });
    std::this_thread::sleep_for(200ms);
    stormy = requestsPerSecond(url, kCatalogueClients, true, kStockForm);
  }
  std::cout << "shop-login-storm-ratio: " << stormy / quiet << '\n';

  lumo::bench::HeldConnections tricklers(url, 0, kTricklers);
  std::this_thread::sleep_for(500ms);
  std::cout << "shop-slow-conn-p99-ms: " << honestP99Ms(url) << '\n';
}

// The p99 of new clients while the crowd is held, over plain HTTP or HTTPS.
double heldP99Ms(const std::filesystem::path& shopBinary, bool https) {
  lumo::bench::TemporaryFolder keys("lumo-bench-keys");
  std::vector<std::string> arguments;
  if (https) {
    TestCertificate::write(keys.path() / "cert.pem", keys.path() / "key.pem");
    arguments = {"--cert", (keys.path() / "cert.pem").string(), "--key", (keys.path() / "key.pem").string()};
  }
  lumo::bench::ShopProcess shop(shopBinary, arguments);
  lumo::bench::HeldConnections crowd(shop.url(), kHeldConnections / 2, kHeldConnections / 2);
  std::this_thread::sleep_for(500ms);
  return honestP99Ms(shop.url());
}

void heldFigures(const std::filesystem::path& shopBinary) {
  const double plain = heldP99Ms(shopBinary, false);
  const double secure = heldP99Ms(shopBinary, true);
  std::cout << "shop-held-conn-p99-ms-http: " << plain << '\n'
            << "shop-held-conn-p99-ms-https: " << secure << '\n'
            << "shop-held-conn-p99-ms: " << std::max(plain, secure) << '\n';
}

std::size_t countBody(char* data, std::size_t size, std::size_t count, void* total) {
  (void)data;
  *static_cast<std::size_t*>(total) += size * count;
  return size * count;
}

struct Transfer {
  std::size_t wireBytes = 0;
  std::size_t jsonBytes = 0;
};

// The first load as the app's transport asks for it; "" accepts every coding libcurl decodes.
Transfer firstLoad(const std::string& url, const char* acceptEncoding) {
  Transfer transfer;
  CURL* easy = curl_easy_init();
  const std::string body = form("reqFirstLoad", "{}");
  const std::string address = url + "/appservice/App.php";
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, countBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.jsonBytes);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, acceptEncoding);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, 120L);
  if (curl_easy_perform(easy) == CURLE_OK) {
    curl_off_t received = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    transfer.wireBytes = static_cast<std::size_t>(received);
  }
  curl_easy_cleanup(easy);
  return transfer;
}

void wireFigures(const std::filesystem::path& shopBinary) {
  lumo::bench::ShopProcess shop(shopBinary, {"--seed-products", std::to_string(kFirstLoadProducts)});
  const auto plain = firstLoad(shop.url(), nullptr);
  const auto packed = firstLoad(shop.url(), "");
  std::cout << "firstload-json-bytes: " << packed.jsonBytes << '\n'
            << "firstload-wire-bytes-plain: " << plain.wireBytes << '\n'
            << "firstload-wire-bytes-gzip: " << packed.wireBytes << '\n'
            << "firstload-wire-bytes-ratio: "
            << static_cast<double>(packed.wireBytes) / static_cast<double>(std::max<std::size_t>(packed.jsonBytes, 1))
            << '\n';
}

}  // namespace

// The held crowd and the clients beside it need more descriptors than the usual soft limit.
void allowManyConnections() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

int main(int argc, char** argv) {
  try {
    allowManyConnections();
    // TLS writes to a connection the shop has closed must fail, not end the bench.
    std::signal(SIGPIPE, SIG_IGN);
    const std::filesystem::path shopBinary = argc > 1 ? argv[1] : LUMO_BENCH_SHOP_SERVICE;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    loadFigures(shopBinary);
    heldFigures(shopBinary);
    wireFigures(shopBinary);
    curl_global_cleanup();
  } catch (const std::exception& error) {
    std::cerr << "bench_shop_load: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
