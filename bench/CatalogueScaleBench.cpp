// The reference shop with a generated catalogue of 10 000 and 100 000 products, over
// loopback as the app's transport asks (libcurl, every coding it decodes):
// - restart-wire-bytes-ratio: bytes on the wire of a restart's first load, sent with the
//   stamps of a first start's answer and nothing changed since, over the first start's;
// - shop-firstload-rss-growth-mb: how much the shop's resident memory grows over 200
//   first loads (four clients at once, after a few to warm up). These go without
//   compression, so that the figure is the service's own memory and the run stays short.
#include "bench/ShopProcess.hpp"

#include <boost/json.hpp>
#include <curl/curl.h>

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWarmUpLoads = 8;
constexpr int kMeasuredLoads = 200;
constexpr int kClients = 4;
constexpr auto kSettle = std::chrono::seconds(2);

std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

std::size_t dropBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

struct Transfer {
  std::size_t wireBytes = 0;
  std::string body;  // decoded, when kept
};

Transfer firstLoad(const std::string& url, const boost::json::object& options, bool compressed, bool keep) {
  const boost::json::object envelope{{"lang", "hu"}, {"action", "reqFirstLoad"}, {"options", options}};
  Transfer transfer;
  CURL* easy = curl_easy_init();
  char* escaped = curl_easy_escape(easy, boost::json::serialize(envelope).c_str(), 0);
  const std::string form = std::string("data=") + escaped;
  curl_free(escaped);
  const std::string address = url + "/appservice/App.php";
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, form.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keep ? keepBody : dropBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.body);
  if (compressed) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, 300L);
  const CURLcode result = curl_easy_perform(easy);
  curl_off_t received = 0;
  curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
  curl_easy_cleanup(easy);
  if (result != CURLE_OK) throw std::runtime_error(std::string("first load failed: ") + curl_easy_strerror(result));
  transfer.wireBytes = static_cast<std::size_t>(received);
  return transfer;
}

void restartBytes(const lumo::bench::ShopProcess& shop, const std::string& size) {
  const Transfer first = firstLoad(shop.url(), {{"lastupdate", 0}}, true, true);
  const boost::json::value answer = boost::json::parse(first.body);
  const boost::json::object stamps{{"lastupdate", answer.at("now")}, {"lastCatMod", answer.at("reqLastCatModification")}};
  const Transfer restart = firstLoad(shop.url(), stamps, true, false);
  std::cerr << "first loads at " << size << ": first start " << first.wireBytes << " bytes on the wire, restart "
            << restart.wireBytes << '\n';
  std::cout << "restart-wire-bytes-ratio-" << size << ": "
            << static_cast<double>(restart.wireBytes) / static_cast<double>(first.wireBytes) << '\n';
}

void loadsAtOnce(const std::string& url, int loads) {
  std::vector<std::thread> clients;
  for (int client = 0; client < kClients; ++client) {
    clients.emplace_back([&url, loads, client] {
      for (int load = client; load < loads; load += kClients) firstLoad(url, {{"lastupdate", 0}}, false, false);
    });
  }
  for (std::thread& client : clients) client.join();
}

// A client has the last bytes before the shop's thread has let go of the answer: the
// memory is read once the serving threads are done.
double settledResidentBytes(const lumo::bench::ShopProcess& shop) {
  std::this_thread::sleep_for(kSettle);
  return static_cast<double>(shop.residentBytes());
}

void memoryGrowth(const lumo::bench::ShopProcess& shop, const std::string& size) {
  loadsAtOnce(shop.url(), kWarmUpLoads);
  const double before = settledResidentBytes(shop);
  loadsAtOnce(shop.url(), kMeasuredLoads);
  const double after = settledResidentBytes(shop);
  std::cerr << "shop memory at " << size << ": " << before / 1e6 << " MB after the warm-up, " << after / 1e6
            << " MB after " << kMeasuredLoads << " more first loads\n";
  std::cout << "shop-firstload-rss-growth-mb-" << size << ": " << (after - before) / 1e6 << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  try {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::vector<int> sizes = {10000, 100000};
    if (argc > 1) sizes = {std::stoi(argv[1])};
    for (int products : sizes) {
      lumo::bench::ShopProcess shop(LUMO_BENCH_SHOP_SERVICE,
                                    {"--seed-products", std::to_string(products), "--seed-category", "11"});
      const std::string size = std::to_string(products / 1000) + "k";
      restartBytes(shop, size);
      memoryGrowth(shop, size);
    }
    curl_global_cleanup();
  } catch (const std::exception& error) {
    std::cerr << "bench_catalogue_scale: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
