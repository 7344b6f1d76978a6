// shop_service: the reference shop that the app is developed and tested against.
#include <atomic>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerOptions.hpp"
#include "server/ShopServer.hpp"

namespace {

// Blocks SIGINT and SIGTERM in every thread started from now on, so that one thread can
// wait for them and stop the server in an orderly way.
sigset_t blockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

// Each open connection takes a file descriptor: the soft limit (often 1024) is raised
// towards the hard one, enough for the connection cap and the database's own files.
void allowOpenConnections(std::size_t connections) {
  constexpr rlim_t kForFiles = 64;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(connections) + kForFiles);
  if (wanted <= limit.rlim_cur) return;
  limit.rlim_cur = wanted;
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
  using lumo::shop::ServerOptions;
  try {
    const auto options = ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    allowOpenConnections(options.maxConnections);
    const sigset_t stopSignals = blockStopSignals();
    lumo::shop::ShopServer server(options);
    const int port = server.bind();
    std::cerr << "shop_service: listening on " << (options.certificate.empty() ? "http" : "https")
              << "://" << options.host << ':' << port << '\n';
    std::atomic<bool> signalled = false;
    std::thread stopper([&server, &signalled, stopSignals] {
      int received = 0;
      sigwait(&stopSignals, &received);
      signalled = true;
      server.stop();
    });
    server.run();
    // The server stopped by itself: wake the waiting thread so that it can end.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  } catch (const std::invalid_argument& error) {
    std::cerr << "shop_service: " << error.what() << '\n' << ServerOptions::usage();
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "shop_service: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
