#pragma once
// Decodes JPEG and PNG pictures off the event thread. A 3x picture takes several milliseconds to
// decode, too long for one frame, so bytes are read, written and decoded into 32-bit
// pixels on one worker thread; the texture is made and handed over on the event thread
// through EventLoop::post. Jobs run one at a time in the order they were asked for, so
// a file being stored is never read half written.
// The textures drop their CPU pixels once uploaded and decode again from their file
// (or, when they have none, from their bytes) should the rendering context be lost.
// Callers hold their target by weak_ptr in `done`: an object gone by then gets nothing.
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/SharedInstance.hpp"

#include <lumo/AppLimits.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct SDL_Thread;

namespace lumo {

class Texture;

class PictureDecoder {
 public:
  // Gets the texture, or nullptr when there is no picture to show.
  using Done = std::function<void(std::shared_ptr<Texture>)>;

  // The decoder the picture loaders share (see SharedInstance).
  using Shared = SharedInstance<PictureDecoder>;
  static PictureDecoder& shared() { return Shared::get(); }

  PictureDecoder();
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Each job's done runs on loop's thread. The loop must outlive the job (waitIdle()
  // before a loop goes away).

  // Reads and decodes a file of a picture cache. A file that cannot be decoded is
  // deleted, so that the next request for the picture downloads it again instead of
  // failing on the same bytes for ever.
  void decode(std::filesystem::path file, EventLoop& loop, Done done);
  // Writes bytes to a cache file (creating folders, replacing an old file), then
  // decodes them. A picture whose file cannot be written is still shown.
  void store(std::filesystem::path file, std::string bytes, EventLoop& loop, Done done);
  // Reads and decodes a picture file that is no cache's: it is left as it is.
  void decodeFile(std::filesystem::path file, EventLoop& loop, Done done);
  // Decodes bytes held in memory (a download).
  void decodeBytes(std::string bytes, EventLoop& loop, Done done);

  // Pictures wider or higher than this are refused (as pictures that cannot be
  // decoded) before their pixels are allocated; the build setting by default.
  int maxSide() const { return maxSide_; }
  void setMaxSide(int pixels) { maxSide_ = pixels; }

  // Blocks until every job asked for so far has been posted to its loop. Call it
  // before a loop goes away (at exit too) so that no answer is posted to a dead loop.
  void waitIdle();
  // Jobs whose answer has not yet run on the event thread (event thread only): an
  // idle check counts pictures still on their way.
  std::size_t unanswered() const { return unanswered_; }

 private:
  struct Job {
    std::filesystem::path file;       // read, or written when there are bytes; may be empty
    std::optional<std::string> bytes; // decoded instead of reading the file
    bool cached;                      // a cache file: dropped when it cannot be decoded
    EventLoop* loop;
    Done done;
  };

  void enqueue(Job job);
  static int run(void* decoder);
  void work();
  void deliver(Job job);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::size_t unanswered_ = 0;
  std::atomic<int> maxSide_ = app_limits::maxPictureSide;
  // An SDL thread, so that SDL's per-thread error text is freed when it ends.
  SDL_Thread* worker_ = nullptr;
};

}  // namespace lumo
