#pragma once
// The bound of the picture files on disk: the cache folder holds at most `bound` bytes
// of pictures; when a stored picture takes it over, the least recently used files go
// first. A file's last use is its modification time, so the order outlives the run:
// the folder is measured once, at the first call, and kept up to date from then on.
#include <cstdint>
#include <filesystem>
#include <map>

class PictureCache {
 public:
  PictureCache(std::filesystem::path folder, std::uintmax_t bound);

  // The file was read from the cache: it becomes the most recently used.
  void used(const std::filesystem::path& file);
  // The file was written to the cache: it becomes the most recently used, and the
  // least recently used others are removed until the cache fits its bound.
  void stored(const std::filesystem::path& file);

  std::uintmax_t bytes() const { return bytes_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  struct Entry {
    std::uintmax_t size;
    std::filesystem::file_time_type lastUse;
  };

  void measure();
  void touch(const std::filesystem::path& file);
  void evictFor(const std::filesystem::path& kept);

  std::filesystem::path folder_;
  std::uintmax_t bound_;
  bool measured_ = false;
  std::uintmax_t bytes_ = 0;
  std::filesystem::file_time_type latest_ = std::filesystem::file_time_type::min();
  std::map<std::filesystem::path, Entry> files_;
};
