#pragma once
// The app as the emulator runs it headless (SDL's offscreen video, a software renderer
// of the device's pixel size, the app's storage in a fresh temporary folder, a real
// HTTP transport to the shop), but on a manual clock, so that a benchmark can run it
// frame by frame in simulated time and time each frame's parts.
#include "bench/TemporaryFolder.hpp"
#include "platform/display/Painter.hpp"
#include "platform/display/TouchInput.hpp"
#include "platform/net/CurlTransport.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Lumo_Mobile;
struct SDL_Renderer;

namespace lumo {
class Renderer;
class Stage;
}  // namespace lumo

namespace lumo::bench {

class HeadlessPhone {
 public:
  static constexpr double kFrameMs = 1000.0 / 60;

  // What one frame cost: the app's own work (input, loop turn, timers, frame callbacks,
  // layout and the painter's walk) and the raster (time inside SDL).
  struct FrameCost {
    std::chrono::nanoseconds work{0};
    std::chrono::nanoseconds raster{0};
    bool drawn = false;
  };

  // Throws std::runtime_error when SDL or the renderer cannot be had. The app's storage
  // is storageDir when one is given, else a fresh temporary folder. Background work
  // (answer parsing, settings writes) runs on its own threads in real time.
  HeadlessPhone(const std::string& shopUrl, int width, int height, const std::filesystem::path& installDir,
                const std::filesystem::path& storageDir = {});
  ~HeadlessPhone();
  HeadlessPhone(const HeadlessPhone&) = delete;
  HeadlessPhone& operator=(const HeadlessPhone&) = delete;

  // Runs with the clock following real time until the app has stayed idle (launched,
  // no request queued or in flight, no picture decoding, no tween) for a few frames;
  // false when that does not happen within the limit.
  bool settle(std::chrono::seconds limit);
  // One frame of simulated time: the finger changes go to the stage, the loop moves on
  // by a 60 Hz frame (timers, network, posted answers), frame callbacks run and the
  // stage is drawn when it changed. The trace then holds the frame's quads. Before the
  // display is set up, only the loop moves on.
  FrameCost frame(const std::vector<TouchInput>& touches);

  Stage& stage() const;
  SDL_Renderer* sdlRenderer() const;
  const Painter::Trace& trace() const { return trace_; }
  // The longest turn of the event loop so far (timers, network, posted answers and frame
  // callbacks; the raster not included).
  std::chrono::nanoseconds longestTurn() const { return longestTurn_; }

 private:
  struct SdlVideo {
    SdlVideo();
    ~SdlVideo();
  };

  bool idle() const;
  void turn(double elapsedMs);

  SdlVideo video_;
  TemporaryFolder storage_{"lumo-bench-phone"};
  ManualClock clock_;
  EventLoop loop_{clock_};
  Runtime runtime_;
  net::CurlTransport transport_{loop_};
  std::unique_ptr<Renderer> renderer_;
  Painter::Trace trace_;
  std::unique_ptr<Lumo_Mobile> launcher_;
  std::chrono::nanoseconds longestTurn_{0};
};

}  // namespace lumo::bench
