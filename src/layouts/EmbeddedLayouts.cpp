/*
 * Serves the generated table by linear search. The returned text is a view into that table, not a
 * copy.
 */
#include "src/layouts/EmbeddedLayouts.hpp"

std::vector<std::string> EmbeddedLayouts::names() {
  std::vector<std::string> all;
  for (const auto& [name, text] : files()) all.emplace_back(name);
  return all;
}

std::optional<std::string_view> EmbeddedLayouts::text(std::string_view name) {
  for (const auto& [fileName, fileText] : files()) {
    if (fileName == name) return fileText;
  }
  return std::nullopt;
}
