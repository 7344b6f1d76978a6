#pragma once
// Decodes picture files off the event thread. A 3x product picture takes several
// milliseconds to decode, too long for one frame, so the file is read and decoded on
// one worker thread into 32-bit pixels; the texture is made and handed over on the
// event thread through EventLoop::post. Jobs run in the order they were asked for.
#include "platform/runtime/EventLoop.hpp"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace lumo {
class Texture;
}

class PictureDecoder {
 public:
  // Gets the texture, or nullptr when the file cannot be read or decoded.
  using Done = std::function<void(std::shared_ptr<lumo::Texture>)>;

  // The decoder the picture loaders share.
  static PictureDecoder& shared();

  PictureDecoder();
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Decodes file on the worker; done runs on loop's thread. The loop must outlive
  // the job (waitIdle() before a loop goes away).
  void decode(std::filesystem::path file, lumo::EventLoop& loop, Done done);
  // Blocks until every job asked for so far has been posted to its loop.
  void waitIdle();

 private:
  struct Job {
    std::filesystem::path file;
    lumo::EventLoop* loop;
    Done done;
  };

  void work();
  static void deliver(Job job);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};
