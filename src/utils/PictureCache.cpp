/*
 * Keeps a table of file sizes and last uses that mirrors the cache folder, and deletes files when
 * their total passes the bound. Both public calls measure the folder first if that has not been
 * done, then record the use; only stored() goes on to evict.
 */
#include "src/utils/PictureCache.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

PictureCache::PictureCache(fs::path folder, std::uintmax_t bound) : folder_(std::move(folder)), bound_(bound) {}

void PictureCache::used(const fs::path& file) {
  measure();
  touch(file);
}

void PictureCache::stored(const fs::path& file) {
  measure();
  touch(file);
  evictFor(file);
}

void PictureCache::measure() {
  if (measured_) return;
  measured_ = true;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::uintmax_t size = it->file_size(error);
    const fs::file_time_type time = it->last_write_time(error);
    if (error) continue;
    files_[it->path()] = {size, time};
    bytes_ += size;
    // Later uses must sort after every time found on disk, even one ahead of the clock.
    latest_ = std::max(latest_, time);
  }
}

// Files that are gone, or that cannot be read, leave the count.
void PictureCache::touch(const fs::path& file) {
  auto known = files_.find(file);
  // The old size comes off first, or a file already measured would count twice.
  if (known != files_.end()) bytes_ -= known->second.size;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error) {
    if (known != files_.end()) files_.erase(known);
    return;
  }
  // Two uses within one tick of a coarse clock: one tick later keeps their order.
  const fs::file_time_type now = std::max(fs::file_time_type::clock::now(), latest_ + fs::file_time_type::duration(1));
  // If the time cannot be written, files_ still keeps the order for this run.
  fs::last_write_time(file, now, error);
  latest_ = now;
  files_[file] = {size, now};
  bytes_ += size;
}

// With a bound of 100 and sizes 40, 50 and a new 30, the total of 120 drops to 80 once the oldest,
// 40, goes. The kept file stays even when it alone exceeds the bound.
void PictureCache::evictFor(const fs::path& kept) {
  if (bytes_ <= bound_) return;
  std::vector<std::map<fs::path, Entry>::iterator> oldestFirst;
  for (auto it = files_.begin(); it != files_.end(); ++it)
    if (it->first != kept) oldestFirst.push_back(it);
  std::ranges::sort(oldestFirst, [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
  for (auto it : oldestFirst) {
    if (bytes_ <= bound_) break;
    std::error_code error;
    fs::remove(it->first, error);
    bytes_ -= it->second.size;
    files_.erase(it);
  }
}
