/*
 * Turns a picture path into JPEG bytes in three steps: a strict parse, a lookup in an index read
 * at construction, and a draw whose result is remembered. Paths that fail the parse or the lookup
 * end as nullopt before anything is drawn. The index maps do not change after the constructor, so
 * requests read them without a lock; the cache, its byte count and the renderer are shared and
 * used under the mutex.
 */
#include "server/PictureService.hpp"

#include <regex>

#include "server/ShopDatabase.hpp"

namespace lumo::shop {

namespace {

// Built once before main(): building them lazily on request threads races on the locale.
const std::regex kProductPath(
    R"(((?:[0-9-]/)+)(([0-9]+)(?:-([0-9]+))?)-(home|home-2|home_default|toapp1|toapp2|toapp3)\.jpg)");
const std::regex kCategoryPath(R"(([0-9]{1,12})-appCateg([123])\.jpg)");

// Ids longer than this are not ids of this shop (and would overflow).
constexpr std::size_t kLongestId = 12;
// Beyond this many bytes of pictures the cache starts afresh (large generated catalogues).
constexpr std::size_t kCacheLimit = 256u << 20;

}  // namespace

PictureService::PictureService(ShopDatabase& db, std::string fontPath) : renderer_(std::move(fontPath)) {
  loadIndex(db);
}

void PictureService::loadIndex(ShopDatabase& db) {
  // The join leaves out images whose product row does not exist, and brings the name that stands
  // in for an empty caption.
  auto pictures = db.prepare(
      "SELECT i.id, i.caption, i.color, i.banner, p.name_hu, p.id FROM image i "
      "JOIN product p ON p.id = i.id_product");
  while (pictures.step()) {
    std::string caption = pictures.text(1);
    if (caption.empty()) caption = pictures.text(4);
    images_[pictures.integer(0)] = {caption, pictures.text(2), static_cast<int>(pictures.integer(3)), pictures.integer(5)};
  }
  auto categories = db.prepare("SELECT id, name_hu, color FROM category");
  while (categories.step()) categories_[categories.integer(0)] = {categories.text(1), categories.text(2), kUpright, 0};
}

// "<digit path of N>N-<size>.jpg", where N is a picture id, or, as cart lines ask for
// their thumbnails, a product id and one of its picture ids joined by "-".
std::optional<PictureService::ProductPath> PictureService::parseProductPath(const std::string& path) {
  std::smatch match;
  if (!std::regex_match(path, match, kProductPath)) return std::nullopt;
  const std::string id = match[2];
  std::string digitPath;
  for (const char c : id) digitPath += std::string(1, c) + "/";
  // The folders must spell the id character by character, dash included: "12-345" needs
  // "1/2/-/3/4/5/".
  if (match[1] != digitPath) return std::nullopt;
  const bool withProduct = match[4].matched;
  const std::string picture = withProduct ? match[4] : match[3];
  const std::string product = withProduct ? std::string(match[3]) : std::string();
  // Checked before stoll, which would throw on a number too long for 64 bits.
  if (picture.size() > kLongestId || product.size() > kLongestId) return std::nullopt;
  return ProductPath{std::stoll(picture), withProduct ? std::optional(std::stoll(product)) : std::nullopt, match[5]};
}

std::optional<std::pair<std::int64_t, int>> PictureService::parseCategoryPath(const std::string& path) {
  std::smatch match;
  if (!std::regex_match(path, match, kCategoryPath)) return std::nullopt;
  return std::make_pair(std::stoll(match[1]), std::stoi(match[2]));
}

std::pair<int, int> PictureService::productSize(const std::string& size, int shape) {
  int width = 250;
  if (size == "home-2") width = 500;
  // The last digit is the scale: an upright toapp2 is 400 * 2 = 800 wide and 800 * 5 / 4 = 1000
  // high, a banner 640 by 320. The path pattern lets only 1 to 3 through.
  if (size.rfind("toapp", 0) == 0) width = (shape == kBanner ? 320 : 400) * (size.back() - '0');
  if (shape == kBanner) return {width, width / 2};
  if (shape == kWide) return {width, width / 3};
  return {width, size.rfind("toapp", 0) == 0 ? width * 5 / 4 : width};
}

std::optional<std::string> PictureService::productPicture(const std::string& path) {
  const auto parsed = parseProductPath(path);
  if (!parsed) return std::nullopt;
  const auto found = images_.find(parsed->picture);
  if (found == images_.end()) return std::nullopt;
  if (parsed->product && *parsed->product != found->second.product) return std::nullopt;
  const auto [width, height] = productSize(parsed->size, found->second.shape);
  // The prefix keeps product and category keys apart in the one cache.
  return cached("p/" + path, {width, height, found->second.color, found->second.caption});
}

std::optional<std::string> PictureService::categoryPicture(const std::string& path) {
  const auto parsed = parseCategoryPath(path);
  if (!parsed) return std::nullopt;
  const auto found = categories_.find(parsed->first);
  if (found == categories_.end()) return std::nullopt;
  const int side = 320 * parsed->second;
  return cached("c/" + path, {side, side, found->second.color, found->second.caption});
}

std::string PictureService::cached(const std::string& key, const PictureRenderer::Picture& picture) {
  // Held while drawing too, so the renderer serves one thread at a time and two requests for the
  // same picture draw it once.
  std::lock_guard lock(mutex_);
  if (const auto found = cache_.find(key); found != cache_.end()) return found->second;
  std::string bytes = renderer_.jpeg(picture);
  // The check precedes the insert, so the new picture survives the reset and the count restarts
  // with its size.
  if (cacheBytes_ + bytes.size() > kCacheLimit) {
    cache_.clear();
    cacheBytes_ = 0;
  }
  cacheBytes_ += bytes.size();
  cache_.emplace(key, bytes);
  return bytes;
}

}  // namespace lumo::shop
