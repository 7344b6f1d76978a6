/*
 * Passes each picture through a queue, a worker and an event loop. decode() and store() differ
 * only in whether the job carries bytes to write; both go through enqueue(). The worker takes jobs
 * from the front, makes the pixels without holding the mutex, then posts a callback that builds
 * the texture and calls done. The mutex guards jobs_, busy_ and stopping_ between the threads.
 */
#include "src/utils/PictureDecoder.hpp"

#include "platform/display/Texture.hpp"
#include "platform/runtime/FileIO.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The picture as 32-bit BGRA pixels, or nothing.
SurfacePtr decodeBytes(const std::string& bytes) {
  if (bytes.empty()) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes IMG_Load_RW close the stream, also when decoding fails.
  SurfacePtr decoded(IMG_Load_RW(stream, 1));
  if (!decoded) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

void removeQuietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

// Stores the bytes first when asked to; reads them from the file otherwise.
SurfacePtr storeAndDecode(const std::filesystem::path& file, const std::optional<std::string>& bytesToStore) {
  // A failed write may leave part of a file behind, so it is removed. The bytes in hand are still
  // decoded, and the picture can be shown without its cache file.
  if (bytesToStore && !lumo::fileio::writeFile(file, *bytesToStore)) removeQuietly(file);
  std::optional<std::string> read;
  if (!bytesToStore) read = lumo::fileio::readFile(file);
  const std::optional<std::string>& bytes = bytesToStore ? bytesToStore : read;
  SurfacePtr pixels = bytes ? decodeBytes(*bytes) : nullptr;
  // Removing a file that does not decode keeps it from being found and failing again.
  if (!pixels) removeQuietly(file);
  return pixels;
}

}  // namespace

PictureDecoder& PictureDecoder::shared() {
  static PictureDecoder decoder;
  return decoder;
}

PictureDecoder::PictureDecoder() {
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  worker_ = SDL_CreateThread(&PictureDecoder::run, "picture-decoder", this);
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Jobs still queued are dropped and their done never runs; one already being worked on is
    // finished, because the destructor waits for the thread.
    jobs_.clear();
  }
  wake_.notify_all();
  SDL_WaitThread(worker_, nullptr);
}

void PictureDecoder::decode(std::filesystem::path file, lumo::EventLoop& loop, Done done) {
  enqueue({std::move(file), std::nullopt, &loop, std::move(done)});
}

void PictureDecoder::store(std::filesystem::path file, std::string bytes, lumo::EventLoop& loop, Done done) {
  enqueue({std::move(file), std::move(bytes), &loop, std::move(done)});
}

void PictureDecoder::enqueue(Job job) {
  ++unanswered_;
  if (!worker_) {  // no thread could be made: work here, still answering at a later turn
    deliver(std::move(job));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void PictureDecoder::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

int PictureDecoder::run(void* decoder) {
  static_cast<PictureDecoder*>(decoder)->work();
  return 0;
}

void PictureDecoder::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Set under the same lock that took the job out: with jobs_ empty and busy_ still false,
    // waitIdle() would return before that job was posted.
    busy_ = true;
    lock.unlock();
    deliver(std::move(job));
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

void PictureDecoder::deliver(Job job) {
  // The shared_ptr makes the callback below copyable, which a captured move-only SurfacePtr would
  // not allow.
  auto pixels = std::make_shared<SurfacePtr>(storeAndDecode(job.file, job.bytesToStore));
  job.loop->post([this, pixels, done = std::move(job.done)] {
    --unanswered_;
    done(lumo::Texture::fromSurface(pixels->release()));
  });
}
