#pragma once
// The reference shop as a child process for whole-process benchmarks: shop_service on
// a free loopback port with its database and log in a fresh temporary folder, stopped
// (and the folder removed) when this object goes.
#include "bench/TemporaryFolder.hpp"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lumo::bench {

class ShopProcess {
 public:
  // Starts the shop with the extra arguments and waits until it listens (its first
  // start seeds the catalogue). Throws std::runtime_error when it does not come up.
  ShopProcess(const std::filesystem::path& binary, const std::vector<std::string>& arguments);
  ~ShopProcess();
  ShopProcess(const ShopProcess&) = delete;
  ShopProcess& operator=(const ShopProcess&) = delete;

  // The shop's base address, e.g. "http://127.0.0.1:40123".
  const std::string& url() const { return url_; }
  // The shop's resident memory now, from /proc, in bytes.
  std::size_t residentBytes() const;

 private:
  void spawn(const std::filesystem::path& binary, const std::vector<std::string>& arguments);
  std::string waitForListeningLine() const;
  void stop();

  TemporaryFolder folder_{"lumo-bench-shop"};
  pid_t pid_ = -1;
  std::string url_;
};

}  // namespace lumo::bench
