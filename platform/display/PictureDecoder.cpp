#include "platform/display/PictureDecoder.hpp"

#include "platform/display/PictureSize.hpp"
#include "platform/display/Texture.hpp"
#include "platform/runtime/FileIO.hpp"
#include "platform/runtime/Trace.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

namespace lumo {

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Only JPEG and PNG pictures within `maxSide` pixels on each side are decoded: their
// header is read first, so that a picture too large to hold is never allocated, and
// they are decoded as the kind their header shows, never as what else the bytes hold.
std::optional<PictureSize::Kind> decodableKind(const std::string& bytes, int maxSide) {
  const std::optional<PictureSize> size = pictureSizeOf(bytes);
  if (!size) return std::nullopt;
  if (size->width > maxSide || size->height > maxSide) {
    trace("picture of " + std::to_string(size->width) + "x" + std::to_string(size->height) +
          " pixels refused: larger than " + std::to_string(maxSide) + " on a side");
    return std::nullopt;
  }
  return size->kind;
}

// The picture as 32-bit BGRA pixels, or nothing.
SurfacePtr decodePixels(const std::string& bytes, int maxSide) {
  const std::optional<PictureSize::Kind> kind = decodableKind(bytes, maxSide);
  if (!kind) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SurfacePtr decoded(*kind == PictureSize::Kind::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream));
  SDL_RWclose(stream);
  if (!decoded || decoded->w > maxSide || decoded->h > maxSide) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

void removeQuietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

using Restore = std::function<SDL_Surface*()>;

Restore restoreFromFile(std::filesystem::path file, int maxSide) {
  return [file = std::move(file), maxSide]() -> SDL_Surface* {
    std::optional<std::string> bytes = fileio::readFile(file);
    return bytes ? decodePixels(*bytes, maxSide).release() : nullptr;
  };
}

Restore restoreFromBytes(std::string bytes, int maxSide) {
  return [kept = std::make_shared<const std::string>(std::move(bytes)), maxSide] {
    return decodePixels(*kept, maxSide).release();
  };
}

// What the worker made of a job: the pixels, and how to make them again later.
struct Decoded {
  SurfacePtr pixels;
  Restore restore;
};

// Stores the bytes first when there are bytes and a file; reads the file when there
// are no bytes. The restore reads the file when it holds the picture.
Decoded storeReadAndDecode(const std::filesystem::path& file, std::optional<std::string> bytes, bool cached,
                           int maxSide) {
  bool fileHoldsPicture = !bytes;
  if (bytes && !file.empty()) {
    fileHoldsPicture = fileio::writeFile(file, *bytes);
    if (!fileHoldsPicture) removeQuietly(file);
  }
  if (!bytes) bytes = fileio::readFile(file);
  SurfacePtr pixels = bytes ? decodePixels(*bytes, maxSide) : nullptr;
  if (!pixels) {
    if (cached) removeQuietly(file);
    return {};
  }
  return {std::move(pixels),
          fileHoldsPicture ? restoreFromFile(file, maxSide) : restoreFromBytes(std::move(*bytes), maxSide)};
}

}  // namespace

PictureDecoder::PictureDecoder() {
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  worker_ = SDL_CreateThread(&PictureDecoder::run, "picture-decoder", this);
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  SDL_WaitThread(worker_, nullptr);
}

void PictureDecoder::decode(std::filesystem::path file, EventLoop& loop, Done done) {
  enqueue({std::move(file), std::nullopt, true, &loop, std::move(done)});
}

void PictureDecoder::store(std::filesystem::path file, std::string bytes, EventLoop& loop, Done done) {
  enqueue({std::move(file), std::move(bytes), true, &loop, std::move(done)});
}

void PictureDecoder::decodeFile(std::filesystem::path file, EventLoop& loop, Done done) {
  enqueue({std::move(file), std::nullopt, false, &loop, std::move(done)});
}

void PictureDecoder::decodeBytes(std::string bytes, EventLoop& loop, Done done) {
  enqueue({{}, std::move(bytes), false, &loop, std::move(done)});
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
    busy_ = true;
    lock.unlock();
    deliver(std::move(job));
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

void PictureDecoder::deliver(Job job) {
  auto decoded =
      std::make_shared<Decoded>(storeReadAndDecode(job.file, std::move(job.bytes), job.cached, maxSide_.load()));
  job.loop->post([this, decoded, done = std::move(job.done)] {
    --unanswered_;
    std::shared_ptr<Texture> texture = Texture::fromSurface(decoded->pixels.release());
    if (texture) texture->setRestore(std::move(decoded->restore));
    done(std::move(texture));
  });
}

}  // namespace lumo
