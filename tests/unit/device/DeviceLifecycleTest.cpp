// The device host's lifecycle reports on the launcher: the system's background and
// foreground reports and its end, pushed into SDL's queue.
#include "platform/device/DeviceHost.hpp"
#include "platform/net/FakeTransport.hpp"
#include "src/utils/ReadData.hpp"
#include "tests/unit/device/PushedEvents.hpp"
#include "tests/unit/launch/LaunchFixture.hpp"

#include <algorithm>

namespace {

class DeviceLifecycleTest : public LaunchTest {
 protected:
  // The launcher starts first, because the host needs its runtime and stage. The event queue and
  // the request queue are emptied last, so what start-up left in them is not taken for an effect
  // of the reports under test.
  void launchOnDevice() {
    launch(phone(1080, 1920));
    runtime_->setHttp(&http_);
    lumo::host::HostOptions options;
    options.headless = true;
    host_ = std::make_unique<lumo::device::DeviceHost>(options, *runtime_);
    host_->attachApp([this] { return launcher_->stage().get(); }, nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Game::readfromnet.clear();
  }

  // The runtime keeps a pointer to this class's transport, so it is detached before that member is
  // destroyed. The shared game state is reset for the next test, and the base class cleans up
  // last.
  void TearDown() override {
    host_.reset();
    runtime_->setHttp(nullptr);
    Game::readfromnet.clear();
    Game::settings = boost::json::object();
    LaunchTest::TearDown();
  }

  // A signed-in customer stored, written in the background.
  static void changeTheStore() {
    // The customer record makes the later return to the foreground request a refresh; the marker
    // is what storedOnDisk() looks for in the file.
    Game::aa_readwriteSOL(boost::json::object{{"marker", "before the background"},
                                              {"customer", {{"id", "7"}, {"secure_key", "k"}}}});
  }
  bool storedOnDisk() const {
    const auto text = lumo::fileio::readFile(settingsFile());
    // A file that cannot be read counts as not stored.
    return text && text->find("before the background") != std::string::npos;
  }
  // Requests for the signed-in customer's record in the queue to the shop.
  static long customerRefreshes() {
    return std::count_if(Game::readfromnet.begin(), Game::readfromnet.end(), [](const auto& request) {
      return request->requestText().find("reqUserUpdate") != std::string::npos;
    });
  }

  lumo::net::FakeTransport http_{loop_};
  std::unique_ptr<lumo::device::DeviceHost> host_;
};

TEST_F(DeviceLifecycleTest, BackgroundFlushesTheStoreAndStopsTheDisplayForegroundRefreshes) {
  launchOnDevice();
  changeTheStore();
  PushedEvents::report(SDL_APP_WILLENTERBACKGROUND);
  host_->pumpEvents();
  EXPECT_TRUE(storedOnDisk()) << "on disk before the system may end the app";
  EXPECT_FALSE(runtime_->active());
  EXPECT_FALSE(stage().isStarted());

  PushedEvents::report(SDL_APP_DIDENTERBACKGROUND);
  // Both reports are handled in one go and neither may wake the app; only the one that says it is
  // in the foreground does.
  PushedEvents::report(SDL_APP_WILLENTERFOREGROUND);
  host_->pumpEvents();
  EXPECT_FALSE(runtime_->active()) << "back only once it is in the foreground";
  EXPECT_EQ(customerRefreshes(), 0);

  PushedEvents::report(SDL_APP_DIDENTERFOREGROUND);
  host_->pumpEvents();
  EXPECT_TRUE(runtime_->active());
  EXPECT_TRUE(stage().isStarted());
  EXPECT_EQ(customerRefreshes(), 1);
}

TEST_F(DeviceLifecycleTest, TerminatingFlushesTheStoreAndEndsTheLoop) {
  launchOnDevice();
  changeTheStore();
  PushedEvents::report(SDL_APP_TERMINATING);
  // The report is already queued when the loop starts, so run() meets it, ends and returns 0.
  EXPECT_EQ(host_->run([this] { return launcher_->stage().get(); }, nullptr), 0);
  EXPECT_TRUE(storedOnDisk());
}

}  // namespace
