#include "src/utils/PictureDecoder.hpp"

#include "platform/display/Texture.hpp"
#include "platform/runtime/FileIO.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <optional>
#include <string>

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The file's picture as 32-bit BGRA pixels, or nothing.
SurfacePtr decodeFile(const std::filesystem::path& file) {
  std::optional<std::string> bytes = lumo::fileio::readFile(file);
  if (!bytes || bytes->empty()) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SurfacePtr decoded(IMG_Load_RW(stream, 1));
  if (!decoded) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

}  // namespace

PictureDecoder& PictureDecoder::shared() {
  static PictureDecoder decoder;
  return decoder;
}

PictureDecoder::PictureDecoder() {
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  worker_ = std::thread([this] { work(); });
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void PictureDecoder::decode(std::filesystem::path file, lumo::EventLoop& loop, Done done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(file), &loop, std::move(done)});
  }
  wake_.notify_one();
}

void PictureDecoder::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void PictureDecoder::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    deliver(std::move(job));
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

void PictureDecoder::deliver(Job job) {
  auto pixels = std::make_shared<SurfacePtr>(decodeFile(job.file));
  job.loop->post([pixels, done = std::move(job.done)] {
    done(lumo::Texture::fromSurface(pixels->release()));
  });
}
