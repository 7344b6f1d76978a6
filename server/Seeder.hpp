#pragma once
// Fills an empty database with the sample fashion shop: languages, countries, carriers,
// the words table, categories, colour and size options, and generated products with a
// combination per colour and size, stock, pictures and the promotion product.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lumo::shop {

class ShopDatabase;

class Seeder {
 public:
  // The product that carries the promotion pictures of the app's home screen.
  static constexpr std::int64_t kPromotionProduct = 1722;
  static constexpr int kSampleProducts = 80;
  // Sample products of unusual shape, so every state of the product page and the size
  // and colour selector can be shown: a one-size beanie in one colour (a single
  // combination), a scarf in colours without sizes, and a belt whose pictures are three
  // times as wide as they are tall.
  static constexpr std::int64_t kOneColourOneSizeProduct = 14;
  static constexpr std::int64_t kColoursOnlyProduct = 13;
  static constexpr std::int64_t kWidePictureProduct = 15;
  // The stock of the combination that a product keeps in ample supply.
  static constexpr int kAmpleStock = 20;

  // sharedCategory: a seeded category that every generated product also belongs to, or
  // 0 for none; std::invalid_argument when no seeded category has that id.
  Seeder(ShopDatabase& db, int productCount = kSampleProducts, std::int64_t sharedCategory = 0);
  // Seeds inside one transaction; does nothing when the shop already has products.
  void seedIfEmpty();

 private:
  struct SizeSet;
  void seedLanguages();
  void seedCountries();
  void seedCarriers();
  void seedWords();
  void seedCategories();
  void seedOptions();
  static std::string addedStamp(std::int64_t id);
  void seedProducts();
  void seedPromotionProduct();
  void seedProduct(std::int64_t id, int index);
  void seedCombinations(std::int64_t productId, int index, const std::vector<std::int64_t>& colours,
                        const std::vector<std::int64_t>& sizes);
  std::vector<int> stockLevels(int index, std::size_t combinations);
  std::int64_t addImage(std::int64_t productId, int position, std::int64_t colour,
                        const std::string& caption, const std::string& color, int shape);
  std::vector<std::int64_t> pickColours(int count);
  std::vector<std::int64_t> pickSizes(const SizeSet& set);
  int stockLevel();
  unsigned roll(unsigned below);

  ShopDatabase& db_;
  int productCount_;
  std::int64_t sharedCategory_;
  std::string stamp_;
  std::mt19937 random_{20240601};
  std::int64_t nextImage_ = 1;
  std::int64_t nextCombination_ = 1;
};

}  // namespace lumo::shop
