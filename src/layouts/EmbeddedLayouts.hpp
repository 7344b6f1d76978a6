#pragma once
// The app's layout documents as JSON text, compiled into the program (the files of
// src/layouts), one entry per layout name.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class EmbeddedLayouts {
 public:
  // Every layout name, in the order of the app's table of documents.
  static std::vector<std::string> names();
  // The document text of a layout, or nothing for an unknown name.
  static std::optional<std::string_view> text(std::string_view name);

 private:
  // Generated at build time: {layout name, JSON text}.
  static const std::vector<std::pair<std::string_view, std::string_view>>& files();
};
