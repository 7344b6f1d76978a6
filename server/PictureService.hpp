#pragma once
// The picture folders: /img/p/<digit path>/<id>-<size>.jpg for product pictures and
// /img/c/<id>-appCateg<N>.jpg for category pictures. The product id may stand before
// the picture id ("12-345", digit path 1/2/-/3/4/5/), as cart lines ask for their
// thumbnails; the picture must then be one of that product's. Only addresses of
// exactly these forms, for pictures the shop has, are answered; each picture is drawn
// on first request and kept in memory.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "server/PictureRenderer.hpp"

namespace lumo::shop {

class ShopDatabase;

class PictureService {
 public:
  // The shapes of product pictures, as the image table's "banner" column holds them.
  static constexpr int kUpright = 0;  // a product picture, 4:5 in the app's sizes
  static constexpr int kBanner = 1;   // a promotion picture, 2:1
  static constexpr int kWide = 2;     // a product picture three times as wide as tall

  // Reads the picture index (captions and colours) once; the catalogue does not change
  // while the service runs.
  PictureService(ShopDatabase& db, std::string fontPath);

  // The JPEG bytes for a path below /img/p/ or /img/c/ (given without that prefix); none
  // for a malformed path or an unknown picture.
  std::optional<std::string> productPicture(const std::string& path);
  std::optional<std::string> categoryPicture(const std::string& path);

 private:
  struct Source {
    std::string caption;
    std::string color;
    int shape = kUpright;
    std::int64_t product = 0;
  };
  struct ProductPath {
    std::int64_t picture = 0;
    std::optional<std::int64_t> product;  // only in the product-and-picture form
    std::string size;
  };
  static std::optional<ProductPath> parseProductPath(const std::string& path);
  static std::optional<std::pair<std::int64_t, int>> parseCategoryPath(const std::string& path);
  static std::pair<int, int> productSize(const std::string& size, int shape);
  void loadIndex(ShopDatabase& db);
  std::string cached(const std::string& key, const PictureRenderer::Picture& picture);

  std::map<std::int64_t, Source> images_;
  std::map<std::int64_t, Source> categories_;
  std::mutex mutex_;
  PictureRenderer renderer_;
  std::map<std::string, std::string> cache_;
  std::size_t cacheBytes_ = 0;
};

}  // namespace lumo::shop
