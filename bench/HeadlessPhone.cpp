#include "bench/HeadlessPhone.hpp"

#include "platform/display/PictureDecoder.hpp"
#include "platform/net/AnswerParser.hpp"
#include "platform/display/Renderer.hpp"
#include "platform/display/Stage.hpp"
#include "platform/host/HostOptions.hpp"
#include "src/Game.hpp"
#include "src/Lumo_Mobile.hpp"

#include <SDL.h>

#include <stdexcept>
#include <thread>

namespace lumo::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Frames in a row the app must stay idle for settle() to count it as settled: an answer
// often starts the next request a turn later.
constexpr int kIdleFrames = 10;

DeviceFacts phoneFacts(int width, int height) {
  host::HostOptions options;
  options.deviceWidth = width;
  options.deviceHeight = height;
  return host::deviceFactsOf(options);
}

double millisecondsOf(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

HeadlessPhone::SdlVideo::SdlVideo() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // SDL would turn SIGINT and SIGTERM into quit events that nothing here reads; without
  // its handlers a stopped benchmark ends at once (and its shop with it).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
}

HeadlessPhone::SdlVideo::~SdlVideo() { SDL_Quit(); }

HeadlessPhone::HeadlessPhone(const std::string& shopUrl, int width, int height,
                             const std::filesystem::path& installDir, const std::filesystem::path& storageDir)
    : runtime_(loop_, phoneFacts(width, height), storageDir.empty() ? storage_.path() : storageDir, installDir),
      renderer_(Renderer::createSoftware(width, height)) {
  loop_.setAdvanceAwaits(false);
  if (!renderer_) throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
  renderer_->setTrace(&trace_);
  runtime_.setHttp(&transport_);
  Game::shopUrl = shopUrl;
  launcher_ = std::make_unique<Lumo_Mobile>();
}

// As the emulator's main does: decodes still running deliver to the loop, which must
// outlive them, and the controller's class-wide pictures and asset set go while the
// display engine's own libraries still exist.
HeadlessPhone::~HeadlessPhone() {
  PictureDecoder::shared().waitIdle();
  Game::flushSettings();
  Game::loadedTextures.clear();
  Game::assets.reset();
  launcher_.reset();
  renderer_.reset();
  runtime_.setHttp(nullptr);
}

Stage& HeadlessPhone::stage() const {
  if (!launcher_->stage()) throw std::logic_error("the app has no display yet");
  return *launcher_->stage();
}

SDL_Renderer* HeadlessPhone::sdlRenderer() const { return renderer_->sdlRenderer(); }

bool HeadlessPhone::idle() const {
  if (!launcher_->launched() || !Game::readfromnet.empty()) return false;
  if (transport_.inFlight() != 0 || PictureDecoder::shared().unanswered() != 0) return false;
  if (net::AnswerParser::shared().unanswered() != 0) return false;
  return stage().animator().isEmpty();
}

void HeadlessPhone::turn(double elapsedMs) {
  const auto start = Clock::now();
  loop_.advance(elapsedMs);
  loop_.runFrame(elapsedMs);
  longestTurn_ = std::max(longestTurn_, std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start));
}

bool HeadlessPhone::settle(std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  auto last = Clock::now();
  int idleFrames = 0;
  while (Clock::now() < deadline) {
    const auto due = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(kFrameMs));
    std::this_thread::sleep_until(due);
    const auto now = Clock::now();
    turn(millisecondsOf(now - last));
    last = now;
    if (launcher_->stage()) renderer_->renderFrame(stage());
    idleFrames = idle() ? idleFrames + 1 : 0;
    if (idleFrames >= kIdleFrames) return true;
  }
  return false;
}

HeadlessPhone::FrameCost HeadlessPhone::frame(const std::vector<TouchInput>& touches) {
  const auto start = Clock::now();
  if (!launcher_->stage()) {  // a first start sets the display up on its second look for the file
    turn(kFrameMs);
    return FrameCost{std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start), {}, false};
  }
  Stage& shown = stage();
  if (!touches.empty()) shown.processTouches(touches);
  turn(kFrameMs);
  FrameCost cost;
  cost.drawn = renderer_->renderFrame(shown);
  const auto total = Clock::now() - start;
  cost.raster = cost.drawn ? trace_.sdlTime : std::chrono::nanoseconds{0};
  cost.work = std::chrono::duration_cast<std::chrono::nanoseconds>(total) - cost.raster;
  return cost;
}

}  // namespace lumo::bench
