/*
 * Reads and writes files through POSIX descriptors, retrying calls that a signal interrupts and
 * reporting failures by return value. The atomic writers all end in writeFileAtomicFrom(), which
 * fills a locked temporary file beside the target, syncs it, renames it over the target and then
 * syncs the folder. The lock is what ties writers to removeLeftoverTemporaries(): a temporary file
 * whose lock can be taken has no writer, so it may go. That holds as long as the descriptor stays
 * open until the rename or the unlink is done.
 */
#include "platform/runtime/FileIO.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo::fileio {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

// A bare name such as "a.txt" has an empty parent path, which stands for the current folder.
std::filesystem::path folderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

bool ensureFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories gives false for a folder that already exists, so its result is no test; the
  // folder itself is looked at instead.
  return !error && std::filesystem::is_directory(folder, error);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than offered, so the loop goes on with what is left.
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Everything left to read from a regular file; nothing for folders and read errors.
std::optional<std::string> readAll(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string bytes;
  // The size is just a hint for the allocation; the loop reads to the real end, even if the file
  // has grown or shrunk since.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[64 * 1024];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

// Flushes the folder's entry list so a finished rename survives a power cut. Some file
// systems cannot sync a folder; the rename itself has already happened then.
void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// For "notes.json" this gives ".notes.json.tmp". createTempBeside() and
// removeLeftoverTemporaries() must agree on it, or leftovers would not be found.
std::string temporaryPrefix(const std::filesystem::path& file) {
  std::string prefix = ".";
  prefix.append(file.filename().string()).append(".tmp");
  return prefix;
}

// Compares device and inode, so it tells whether the path still names the opened file or has been
// removed or taken by another.
bool sameFile(int fd, const std::string& path) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

// Creates a new file next to `file`, readable and writable by the owner alone, and
// locks it; gives its descriptor and fills `tempPath`. A cleaner may remove the file
// between its making and its locking: then it is made anew.
int createTempBeside(const std::filesystem::path& file, std::string& tempPath) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    // mkostemp writes the chosen name over the six X's in place, which is how tempPath gets the
    // real path.
    tempPath = (folderOf(file) / (temporaryPrefix(file) + "XXXXXX")).string();
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // sameFile() has to come after the lock: a cleaner that held the lock first may have unlinked
    // the file while this call waited for it.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::flock(fd, LOCK_EX) == 0 && sameFile(fd, tempPath)) return fd;
    ::close(fd);
  }
  return -1;
}

// Removes a temporary file unless a writer holds its lock.
bool removeUnlessHeld(const std::filesystem::path& temporary) {
  // O_NONBLOCK keeps the open from hanging on a named pipe, and O_NOFOLLOW makes it fail on a
  // symbolic link, which is then unlinked itself rather than its target.
  const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return ::unlink(temporary.c_str()) == 0;  // a link or a file we may not open
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  // Unlinked with the lock still held, so a writer waiting for it sees in sameFile() that its file
  // has gone.
  const bool removed = free && ::unlink(temporary.c_str()) == 0;
  ::close(fd);
  return removed;
}

}  // namespace

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
  return FileStamp{info.st_dev, info.st_ino, info.st_size,
                   static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

bool readChunks(const std::filesystem::path& file, const std::function<void(std::string_view)>& take) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  std::vector<char> chunk(kChunkBytes);
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      // 0 is the end of the file, a negative result a read error. Chunks handed to take before an
      // error are not taken back.
      return got == 0;
    }
    take(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
  }
}

bool readRange(const std::filesystem::path& file, std::uint64_t offset, std::uint64_t size,
               const std::function<void(std::string_view)>& take) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A size of 0 makes an empty buffer and skips the loop, so the result is true if the file opens.
  std::vector<char> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(size, kChunkBytes)));
  while (size > 0) {
    // A size of 150000 is asked for as 65536, 65536 and 18928 bytes when the reads come back full;
    // a short read just moves offset and size on by less.
    const ssize_t got = ::pread(fd, chunk.data(), static_cast<std::size_t>(std::min<std::uint64_t>(size, chunk.size())),
                                static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    take(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    offset += static_cast<std::uint64_t>(got);
    size -= static_cast<std::uint64_t>(got);
  }
  ::close(fd);
  return size == 0;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes = readAll(fd);
  ::close(fd);
  return bytes;
}

bool writeFile(const std::filesystem::path& file, std::string_view bytes) {
  if (!ensureFolder(folderOf(file))) return false;
  // Truncates the old content at once, so a failure from here on leaves the file empty or partly
  // written, unlike writeFileAtomic().
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream's buffer, so a write error may show up only now; fail() is asked
  // afterwards for that reason.
  out.close();
  return !out.fail();
}

bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes) {
  return writeFileAtomic(file, std::vector<std::string>{std::string(bytes)});
}

bool writeFileAtomic(const std::filesystem::path& file, const std::vector<std::string>& chunks) {
  return writeFileAtomicFrom(file, [&chunks](const WriteSink& sink) {
    for (const std::string& chunk : chunks)
      if (!sink(chunk)) return false;
    return true;
  });
}

bool writeFileAtomicFrom(const std::filesystem::path& file, const std::function<bool(const WriteSink&)>& produce) {
  if (!ensureFolder(folderOf(file))) return false;
  std::string tempPath;
  int fd = createTempBeside(file, tempPath);
  if (fd < 0) return false;
  // The result of produce alone decides whether the file is replaced, so produce has to pass on a
  // false it gets from the sink.
  const bool written = produce([fd](std::string_view bytes) { return writeAll(fd, bytes); });
  // Renamed while still locked, so that no cleaner takes the finished file for a leftover.
  const bool replaced = written && ::fsync(fd) == 0 && ::rename(tempPath.c_str(), file.c_str()) == 0;
  // Done before the close releases the lock. The target has not been touched in this case.
  if (!replaced) ::unlink(tempPath.c_str());
  ::close(fd);
  // The rename is a change to the folder, which syncing the file's own data does not cover.
  if (replaced) syncFolder(folderOf(file));
  return replaced;
}

int removeLeftoverTemporaries(const std::filesystem::path& file) {
  const std::string prefix = temporaryPrefix(file);
  std::error_code error;
  // Collected first, so that nothing is deleted from the folder while it is being listed.
  std::vector<std::filesystem::path> leftovers;
  for (const auto& entry : std::filesystem::directory_iterator(folderOf(file), error))
    if (entry.path().filename().string().starts_with(prefix)) leftovers.push_back(entry.path());
  int removed = 0;
  for (const auto& temporary : leftovers) removed += removeUnlessHeld(temporary) ? 1 : 0;
  return removed;
}

}  // namespace lumo::fileio
