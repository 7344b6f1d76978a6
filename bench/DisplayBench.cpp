// What one 3x product picture (960 x 1280 JPEG) costs the event thread: decoded there
// into a texture (the baseline), against handed to the picture decoder and taken back
// as a texture at a later turn. A second figure gives the whole time a picture spends
// in the decoder, worker included, against the same baseline.
#include "platform/display/PictureDecoder.hpp"
#include "platform/display/Texture.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include "bench/BenchReport.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int pictureWidth = 960;
constexpr int pictureHeight = 1280;

// A JPEG with detail in it (smooth gradients and a fine pattern), as a photo has, so
// that decoding costs what a real picture costs.
std::string photoLikeJpeg() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pictureWidth, pictureHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_LockSurface(surface);
  for (int y = 0; y < pictureHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < pictureWidth; ++x) {
      const std::uint32_t r = (x * 255 / pictureWidth) ^ ((y * 7) & 0x1F);
      const std::uint32_t g = (y * 255 / pictureHeight) ^ ((x * 13) & 0x1F);
      const std::uint32_t b = ((x + y) * 3 + (x * y) % 17) & 0xFF;
      row[x] = 0xFF000000u | (r & 0xFF) << 16 | (g & 0xFF) << 8 | b;
    }
  }
  SDL_UnlockSurface(surface);
  std::string bytes(static_cast<std::size_t>(pictureWidth) * pictureHeight * 4, '\0');
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  IMG_SaveJPG_RW(surface, out, 0, 90);
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return bytes;
}

const std::string& picture() {
  static const std::string bytes = photoLikeJpeg();
  return bytes;
}

struct Loop {
  lumo::ManualClock clock;
  lumo::EventLoop loop{clock};
};

Loop& eventLoop() {
  static Loop instance;
  return instance;
}

void decodeOnTheEventThread(benchmark::State& state) {
  for (auto _ : state) {
    std::shared_ptr<lumo::Texture> texture = lumo::Texture::fromBytes(picture());
    benchmark::DoNotOptimize(texture);
  }
}

// Only the event thread's part is timed: asking, and taking the texture at the turn
// that delivers it. The wait for the worker is not (a fixed count of pictures, as the
// untimed waits would make a minimum time run for minutes).
void eventThreadPartWithTheDecoder(benchmark::State& state) {
  lumo::PictureDecoder& decoder = lumo::PictureDecoder::shared();
  lumo::EventLoop& loop = eventLoop().loop;
  std::shared_ptr<lumo::Texture> texture;
  for (auto _ : state) {
    state.PauseTiming();
    std::string bytes = picture();
    state.ResumeTiming();
    decoder.decodeBytes(std::move(bytes), loop, [&](std::shared_ptr<lumo::Texture> decoded) { texture = std::move(decoded); });
    state.PauseTiming();
    decoder.waitIdle();
    state.ResumeTiming();
    loop.runOnce();
    benchmark::DoNotOptimize(texture);
  }
}

void wholeTripThroughTheDecoder(benchmark::State& state) {
  lumo::PictureDecoder& decoder = lumo::PictureDecoder::shared();
  lumo::EventLoop& loop = eventLoop().loop;
  std::shared_ptr<lumo::Texture> texture;
  for (auto _ : state) {
    decoder.decodeBytes(picture(), loop, [&](std::shared_ptr<lumo::Texture> decoded) { texture = std::move(decoded); });
    decoder.waitIdle();
    loop.runOnce();
    benchmark::DoNotOptimize(texture);
  }
}

BENCHMARK(decodeOnTheEventThread)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(eventThreadPartWithTheDecoder)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(wholeTripThroughTheDecoder)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  picture();
  auto realMs = lumo::bench::runBenchmarks();
  const double baseline = realMs["decodeOnTheEventThread"];
  std::cout << "picture-event-thread-ratio: " << realMs["eventThreadPartWithTheDecoder"] / baseline << '\n'
            << "picture-whole-trip-ratio: " << realMs["wholeTripThroughTheDecoder"] / baseline << '\n';
  lumo::PictureDecoder::shared().waitIdle();
  benchmark::Shutdown();
}
