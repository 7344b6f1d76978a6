#pragma once
// The shop's picture addresses: the forms the loaders ask for, the picture kind of an
// address, and the file of the picture cache that an address is kept in.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class PictureAddress {
 public:
  // base: scheme and host of the shop ("http://shop.example:8080"); a path after the
  // host is dropped. scale: the asset scale (1, 2 or 3).
  PictureAddress(std::string_view base, int scale);

  const std::string& base() const { return base_; }
  const std::string& host() const { return host_; }

  // List thumbnail: "-home" at scale 1, "-home-2" otherwise.
  std::string prestaProdPic(std::string_view id) const;
  // The smallest list size at every scale.
  std::string prestaProdPicMicro(std::string_view id) const;
  // Product page picture: "-toapp" + scale.
  std::string prestaOLDProdPicBig(std::string_view id) const;
  // Cart line thumbnail.
  std::string prestaOLDProdPicThumb(std::string_view id) const;
  // Category picture, no digit path: "/img/c/" + id + "-appCateg" + scale.
  std::string prestaOLDCatPicBig(std::string_view id) const;

  // Every character of the id followed by "/", then the whole id: "12" gives "1/2/12".
  static std::string digitPath(std::string_view id);
  // The host[:port] part of an address ("http://a.b:80/x" gives "a.b:80").
  static std::string hostOf(std::string_view address);

  // "noP" unless the address holds host + "/img/p/"; then "Pl" for the list and cart
  // sizes (the address holds "-home") and "P" for the other product pictures.
  static std::string kind(std::string_view address, std::string_view host);

  // The cache file of an http(s) address: contentDir, then host and path unchanged.
  // Any other address is a local file already and is given back as it is. Nothing
  // when host or path has a segment that is empty, "." or "..", or holds a backslash
  // or a control character: such a name could leave contentDir or alias another file.
  static std::optional<std::filesystem::path> localFile(std::string_view address,
                                                        const std::filesystem::path& contentDir);
  // The registry key: the last 64 characters of a local file address.
  static std::string indexText(std::string_view localAddress);

 private:
  std::string productPicture(std::string_view id, std::string_view suffix) const;

  std::string base_;
  std::string host_;
  int scale_;
};
