// shop_service: the reference shop that the app is developed and tested against.
#include <iostream>
#include <string>
#include <vector>

#include "server/ServerOptions.hpp"
#include "server/ShopServer.hpp"

int main(int argc, char** argv) {
  using lumo::shop::ServerOptions;
  try {
    const auto options = ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    lumo::shop::ShopServer server(options);
    const int port = server.bind();
    std::cerr << "shop_service: listening on " << (options.certificate.empty() ? "http" : "https")
              << "://" << options.host << ':' << port << '\n';
    server.run();
  } catch (const std::invalid_argument& error) {
    std::cerr << "shop_service: " << error.what() << '\n' << ServerOptions::usage();
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "shop_service: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
