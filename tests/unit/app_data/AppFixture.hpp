#pragma once
// A headless app: manual clock, scripted transport, a private storage folder and the
// controller's shared state reset to a first start.
#include "platform/json/Json.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/FileIO.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"
#include "src/utils/ReadData.hpp"
#include "tests/support/TestStorage.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class AppFixture : public ::testing::Test {
 protected:
  AppFixture()
      : storage_(makeStorage()),
        loop_(clock_),
        transport_(loop_),
        runtime_(loop_, lumo::DeviceFacts{}, storage_, storage_) {
    runtime_.setHttp(&transport_);
    lumo::testsupport::resetController(storage_, "http://shop.test:8080");
  }

  ~AppFixture() override {
    Game::readfromnet.clear();
    Game::flushSettings();
    std::filesystem::remove_all(storage_);
  }

  static std::filesystem::path makeStorage() { return lumo::testsupport::makeTempFolder("lumo-app-data"); }

  // Runs what is due now (posted completions included).
  void pump() { loop_.advance(0); }

  // The "data" fields of every post so far, parsed.
  std::vector<boost::json::value> posted() const {
    std::vector<boost::json::value> out;
    for (const auto& request : transport_.requests())
      if (request.isPost) out.push_back(lumo::json::parseOr(request.data, nullptr));
    return out;
  }
  boost::json::value lastPosted() const { return posted().back(); }
  std::vector<std::string> postedActions() const {
    std::vector<std::string> out;
    for (const auto& request : posted()) out.push_back(lumo::json::toText(lumo::json::member(request, "action")));
    return out;
  }

  // Answers the oldest open request with `body` and lets the completion run.
  void answerOldest(const std::string& body) {
    transport_.respondOldest({lumo::net::Outcome::Answer, body, 200, {}});
    pump();
  }
  // Answers every queued request with an empty record until the queue is empty.
  void drainQueue() {
    while (!Game::readfromnet.empty()) {
      if (transport_.inFlight() > 0) answerOldest("{}");
      loop_.advance(1000);
    }
  }
  void failOldest(lumo::net::Outcome outcome) {
    transport_.respondOldest({outcome, {}, 0, "test"});
    pump();
  }

  void dispatch(const std::string& answerText) { Game::aa_loaded(boost::json::parse(answerText)); }

  boost::json::value fileRoot() const {
    Game::flushSettings();
    return lumo::json::parseOr(lumo::fileio::readFile(Game::settingsFile()).value_or(""), nullptr);
  }
  boost::json::value storedRecord() const {
    boost::json::value root = fileRoot();
    const boost::json::value* data = lumo::json::member(root, "data");
    return data != nullptr ? *data : boost::json::value(nullptr);
  }
  // Stores `members` as the settings record, the way an earlier run left it.
  void storeRecord(const std::string& members) {
    Game::flushSettings();
    boost::json::object root{{"valid", true}, {"data", boost::json::parse(members)}};
    lumo::fileio::writeFileAtomic(Game::settingsFile(), boost::json::serialize(root));
  }

  // Starts again from the file as it stands (rewritten, so the store has to parse it).
  void restartFromFile() {
    Game::flushSettings();
    lumo::fileio::writeFileAtomic(Game::settingsFile(), lumo::fileio::readFile(Game::settingsFile()).value());
    Game::settings = boost::json::object{};
    Game::firstLoaded = false;
    Game::aa_readwriteSOL();
  }

  const boost::json::value* setting(std::initializer_list<std::string_view> path) const {
    return lumo::json::walk(Game::settings, path);
  }

  std::filesystem::path storage_;
  lumo::ManualClock clock_;
  lumo::EventLoop loop_;
  lumo::net::FakeTransport transport_;
  lumo::Runtime runtime_;
};
