/*
 * Builds the app's runtime and its HTTP chain on one event loop: the runtime gets a pointer to the
 * shared downloads, which work on the curl transport. The destructor takes the chain apart from
 * the user's end.
 */
#include "platform/host/HostRuntime.hpp"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <system_error>

namespace lumo::host {

namespace {

net::CurlOptions curlOptions() {
  net::CurlOptions options;
#ifdef LUMO_ALLOW_CLEARTEXT_HTTP
  options.allowCleartext = true;
#endif
  return options;
}

}  // namespace

HostRuntime::HostRuntime(const std::filesystem::path& storageDir, const std::filesystem::path& installDir)
    : loop_(clock_) {
  // A folder that cannot be created does not throw here.
  std::error_code ignored;
  std::filesystem::create_directories(storageDir, ignored);
  runtime_ = std::make_unique<Runtime>(loop_, DeviceFacts{}, storageDir, installDir);
  transport_ = std::make_unique<net::CurlTransport>(loop_, curlOptions());
  downloads_ = std::make_unique<net::SharedDownloads>(*transport_, loop_);
  runtime_->setHttp(downloads_.get());
}

HostRuntime::~HostRuntime() {
  // The runtime must let go of the downloads before they are destroyed, and the downloads must go
  // before the transport they refer to.
  runtime_->setHttp(nullptr);
  downloads_.reset();
  transport_.reset();
  runtime_.reset();
}

std::filesystem::path HostRuntime::defaultStorageDir() {
  char* path = SDL_GetPrefPath("lumo", "lumo-mobile");
  if (path == nullptr) return std::filesystem::temp_directory_path() / "lumo-mobile";
  std::filesystem::path folder(path);
  // SDL hands over ownership of the string, so it is freed once copied.
  SDL_free(path);
  return folder;
}

}  // namespace lumo::host
