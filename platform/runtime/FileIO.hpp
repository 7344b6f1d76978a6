#pragma once
// Synchronous whole-file access.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::fileio {

// One version of a file: replacing a file by renaming a new one over it always shows a
// different inode, size or time.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> stampOf(const std::filesystem::path& file);

// The whole file as bytes, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);
// Reads a regular file in chunks of at most 64 KiB, each given to take; false when it
// cannot be read to its end.
bool readChunks(const std::filesystem::path& file, const std::function<void(std::string_view)>& take);
// Reads size bytes from offset in chunks, each given to take; false when the file
// cannot be read or holds fewer bytes there.
bool readRange(const std::filesystem::path& file, std::uint64_t offset, std::uint64_t size,
               const std::function<void(std::string_view)>& take);
// Writes bytes, creating missing parent folders and replacing any old file.
bool writeFile(const std::filesystem::path& file, std::string_view bytes);
// Writes a temporary file in the same folder, flushes it to disk and renames it over
// `file`, so a crash, kill or full disk leaves either the old or the new content. The
// temporary file (".<name>.tmpXXXXXX") and so `file` are readable by the owner alone,
// and the writer holds a lock on the temporary file for as long as it writes.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);
// The same for content given in chunks, written one after the other.
bool writeFileAtomic(const std::filesystem::path& file, const std::vector<std::string>& chunks);
// The same for content that produce hands to its sink piece by piece (the sink gives
// false once a write failed); produce gives false to give the write up. produce may
// still read `file` as it was: the new one replaces it once produce has finished.
using WriteSink = std::function<bool(std::string_view)>;
bool writeFileAtomicFrom(const std::filesystem::path& file, const std::function<bool(const WriteSink&)>& produce);
// Removes the temporary files that writers of `file` killed mid-write left behind,
// leaving any that a writer still holds; gives how many it removed.
int removeLeftoverTemporaries(const std::filesystem::path& file);

}  // namespace lumo::fileio
