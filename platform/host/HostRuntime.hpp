#pragma once
// What both hosts run the app on: the real clock, the event loop, the current Runtime
// and the HTTP transport on curl (downloads shared per address). The host that drives
// it fills in the device facts once it has the display.
#include "platform/net/CurlTransport.hpp"
#include "platform/net/SharedDownloads.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/RealClock.hpp"
#include "platform/runtime/Runtime.hpp"

#include <filesystem>
#include <memory>

namespace lumo::host {

class HostRuntime {
 public:
  // Creates the storage folder when it is missing.
  HostRuntime(const std::filesystem::path& storageDir, const std::filesystem::path& installDir);
  ~HostRuntime();
  HostRuntime(const HostRuntime&) = delete;
  HostRuntime& operator=(const HostRuntime&) = delete;

  Runtime& runtime() { return *runtime_; }

  // The app's private storage when the command line names none: SDL's pref path for
  // lumo/lumo-mobile (a temporary folder where SDL has none).
  static std::filesystem::path defaultStorageDir();

 private:
  RealClock clock_;
  EventLoop loop_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<net::CurlTransport> transport_;
  std::unique_ptr<net::SharedDownloads> downloads_;
};

}  // namespace lumo::host
