#pragma once
// Draws the shop's pictures without any video device: a field of the picture's colour
// with its caption readable on it, encoded as JPEG.
#include <cstdint>
#include <map>
#include <string>

struct _TTF_Font;

namespace lumo::shop {

class PictureRenderer {
 public:
  struct Picture {
    int width = 0;
    int height = 0;
    std::string color;    // "#RRGGBB"
    std::string caption;  // lines separated by "\n"
  };

  explicit PictureRenderer(std::string fontPath);
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  // The JPEG bytes of the picture; throws when the font or the encoder is unavailable.
  std::string jpeg(const Picture& picture);

 private:
  _TTF_Font* font(int pointSize);
  std::string fontPath_;
  std::map<int, _TTF_Font*> fonts_;
};

}  // namespace lumo::shop
