#pragma once
// A font face from a file, opened lazily at each size asked for.
#include <filesystem>
#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace lumo {

class Font {
 public:
  Font(std::string name, std::filesystem::path file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  // The face at a pixel size (opened on first use); nullptr when the file cannot be read.
  TTF_Font* at(int pixelSize);
  // Closes every opened size.
  void close();

 private:
  std::string name_;
  std::filesystem::path file_;
  std::map<int, TTF_Font*> sizes_;
};

}  // namespace lumo
