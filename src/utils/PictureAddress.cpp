/*
 * Builds picture URLs from a shop's scheme and host, and maps such URLs to files below a cache
 * folder by plain string work, without touching the disk. The constructor reduces the base address
 * once, and the URL methods append a folder, the id and a size suffix to it. localFile() keeps
 * host and path in the file's name, so kind() can find the host and product folder in a cached
 * file's address as well.
 */
#include "src/utils/PictureAddress.hpp"


#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kSchemeMark = "://";
constexpr std::array<std::string_view, 2> kCachedSchemes{"http://", "https://"};
constexpr std::size_t kIndexLength = 64;

// An address without a scheme counts as http.
std::string_view schemeOf(std::string_view address) {
  std::size_t mark = address.find(kSchemeMark);
  return mark == std::string_view::npos ? std::string_view("http") : address.substr(0, mark);
}

std::string_view afterScheme(std::string_view address) {
  std::size_t mark = address.find(kSchemeMark);
  return mark == std::string_view::npos ? address : address.substr(mark + kSchemeMark.size());
}

bool isSafeSegment(std::string_view segment) {
  if (segment.empty() || segment == "." || segment == "..") return false;
  return std::none_of(segment.begin(), segment.end(), [](char c) {
    // char may be signed, and UTF-8 bytes from 0x80 up would then be negative and pass for control
    // characters.
    auto byte = static_cast<unsigned char>(c);
    return c == '\\' || byte < 0x20 || byte == 0x7F;
  });
}

bool isSafeRelativePath(std::string_view path) {
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    // At the last segment slash is npos, and substr cuts the huge length down to what is left. A
    // path that ends in "/" has an empty last segment and is refused.
    if (!isSafeSegment(path.substr(start, slash - start))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

PictureAddress::PictureAddress(std::string_view base, int scale)
    : base_(std::string(schemeOf(base)) + std::string(kSchemeMark) + hostOf(base)),
      host_(hostOf(base)),
      scale_(scale) {}

std::string PictureAddress::prestaProdPic(std::string_view id) const {
  return productPicture(id, scale_ == 1 ? "-home.jpg" : "-home-2.jpg");
}

std::string PictureAddress::prestaProdPicMicro(std::string_view id) const {
  return productPicture(id, "-home.jpg");
}

std::string PictureAddress::prestaOLDProdPicBig(std::string_view id) const {
  return productPicture(id, "-toapp" + std::to_string(scale_) + ".jpg");
}

std::string PictureAddress::prestaOLDProdPicThumb(std::string_view id) const {
  return productPicture(id, "-home_default.jpg");
}

std::string PictureAddress::prestaOLDCatPicBig(std::string_view id) const {
  return base_ + "/img/c/" + std::string(id) + "-appCateg" + std::to_string(scale_) + ".jpg";
}

// Id "12" with "-home.jpg" gives base_ + "/img/p/1/2/12-home.jpg".
std::string PictureAddress::productPicture(std::string_view id, std::string_view suffix) const {
  return base_ + "/img/p/" + digitPath(id) + std::string(suffix);
}

std::string PictureAddress::digitPath(std::string_view id) {
  std::string path;
  // Two characters per digit for the folders and one for the id at the end.
  path.reserve(id.size() * 3);
  for (char c : id) {
    path += c;
    path += '/';
  }
  path += id;
  return path;
}

std::string PictureAddress::hostOf(std::string_view address) {
  std::string_view rest = afterScheme(address);
  // Without any of these marks find_first_of gives npos, and the whole rest is the host.
  return std::string(rest.substr(0, rest.find_first_of("/?#")));
}

std::string PictureAddress::kind(std::string_view address, std::string_view host) {
  std::string productFolder = std::string(host) + "/img/p/";
  if (address.find(productFolder) == std::string_view::npos) return "noP";
  // "-home" also matches "-home-2.jpg" and "-home_default.jpg".
  return address.find("-home") != std::string_view::npos ? "Pl" : "P";
}

std::optional<std::filesystem::path> PictureAddress::localFile(
    std::string_view address, const std::filesystem::path& contentDir) {
  for (std::string_view scheme : kCachedSchemes) {
    if (!address.starts_with(scheme)) continue;
    std::string_view hostAndPath = address.substr(scheme.size());
    if (!isSafeRelativePath(hostAndPath)) return std::nullopt;
    return contentDir / std::filesystem::path(hostAndPath);
  }
  return std::filesystem::path(address);
}

std::string PictureAddress::indexText(std::string_view localAddress) {
  // An address of 100 characters starts at 36; one of 64 or fewer is kept whole.
  std::size_t start = localAddress.size() > kIndexLength ? localAddress.size() - kIndexLength : 0;
  return std::string(localAddress.substr(start));
}
