#pragma once
// Synchronous whole-file access.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumo::fileio {

// The whole file as bytes, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);
// Writes bytes, creating missing parent folders and replacing any old file.
bool writeFile(const std::filesystem::path& file, std::string_view bytes);
// Writes a temporary file in the same folder, flushes it to disk and renames it over
// `file`, so a crash, kill or full disk leaves either the old or the new content.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);

}  // namespace lumo::fileio
