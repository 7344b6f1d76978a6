#pragma once
// Synchronous whole-file access.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::fileio {

// The whole file as bytes, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);
// Writes bytes, creating missing parent folders and replacing any old file.
bool writeFile(const std::filesystem::path& file, std::string_view bytes);
// Writes a temporary file in the same folder, flushes it to disk and renames it over
// `file`, so a crash, kill or full disk leaves either the old or the new content. The
// temporary file (".<name>.tmpXXXXXX") and so `file` are readable by the owner alone,
// and the writer holds a lock on the temporary file for as long as it writes.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);
// The same for content given in chunks, written one after the other.
bool writeFileAtomic(const std::filesystem::path& file, const std::vector<std::string>& chunks);
// Removes the temporary files that writers of `file` killed mid-write left behind,
// leaving any that a writer still holds; gives how many it removed.
int removeLeftoverTemporaries(const std::filesystem::path& file);

}  // namespace lumo::fileio
