#include "platform/runtime/FileIO.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo::fileio {

namespace {

std::filesystem::path folderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

bool ensureFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return !error && std::filesystem::is_directory(folder, error);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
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

// Creates a new private file next to `file`; gives its descriptor and fills `tempPath`.
int createTempBeside(const std::filesystem::path& file, std::string& tempPath) {
  std::string name = ".";
  name += file.filename().string();
  name += ".tmpXXXXXX";
  tempPath = (folderOf(file) / name).string();
  return ::mkostemp(tempPath.data(), O_CLOEXEC);
}

}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes = readAll(fd);
  ::close(fd);
  return bytes;
}

bool writeFile(const std::filesystem::path& file, std::string_view bytes) {
  if (!ensureFolder(folderOf(file))) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes) {
  if (!ensureFolder(folderOf(file))) return false;
  std::string tempPath;
  int fd = createTempBeside(file, tempPath);
  if (fd < 0) return false;
  bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  if (!written || ::rename(tempPath.c_str(), file.c_str()) != 0) {
    ::unlink(tempPath.c_str());
    return false;
  }
  syncFolder(folderOf(file));
  return true;
}

}  // namespace lumo::fileio
