#pragma once
// The whole app on a headless phone: manual clock, scripted transport (downloads shared
// per address), a fresh storage
// folder holding a stored catalogue, a 320 x 480 stage with Game as its root, started
// with an asset set that has every texture the app names (solid colours), and fingers.
#include "platform/display/Stage.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/net/SharedDownloads.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace lumo {
class AssetManager;
}

class CategoriesList;
class MainScreen;

class ShellFixture : public ::testing::Test {
 protected:
  // A phone's stage by default; tablets have one 384 units wide.
  explicit ShellFixture(double stageWidth = 320, double stageHeight = 480);
  ~ShellFixture() override;

  // Writes the settings file that the start reads (the data of this version, or on a
  // first start a record without data), then starts the app.
  // Without an asset set, solid-colour textures stand in for the app's pictures.
  void start(const boost::json::object& storedData = {}, bool firstStart = false,
             std::shared_ptr<lumo::AssetManager> assets = nullptr);
  // Runs what is due, hands decoded pictures over, and plays `ms` of time (timers
  // and the stage's animations) in 16 ms frames.
  void play(double ms = 0);

  // ---- fingers (stage coordinates) ----
  void press(double x, double y, int id = 1);
  void moveTo(double x, double y, int id = 1);
  void release(double x, double y, int id = 1);
  void tap(double x, double y);
  void drag(double x1, double y1, double x2, double y2, int steps = 10);
  // Two fingers around (cx, cy) from `from` apart to `to` apart, horizontally.
  void pinch(double cx, double cy, double from, double to, int steps = 10);

  // ---- the catalogue ----
  static boost::json::object category(const std::string& id, const std::string& parent, const std::string& position,
                                      const std::string& name, bool active = true);
  // A product carrying pictures (the promotion product when id is "1722").
  static boost::json::object productWithPictures(const std::string& id, std::initializer_list<const char*> pictures);
  // A JPEG picture of the given size.
  static std::string jpeg(int width, int height);
  // Answers every pending picture download with a picture of 320 x 160.
  void answerPictures();
  std::size_t pendingDownloads() const;

  // Lays out every control on the stage, as drawing a frame does.
  void layOut();

  MainScreen& mainScreen() const;
  CategoriesList* categoryScreen() const;
  std::shared_ptr<lumo::DisplayObject> content() const;
  Game& game() const { return *game_; }

  static constexpr const char* kShop = "http://shop.test";

  std::filesystem::path storage_;
  lumo::ManualClock clock_;
  lumo::EventLoop loop_{clock_};
  lumo::net::FakeTransport http_{loop_};
  // What the app's requests go through, as on the device: one download per address.
  lumo::net::SharedDownloads downloads_{http_, loop_};
  std::unique_ptr<lumo::Runtime> runtime_;
  std::shared_ptr<lumo::Stage> stage_;
  std::shared_ptr<Game> game_;
};
