#pragma once
// The client against the reference shop: the shop runs in-process on a free loopback
// port with a fresh database, the app talks to it through the real request queue, a
// real event loop on the steady clock and the libcurl transport, and every answer goes
// through the real dispatcher into the settings store of a private storage folder.
#include "RecordingTransport.hpp"
#include "ShopHarness.hpp"

#include "platform/json/Json.hpp"
#include "platform/net/CurlTransport.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/RealClock.hpp"
#include "platform/runtime/Runtime.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ShopLink : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "anna@example.hu";
  static constexpr const char* kPassword = "correct horse 1";

  ShopLink();
  // Against a shop started with these options (a fault rate, say).
  explicit ShopLink(ShopHarness::Options shopOptions);
  ~ShopLink() override;

  // Turns the loop until no request is queued or on the wire; the wait is bounded by
  // real time, as the peer is a real socket.
  void settle();

  // What went out: the parsed "data" of every post, and of the last one.
  std::vector<boost::json::value> posted() const;
  boost::json::value lastPosted() const;

  // The settings record as "prefs.conf" holds it.
  boost::json::value storedRecord() const;
  // The store keeps the file and the in-memory copy the same after every call.
  void expectStoredAsInMemory() const;
  const boost::json::value* setting(std::initializer_list<std::string_view> path) const;
  std::string settingText(std::initializer_list<std::string_view> path) const;
  // Starts the app again from the file as it stands.
  void restart();

  // Steps of a shopper, each sent through the app's own sender and settled.
  void firstLoad();
  void registerCustomer(const std::string& password = kPassword);
  void signIn(const std::string& password);
  void addToCart(const std::pair<std::string, std::string>& combination, int quantity);
  void addAddress();
  void fetchShopConstants();
  // The four choices of the cart page: the first stored address for both, the carrier
  // and the payment method.
  void chooseForOrder(const std::string& carrier, const std::string& payment);
  // The cart page's net total: net unit price times quantity over the shown lines.
  double cartNetTotal() const;

  // Product and combination ids (texts) of `count` different products that have stock.
  std::vector<std::pair<std::string, std::string>> stockedCombinations(int count);
  // The new-address record as the address page builds it for the stored customer.
  boost::json::object newAddress() const;

  ShopHarness shop_;
  std::filesystem::path storage_;
  lumo::RealClock clock_;
  lumo::EventLoop loop_;
  lumo::net::CurlTransport curl_;
  RecordingTransport transport_;
  lumo::Runtime runtime_;
};
