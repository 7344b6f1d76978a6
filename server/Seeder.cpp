/*
 * Fills an empty shop database with a generated catalogue, from languages and carriers to products
 * and banners, inside one transaction. seedIfEmpty fixes the order of the steps and the one
 * timestamp they use as update date. Products are derived from their running index, which picks
 * kind, style, price and discount, while sizes, colours and part of the stock come from one random
 * generator. Attribute ids tie the steps together: seedOptions hands them out by position, and the
 * product steps compute the same ids from the tables here. Image and combination ids come from
 * counters that run on across products.
 */
#include "server/Seeder.hpp"

#include <algorithm>
#include <array>
#include <ctime>
#include <stdexcept>
#include <string_view>

#include "server/PictureService.hpp"
#include "server/RecordShapes.hpp"
#include "server/ShopDatabase.hpp"
#include "server/SqlTransaction.hpp"
#include "server/WordsTable.hpp"

namespace lumo::shop {

namespace {

constexpr std::int64_t kSizeGroup = 1;
constexpr std::int64_t kColourGroup = 2;
// Colour i has the attribute id 101 + i. Sizes are numbered from 1 and take 29 ids, so the two
// ranges stay apart as long as there are at most 100 sizes.
constexpr std::int64_t kFirstColour = 101;
// Must name a row of kCategories; seedProduct links discounted products to it.
constexpr std::int64_t kSaleCategory = 14;

struct Named {
  std::string_view hu;
  std::string_view en;
};

struct CategorySeed {
  std::int64_t id;
  std::int64_t parent;
  int position;
  bool active;
  std::string_view color;
  Named name;
};

// Top level is parent 1; 14 (sale) closes the home screen, 33 (archive) never shows there.
constexpr std::array kCategories = {
    CategorySeed{1, 0, 0, true, "#777777", {"Főoldal", "Home"}},
    CategorySeed{3, 1, 1, true, "#B5475E", {"Női divat", "Women"}},
    CategorySeed{4, 1, 2, true, "#2F4A6D", {"Férfi divat", "Men"}},
    CategorySeed{5, 1, 4, true, "#E39B3A", {"Gyerek", "Kids"}},
    CategorySeed{6, 1, 3, true, "#5B4636", {"Cipők", "Shoes"}},
    CategorySeed{7, 1, 5, true, "#8C5E3C", {"Táskák", "Bags"}},
    CategorySeed{8, 1, 6, true, "#6A8D73", {"Kiegészítők", "Accessories"}},
    CategorySeed{9, 1, 7, true, "#1F8A9E", {"Sport", "Sport"}},
    CategorySeed{10, 1, 8, true, "#C9A0A0", {"Fehérnemű és pizsama", "Underwear and nightwear"}},
    CategorySeed{11, 1, 0, true, "#3C3C64", {"Újdonságok", "New arrivals"}},
    CategorySeed{12, 1, 9, false, "#999999", {"Téli kollekció", "Winter collection"}},
    CategorySeed{13, 9, 1, true, "#1F8A9E", {"Futás", "Running"}},
    CategorySeed{14, 1, 0, true, "#D32F2F", {"Akciók", "Sale"}},
    CategorySeed{15, 3, 1, true, "#B5475E", {"Ruhák", "Dresses"}},
    CategorySeed{16, 3, 2, true, "#B5475E", {"Blúzok és ingek", "Blouses and shirts"}},
    CategorySeed{17, 3, 3, true, "#B5475E", {"Nadrágok", "Trousers"}},
    CategorySeed{18, 4, 1, true, "#2F4A6D", {"Ingek", "Shirts"}},
    CategorySeed{19, 4, 2, true, "#2F4A6D", {"Pólók", "T-shirts"}},
    CategorySeed{20, 4, 3, true, "#2F4A6D", {"Farmerek", "Jeans"}},
    CategorySeed{21, 5, 1, true, "#E39B3A", {"Lányoknak", "Girls"}},
    CategorySeed{22, 5, 2, true, "#E39B3A", {"Fiúknak", "Boys"}},
    CategorySeed{23, 6, 1, true, "#5B4636", {"Sportcipők", "Trainers"}},
    CategorySeed{24, 6, 2, true, "#5B4636", {"Csizmák", "Boots"}},
    CategorySeed{25, 8, 1, true, "#6A8D73", {"Sálak", "Scarves"}},
    CategorySeed{26, 8, 2, true, "#6A8D73", {"Sapkák", "Hats"}},
    CategorySeed{27, 8, 3, true, "#6A8D73", {"Övek", "Belts"}},
    CategorySeed{33, 1, 10, true, "#555555", {"Archívum", "Archive"}},
};

struct ColourSeed {
  std::string_view hex;
  Named name;
};

// The place in this list decides the attribute id, so Navy, at index 3, is 104. Inserting a colour
// in the middle shifts the ids after it.
constexpr std::array kColours = {
    ColourSeed{"#1A1A1A", {"Fekete", "Black"}},     ColourSeed{"#F2F2F2", {"Fehér", "White"}},
    ColourSeed{"#C62828", {"Piros", "Red"}},        ColourSeed{"#1F2A44", {"Sötétkék", "Navy"}},
    ColourSeed{"#1E88E5", {"Kék", "Blue"}},         ColourSeed{"#2E7D32", {"Zöld", "Green"}},
    ColourSeed{"#FBC02D", {"Sárga", "Yellow"}},     ColourSeed{"#EC407A", {"Rózsaszín", "Pink"}},
    ColourSeed{"#D7C4A3", {"Bézs", "Beige"}},       ColourSeed{"#8E8E8E", {"Szürke", "Grey"}},
    ColourSeed{"#6D4C41", {"Barna", "Brown"}},      ColourSeed{"#7B1E3A", {"Bordó", "Burgundy"}},
    ColourSeed{"#7E57C2", {"Lila", "Purple"}},      ColourSeed{"#F57C00", {"Narancs", "Orange"}},
    ColourSeed{"#8A8A5C", {"Khaki", "Khaki"}},      ColourSeed{"#26A69A", {"Türkiz", "Turquoise"}},
};

}  // namespace

// A run of consecutive attribute ids: {6, 11} covers 6 to 16. It stands outside the unnamed
// namespace because it defines a nested type of Seeder.
struct Seeder::SizeSet {
  std::int64_t first;  // id of its first value
  int count;
};

namespace {

// seedOptions numbers the values of these five lists one after the other, and the table of sets in
// seedProduct repeats where each begins and how long it is. A sixth clothing size would move the
// shoes from 6 to 7 and each later list by one, so both places must change together.
constexpr std::array<std::string_view, 5> kClothingSizes = {"XS", "S", "M", "L", "XL"};
constexpr std::array<std::string_view, 11> kShoeSizes = {"36", "37", "38", "39", "40", "41",
                                                         "42", "43", "44", "45", "46"};
constexpr std::array<std::string_view, 7> kKidsSizes = {"104", "110", "116", "122",
                                                        "128", "134", "140"};
constexpr std::array kBagSizes = {Named{"Kicsi", "Small"}, Named{"Közepes", "Medium"},
                                  Named{"Nagy", "Large"}};
constexpr std::array<std::string_view, 3> kSockSizes = {"35-38", "39-42", "43-46"};

// The order is that of the sets table in seedProduct, which is indexed with this value.
enum class Sizes { Clothing, Shoes, Kids, Bags, Socks };

struct KindSeed {
  std::int64_t category;
  std::int64_t parent;  // 0 when the category is top level itself
  Named noun;
  Named material;
  int grossPrice;
  Sizes sizes;
};

// Products walk through these 21 rows in turn, so index 0 and index 21 are both dresses. A
// non-zero parent repeats the one given in kCategories; rows directly under category 1 carry 0,
// and their products are not linked to category 1.
constexpr std::array kKinds = {
    KindSeed{15, 3, {"ruha", "dress"}, {"viszkóz", "viscose"}, 17990, Sizes::Clothing},
    KindSeed{16, 3, {"blúz", "blouse"}, {"selyem", "silk"}, 12990, Sizes::Clothing},
    KindSeed{17, 3, {"nadrág", "trousers"}, {"gyapjúkeverék", "wool blend"}, 14990, Sizes::Clothing},
    KindSeed{18, 4, {"ing", "shirt"}, {"lenvászon", "linen"}, 11990, Sizes::Clothing},
    KindSeed{19, 4, {"póló", "T-shirt"}, {"biopamut", "organic cotton"}, 5990, Sizes::Clothing},
    KindSeed{20, 4, {"farmer", "jeans"}, {"denim", "denim"}, 15990, Sizes::Clothing},
    KindSeed{21, 5, {"lányka ruha", "girls' dress"}, {"pamut", "cotton"}, 7990, Sizes::Kids},
    KindSeed{22, 5, {"kisfiú pulóver", "boys' jumper"}, {"pamut", "cotton"}, 8490, Sizes::Kids},
    KindSeed{23, 6, {"sportcipő", "trainers"}, {"vászon és gumi", "canvas and rubber"}, 19990, Sizes::Shoes},
    KindSeed{24, 6, {"bokacsizma", "ankle boots"}, {"marhabőr", "leather"}, 32990, Sizes::Shoes},
    KindSeed{7, 0, {"kézitáska", "handbag"}, {"műbőr", "faux leather"}, 21990, Sizes::Bags},
    KindSeed{7, 0, {"hátizsák", "backpack"}, {"vízálló nejlon", "waterproof nylon"}, 16990, Sizes::Bags},
    KindSeed{25, 8, {"sál", "scarf"}, {"merinói gyapjú", "merino wool"}, 6990, Sizes::Bags},
    KindSeed{26, 8, {"sapka", "beanie"}, {"kötött akril", "knitted acrylic"}, 4990, Sizes::Clothing},
    KindSeed{27, 8, {"bőröv", "leather belt"}, {"marhabőr", "leather"}, 8990, Sizes::Clothing},
    KindSeed{13, 9, {"futófelső", "running top"}, {"lélegző poliészter", "breathable polyester"}, 9990, Sizes::Clothing},
    KindSeed{9, 0, {"jógaleggings", "yoga leggings"}, {"elasztikus pamut", "stretch cotton"}, 10990, Sizes::Clothing},
    KindSeed{10, 0, {"pizsama", "pyjamas"}, {"flanel", "flannel"}, 9490, Sizes::Clothing},
    KindSeed{10, 0, {"zokniszett", "sock set"}, {"pamut", "cotton"}, 3490, Sizes::Socks},
    KindSeed{11, 0, {"átmeneti kabát", "light coat"}, {"pamut gabardin", "cotton gabardine"}, 34990, Sizes::Clothing},
    KindSeed{11, 0, {"kötött kardigán", "knitted cardigan"}, {"alpaka", "alpaca"}, 18990, Sizes::Clothing},
};

constexpr std::array kStyles = {
    Named{"Klasszikus", "Classic"}, Named{"Elegáns", "Elegant"}, Named{"Laza", "Casual"},
    Named{"Nyári", "Summer"},       Named{"Városi", "Urban"},   Named{"Prémium", "Premium"},
    Named{"Vintage", "Vintage"},    Named{"Minimal", "Minimal"},
};

constexpr std::array kDiscounts = {20, 30, 40, 50};

struct Banner {
  std::string_view caption;
  std::string_view color;
};

constexpr std::array kBanners = {
    Banner{"Tavaszi újdonságok", "#B5475E"},
    Banner{"-30% minden kabátra", "#2F4A6D"},
    Banner{"Ingyenes szállítás 20 000 Ft felett", "#2E7D32"},
};

// The net price as stored text: 17990 gross gives "14165.354331", and RecordShapes::addTax brings
// that back to 17990.
std::string net(double gross) { return RecordShapes::priceText(gross / 1.27); }

bool isSeededCategory(std::int64_t id) {
  return std::any_of(kCategories.begin(), kCategories.end(), [id](const CategorySeed& c) { return c.id == id; });
}

}  // namespace

Seeder::Seeder(ShopDatabase& db, int productCount, std::int64_t sharedCategory)
    : db_(db), productCount_(productCount), sharedCategory_(sharedCategory) {
  // Zero means that no extra category was asked for. An unknown id stops here, before any row is
  // written.
  if (sharedCategory != 0 && !isSeededCategory(sharedCategory))
    throw std::invalid_argument("--seed-category: no seeded category has the id " + std::to_string(sharedCategory));
}

void Seeder::seedIfEmpty() {
  if (!db_.isEmpty()) return;
  // Taken before the steps because they write it as date_upd; category_modified gets the same
  // value.
  stamp_ = RecordShapes::now();
  SqlTransaction transaction(db_);
  seedLanguages();
  seedCountries();
  seedCarriers();
  seedWords();
  seedCategories();
  seedOptions();
  seedProducts();
  seedPromotionProduct();
  db_.setMeta("category_modified", stamp_);
  // Reached only when no step threw, so the catalogue is not committed half filled.
  transaction.commit();
}

void Seeder::seedLanguages() {
  auto insert = db_.prepare("INSERT INTO lang(id, iso_code, name, position) VALUES(?, ?, ?, ?)");
  insert.bindAll(1, "hu", "Magyar (Hungarian)", 0).run();
  // The statement is used again, so it is reset before new values are bound; the loops below do
  // the same.
  insert.reset();
  insert.bindAll(2, "en", "English", 1).run();
}

void Seeder::seedCountries() {
  struct CountrySeed {
    std::int64_t id;
    std::string_view iso;
    Named name;
  };
  constexpr std::array countries = {
      CountrySeed{143, "HU", {"Magyarország", "Hungary"}},
      CountrySeed{2, "AT", {"Ausztria", "Austria"}},
      CountrySeed{37, "SK", {"Szlovákia", "Slovakia"}},
      CountrySeed{36, "RO", {"Románia", "Romania"}},
      CountrySeed{1, "DE", {"Németország", "Germany"}},
  };
  auto insert = db_.prepare(
      "INSERT INTO country(id, iso_code, name_hu, name_en, active) VALUES(?, ?, ?, ?, 1)");
  for (const auto& c : countries) {
    insert.bindAll(c.id, c.iso, c.name.hu, c.name.en).run();
    insert.reset();
  }
}

void Seeder::seedCarriers() {
  struct CarrierSeed {
    std::int64_t id;
    std::string_view name;
    Named delay;
    std::string_view price;
  };
  // Prices are written in the six-decimal text form that RecordShapes::priceText produces.
  constexpr std::array carriers = {
      CarrierSeed{12, "Futárszolgálat", {"1-2 munkanap", "1-2 working days"}, "1490.000000"},
      CarrierSeed{13, "Postai kézbesítés", {"2-4 munkanap", "2-4 working days"}, "1190.000000"},
      CarrierSeed{14, "Személyes átvétel az üzletben", {"Másnaptól", "From the next day"}, "0.000000"},
  };
  auto insert = db_.prepare(
      "INSERT INTO carrier(id, name, delay_hu, delay_en, price, active) VALUES(?, ?, ?, ?, ?, 1)");
  for (const auto& c : carriers) {
    insert.bindAll(c.id, c.name, c.delay.hu, c.delay.en, c.price).run();
    insert.reset();
  }
}

void Seeder::seedWords() {
  auto insert = db_.prepare("INSERT INTO word(key, hu, en) VALUES(?, ?, ?)");
  for (const auto& entry : WordsTable::entries()) {
    insert.bindAll(entry.key, entry.hu, entry.en).run();
    insert.reset();
  }
}

void Seeder::seedCategories() {
  auto insert = db_.prepare(
      "INSERT INTO category(id, id_parent, position, active, level_depth, color, name_hu, name_en, "
      "date_upd) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (const auto& c : kCategories) {
    // The root is 0, its children 1 and the rest 2. That holds while no category lies more than
    // two steps below the root, as with 13 under 9 under 1.
    const int depth = c.parent == 0 ? 0 : (c.parent == 1 ? 1 : 2);
    insert.bindAll(c.id, c.parent, c.position, c.active ? 1 : 0, depth, c.color, c.name.hu,
                   c.name.en, stamp_)
        .run();
    insert.reset();
  }
}

void Seeder::seedOptions() {
  auto group = db_.prepare(
      "INSERT INTO attribute_group(id, is_color_group, position, name_hu, name_en, date_upd) "
      "VALUES(?, ?, ?, ?, ?, ?)");
  group.bindAll(kSizeGroup, 0, 1, "Méret", "Size", stamp_).run();
  group.reset();
  group.bindAll(kColourGroup, 1, 0, "Szín", "Colour", stamp_).run();

  auto value = db_.prepare(
      "INSERT INTO attribute(id, id_attribute_group, color, position, name_hu, name_en, date_upd) "
      "VALUES(?, ?, ?, ?, ?, ?, ?)");
  std::int64_t id = 1;
  auto addSize = [&](std::string_view hu, std::string_view en) {
    // id serves as the position as well, so sizes keep the order of their lists and the numbering
    // runs on from one list to the next.
    value.bindAll(id, kSizeGroup, "", static_cast<int>(id), hu, en, stamp_).run();
    value.reset();
    ++id;
  };
  for (auto s : kClothingSizes) addSize(s, s);
  for (auto s : kShoeSizes) addSize(s, s);
  for (auto s : kKidsSizes) addSize(s, s);
  for (auto s : kBagSizes) addSize(s.hu, s.en);
  for (auto s : kSockSizes) addSize(s, s);
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    const auto& c = kColours[i];
    value.bindAll(kFirstColour + static_cast<std::int64_t>(i), kColourGroup, c.hex,
                  static_cast<int>(i), c.name.hu, c.name.en, stamp_)
        .run();
    value.reset();
  }
}

// The day a product was added: one of the last 365 days, not in the order of the ids,
// so that the newest products are not simply the highest ids.
std::string Seeder::addedStamp(std::int64_t id) {
  constexpr std::int64_t kDay = 24 * 60 * 60;
  // 7919 % 365 is 254, so product 1 was added 254 days and 1 second ago and product 2, at 508 %
  // 365, 143 days and 2 seconds ago. 7919 and 365 share no factor, so 365 consecutive ids fall on
  // 365 different days.
  const std::time_t added = std::time(nullptr) - static_cast<std::time_t>((id * 7919) % 365 * kDay + id % kDay);
  std::tm parts{};
  gmtime_r(&added, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
  return buffer;
}

void Seeder::seedProducts() {
  std::int64_t id = 1;
  for (int index = 0; index < productCount_; ++index, ++id) {
    // The id of the promotion product is kept free for seedPromotionProduct. index does not skip,
    // so the pattern of kinds and discounts goes on unbroken and productCount_ ordinary products
    // are made.
    if (id == kPromotionProduct) ++id;
    seedProduct(id, index);
  }
}

void Seeder::seedProduct(std::int64_t id, int index) {
  // Index 25, for example, is round 1 of kind 4 with style (1 + 25) % 8 = 2: a "Casual T-shirt".
  const auto& kind = kKinds[static_cast<std::size_t>(index) % kKinds.size()];
  const auto round = static_cast<std::size_t>(index) / kKinds.size();
  const auto& style = kStyles[(round + static_cast<std::size_t>(index)) % kStyles.size()];
  std::string nameHu = std::string(style.hu) + " " + std::string(kind.noun.hu);
  std::string nameEn = std::string(style.en) + " " + std::string(kind.noun.en);
  // After eight rounds, from index 168 on, a number is appended: round 8 adds " 9".
  if (round >= kStyles.size()) {
    const std::string number = std::to_string(round + 1);
    nameHu.append(" ").append(number);
    nameEn.append(" ").append(number);
  }
  // Index 25 again: 5990 + 1000 is 6990 gross, 25 % 4 is 1 so it is on sale, and 25 / 4 = 6 picks
  // the third discount, 40 %, which leaves 4194. With no discount my_price equals price.
  const double gross = kind.grossPrice + 1000.0 * static_cast<double>(round % 3);
  const bool onSale = index % 4 == 1;
  const double discount = onSale ? kDiscounts[static_cast<std::size_t>(index / 4) % kDiscounts.size()] : 0;
  const std::string price = net(gross);
  const std::string myPrice = net(gross * (100 - discount) / 100);
  const std::string descriptionHu =
      "<p>" + nameHu + ": kényelmes, könnyen kombinálható darab a szezon kedvenc színeiben.</p><p>Anyag: " +
      std::string(kind.material.hu) + ". Kímélő programon mosható.</p>";
  // Every tenth product has no English description, as shop data often lacks one.
  const std::string descriptionEn =
      index % 10 == 9 ? std::string()
                      : "<p>" + nameEn + ": a comfortable piece that is easy to combine, in this season's favourite colours.</p><p>Material: " +
                            std::string(kind.material.en) + ". Machine washable on a gentle cycle.</p>";
  const std::int64_t category = kind.category;
  db_.prepare(
         "INSERT INTO product(id, active, reference, price, my_price, id_category_default, name_hu, "
         "name_en, description_hu, description_en, date_upd, date_add) VALUES(?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(id, "LM-" + std::to_string(10000 + id), price, myPrice, category, nameHu, nameEn,
               descriptionHu, descriptionEn, stamp_, addedStamp(id))
      .run();

  auto link = db_.prepare("INSERT INTO product_category(id_product, id_category, position) VALUES(?, ?, ?)");
  // The place in this list becomes the link's position, with the default category first. A dress
  // on sale gets 15, 3 and 14 at positions 0, 1 and 2.
  std::vector<std::int64_t> categories{category};
  if (kind.parent != 0) categories.push_back(kind.parent);
  if (onSale) categories.push_back(kSaleCategory);
  // Skipped when the product already has the shared category, so that it is not linked twice.
  if (sharedCategory_ != 0 && std::find(categories.begin(), categories.end(), sharedCategory_) == categories.end())
    categories.push_back(sharedCategory_);
  for (std::size_t i = 0; i < categories.size(); ++i) {
    link.bindAll(id, categories[i], static_cast<int>(i)).run();
    link.reset();
  }

  const SizeSet sets[] = {{1, 5}, {6, 11}, {17, 7}, {24, 3}, {27, 3}};
  auto sizes = pickSizes(sets[static_cast<int>(kind.sizes)]);
  auto colours = pickColours(2 + static_cast<int>(roll(3)));
  // The special products are cut down only after the draws, so up to here they use as many random
  // numbers as the others. Both lists hold at least two entries, so resize only shortens them.
  if (id == kOneColourOneSizeProduct) {
    colours.resize(1);
    sizes.resize(1);
  }
  if (id == kColoursOnlyProduct) sizes.clear();
  const int shape = id == kWidePictureProduct ? PictureService::kWide : PictureService::kUpright;
  // Some products show one picture only, so the single-record form of "image" occurs.
  const bool singlePicture = index % 9 == 4;
  int position = 0;
  for (std::size_t c = 0; c < colours.size(); ++c) {
    if (singlePicture && c > 0) break;
    const auto& colour = kColours[static_cast<std::size_t>(colours[c] - kFirstColour)];
    // The first colour gets two pictures and the others one, so three colours make four pictures;
    // a single-picture product gets one in all.
    const int pictures = c == 0 && !singlePicture ? 2 : 1;
    for (int p = 0; p < pictures; ++p) {
      addImage(id, position++, colours[c], nameHu + "\n" + std::string(colour.name.hu),
               std::string(colour.hex), shape);
    }
  }
  seedCombinations(id, index, colours, sizes);
}

void Seeder::seedCombinations(std::int64_t productId, int index, const std::vector<std::int64_t>& colours,
                              const std::vector<std::int64_t>& sizes) {
  // Colour-major: each colour with each size, or each colour alone when there are no sizes.
  std::vector<std::vector<std::int64_t>> values;
  for (const auto colour : colours) {
    if (sizes.empty()) values.push_back({colour});
    for (const auto size : sizes) values.push_back({size, colour});
  }
  // Worked out for the whole product at once, since the fixed levels depend on the number of
  // combinations; levels[k] belongs to values[k].
  const std::vector<int> levels = stockLevels(index, values.size());
  auto combination = db_.prepare("INSERT INTO combination(id, id_product, quantity) VALUES(?, ?, ?)");
  auto part = db_.prepare(
      "INSERT INTO combination_attribute(id_combination, id_attribute) VALUES(?, ?)");
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::int64_t id = nextCombination_++;
    combination.bindAll(id, productId, levels[k]).run();
    combination.reset();
    for (const auto value : values[k]) {
      part.bindAll(id, value).run();
      part.reset();
    }
  }
}

// Every product of four or more combinations has one sold out, one with a single piece,
// one with two and one in ample supply, at a place that moves from product to product;
// the rest are random. A product of fewer combinations has them all in ample supply.
std::vector<int> Seeder::stockLevels(int index, std::size_t combinations) {
  std::vector<int> levels;
  for (std::size_t k = 0; k < combinations; ++k) levels.push_back(stockLevel());
  if (combinations < 4) {
    std::fill(levels.begin(), levels.end(), kAmpleStock);
    return levels;
  }
  constexpr std::array kFixedLevels = {0, 1, 2, kAmpleStock};
  // With index 5 and 6 combinations, places 5, 0, 1 and 2 get 0, 1, 2 and kAmpleStock. Having at
  // least four combinations keeps the four places distinct, so none overwrites another.
  for (std::size_t k = 0; k < kFixedLevels.size(); ++k)
    levels[(static_cast<std::size_t>(index) + k) % combinations] = kFixedLevels[k];
  return levels;
}

// Writes the product that carries the banners, at price zero and in category 1. It runs after the
// ordinary products, so its image ids follow theirs.
void Seeder::seedPromotionProduct() {
  db_.prepare(
         "INSERT INTO product(id, active, reference, price, my_price, id_category_default, name_hu, "
         "name_en, description_hu, description_en, date_upd) VALUES(?, 1, 'PROMO', '0.000000', "
         "'0.000000', 1, 'Kampányképek', 'Campaign pictures', '', '', ?)")
      .bindAll(kPromotionProduct, stamp_)
      .run();
  db_.prepare("INSERT INTO product_category(id_product, id_category, position) VALUES(?, 1, 0)")
      .bindAll(kPromotionProduct)
      .run();
  int position = 0;
  for (const auto& banner : kBanners) {
    // Colour 0 stands for no colour, as attribute ids start at 1.
    addImage(kPromotionProduct, position++, 0, std::string(banner.caption), std::string(banner.color),
             PictureService::kBanner);
  }
}

// Stores one picture record and returns its id. colour is the attribute id the picture belongs to,
// while color is the "#RRGGBB" field it is drawn on, and shape goes into the banner column that
// PictureService reads.
std::int64_t Seeder::addImage(std::int64_t productId, int position, std::int64_t colour,
                              const std::string& caption, const std::string& color, int shape) {
  const std::int64_t id = nextImage_++;
  db_.prepare(
         "INSERT INTO image(id, id_product, position, id_attribute, banner, caption, color, date_upd) "
         "VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(id, productId, position, colour, shape, caption, color, stamp_)
      .run();
  return id;
}

// Picks colours at an even stride around the list. Start 14, stride 5 and count 4 give offsets 14,
// 3, 8 and 13, so ids 115, 104, 109 and 114. The stride is at most 5 and seedProduct asks for at
// most 4 colours, so the last one lies at most 15 places on and none of the 16 comes twice; a
// larger count or stride could repeat one.
std::vector<std::int64_t> Seeder::pickColours(int count) {
  std::vector<std::int64_t> colours;
  const auto start = roll(static_cast<unsigned>(kColours.size()));
  const auto stride = 1 + roll(5);
  for (int i = 0; i < count; ++i) {
    const auto offset = (start + stride * static_cast<unsigned>(i)) % kColours.size();
    colours.push_back(kFirstColour + static_cast<std::int64_t>(offset));
  }
  return colours;
}

// Picks three to five neighbouring sizes, or the whole list when it has three. For the kids' sizes
// {17, 7}, wanted 4 and first 2 give ids 19 to 22, the sizes 116 to 134. first is at most count -
// wanted, so the run stays inside the list.
std::vector<std::int64_t> Seeder::pickSizes(const SizeSet& set) {
  const int wanted = std::min(set.count, 3 + static_cast<int>(roll(3)));
  const int first = static_cast<int>(roll(static_cast<unsigned>(set.count - wanted + 1)));
  std::vector<std::int64_t> sizes;
  for (int i = 0; i < wanted; ++i) sizes.push_back(set.first + first + i);
  return sizes;
}

// One time in ten each for 0, 1 and 2 pieces, otherwise 3 to 15.
int Seeder::stockLevel() {
  switch (roll(10)) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    default: return 3 + static_cast<int>(roll(13));
  }
}

// A number from 0 to below - 1; below must not be 0. Each call advances the shared generator, so
// adding, dropping or reordering calls changes what later products get.
unsigned Seeder::roll(unsigned below) { return static_cast<unsigned>(random_() % below); }

}  // namespace lumo::shop
