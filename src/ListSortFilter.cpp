/*
 * Sorts and filters a product list by handling positions, the indexes into the ids given to
 * setProducts, instead of the products themselves. setProducts reads one set of keys per product,
 * derives the size and colour options from them and queues the sort orders to be made ahead of
 * time. apply then filters the positions it is given and arranges the survivors by the finished
 * order. An order that has not arrived yet is sorted on the spot. The orders belong to one list
 * generation, so setProducts has to run again when the listed products change.
 */
#include "src/ListSortFilter.hpp"

#include "platform/json/Json.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

namespace json = boost::json;

// A position that is not a finite number becomes the largest double, which puts the option last
// and keeps NaN out of the sort's comparison.
double positionOf(const json::value& value) {
  const double position = lumo::json::toNumber(lumo::json::member(value, "position"));
  return std::isfinite(position) ? position : std::numeric_limits<double>::max();
}

}  // namespace

// Shared by every instance, so the choice made for a category outlives the list that showed it.
// Asking for an unknown category adds a default choice.
std::map<std::string, ListSortFilter::Choice> ListSortFilter::remembered_;

ListSortFilter::Choice& ListSortFilter::remembered(const std::string& categoryId) { return remembered_[categoryId]; }

const char* ListSortFilter::sortKey(Sort sort) {
  switch (sort) {
    case Sort::Default: return "SortDefault";
    case Sort::PriceUp: return "SortPriceUp";
    case Sort::PriceDown: return "SortPriceDown";
    case Sort::Newest: return "SortNewest";
    case Sort::OnSaleFirst: return "SortOnSaleFirst";
  }
  return "SortDefault";
}

void ListSortFilter::setProducts(const std::vector<std::string>& ids) {
  keys_.clear();
  orders_->bySort.clear();
  // Orders still being sorted for the former list carry the old number and are dropped when they
  // arrive.
  ++orders_->generation;
  keys_.reserve(ids.size());
  values_.clear();
  valuePositions_.clear();
  std::vector<std::string> added;
  added.reserve(ids.size());
  for (const std::string& id : ids) {
    // Adds exactly one entry to keys_, even for an id without a product, so that keys_[i],
    // added[i] and ids[i] stay the same product. rankAdded relies on this.
    readKeys(id);
    const json::value* product = Catalogue::product(id);
    added.push_back(product != nullptr ? lumo::json::textOrEmpty(*product, "date_add") : std::string());
  }
  rankAdded(added);
  collectOptions();
  prepareOrders();
}

// The queued task works on its own copy of the keys and holds the orders only weakly, so a later
// setProducts or the end of this object cannot disturb it.
void ListSortFilter::prepareOrders() {
  auto keys = std::make_shared<std::vector<SortKey>>();
  keys->reserve(keys_.size());
  for (const Keys& key : keys_) keys->push_back({key.grossPrice, key.addedRank, key.onSale});
  auto awaited = std::make_shared<lumo::EventLoop::Awaited>(lumo::Runtime::current().loop().await());
  std::weak_ptr<Orders> orders = orders_;
  const std::uint64_t generation = orders_->generation;
  Sorter::get().enqueue([keys, awaited, orders, generation] {
    auto made = std::make_shared<std::map<Sort, std::vector<std::uint32_t>>>();
    for (Sort sort : SORTS)
      if (sort != Sort::Default) made->emplace(sort, ordered(sort, *keys));
    awaited->post([orders, generation, made] {
      std::shared_ptr<Orders> current = orders.lock();
      if (!current || current->generation != generation) return;
      // An order that orderBy had to make in the meantime stays in place, so a reference to it
      // remains good.
      for (auto& [sort, order] : *made) current->bySort.try_emplace(sort, std::move(order));
    });
  });
}

void ListSortFilter::readKeys(const std::string& id) {
  const json::value* product = Catalogue::product(id);
  // Prices are compared after tax and rounding: net 100 and net 100.2 both give 127, so the two
  // products tie and keep their list order. A NaN price stays NaN through addTax.
  Keys keys{Game::addTax(Game::calcPrice(id)), 0, product != nullptr && Catalogue::isOnSale(*product), {}};
  if (product != nullptr) {
    const json::array values =
        lumo::json::listOf(lumo::json::walk(*product, {"associations", "product_option_values", "product_option_value"}));
    for (const json::value& value : values) {
      const json::value* valueId = lumo::json::member(value, "id");
      if (valueId != nullptr && !valueId->is_null()) keys.values.push_back(valuePosition(lumo::json::toText(*valueId)));
    }
  }
  keys_.push_back(std::move(keys));
}

// Numbers the option values densely in order of first appearance: ids "7", "9", "7" give 0, 1, 0.
// The number is the index into values_ and into the marks that chosen builds.
std::uint32_t ListSortFilter::valuePosition(const std::string& valueId) {
  auto [found, added] = valuePositions_.try_emplace(valueId, static_cast<std::uint32_t>(values_.size()));
  if (added) values_.push_back(valueId);
  return found->second;
}

// Stamps ("YYYY-MM-DD HH:MM:SS") compare as texts; a product without one comes last.
void ListSortFilter::rankAdded(const std::vector<std::string>& added) {
  // Distinct stamps, newest first, so that equal stamps share a rank. For an early stamp A and a
  // later B, the products B, none, A, B get the ranks 0, 2, 1, 0.
  std::vector<std::string> stamps;
  for (const std::string& stamp : added)
    if (!stamp.empty()) stamps.push_back(stamp);
  std::ranges::sort(stamps, std::greater<>());
  stamps.erase(std::unique(stamps.begin(), stamps.end()), stamps.end());
  for (std::size_t i = 0; i < added.size(); ++i) {
    if (added[i].empty()) {
      keys_[i].addedRank = static_cast<std::uint32_t>(stamps.size());
      continue;
    }
    // The search must use the same descending comparison as the sort above. Every stamp that is
    // not empty is in the list, so it is always found.
    auto found = std::lower_bound(stamps.begin(), stamps.end(), added[i], std::greater<>());
    keys_[i].addedRank = static_cast<std::uint32_t>(found - stamps.begin());
  }
}

// Goes through values_, where each value stands once however many products have it. A value
// without a record gets no option but keeps its number, since the products' keys refer to it.
void ListSortFilter::collectOptions() {
  sizes_.clear();
  colours_.clear();
  std::vector<std::pair<double, Option>> sizes;
  std::vector<std::pair<double, Option>> colours;
  for (const std::string& id : values_) {
    const json::value* value = Catalogue::optionValue(id);
    if (value == nullptr || !value->is_object()) continue;
    Option option{id, Game::shownText(lumo::json::member(*value, "name")), ""};
    if (Catalogue::isColourValue(id)) {
      option.colour = lumo::json::textOrEmpty(*value, "color");
      colours.emplace_back(positionOf(*value), std::move(option));
    } else {
      sizes.emplace_back(positionOf(*value), std::move(option));
    }
  }
  for (auto* list : {&sizes, &colours}) {
    // Orders by position, then by name; options equal in both stay in the order the products
    // brought them.
    std::ranges::stable_sort(*list, [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
  }
  for (auto& [position, option] : sizes) sizes_.push_back(std::move(option));
  for (auto& [position, option] : colours) colours_.push_back(std::move(option));
}

// With the default sort the result keeps the order of kept. Otherwise the full order is walked and
// unpicked positions are skipped, which saves sorting on each call: kept 0, 2, 3 with the order 3,
// 1, 0, 2 gives 3, 0, 2.
std::vector<std::uint32_t> ListSortFilter::apply(const Choice& choice, const std::vector<std::uint32_t>& kept) {
  std::vector<std::uint32_t> passing;
  if (!choice.filters()) {
    passing = kept;
  } else {
    const std::vector<bool> sizes = chosen(choice.sizes);
    const std::vector<bool> colours = chosen(choice.colours);
    passing.reserve(kept.size());
    for (std::uint32_t position : kept)
      if (position < keys_.size() && passes(keys_[position], choice, sizes, colours)) passing.push_back(position);
  }
  if (choice.sort == Sort::Default) return passing;
  // The passing positions, picked from the sort's order of all listed products.
  std::vector<bool> picked(keys_.size(), false);
  for (std::uint32_t position : passing)
    if (position < keys_.size()) picked[position] = true;
  std::vector<std::uint32_t> result;
  result.reserve(passing.size());
  for (std::uint32_t position : orderBy(choice.sort))
    if (picked[position]) result.push_back(position);
  return result;
}

// Per option value of the listed products: whether the shopper chose it.
std::vector<bool> ListSortFilter::chosen(const std::set<std::string>& ids) const {
  std::vector<bool> marks(values_.size(), false);
  for (const std::string& id : ids) {
    auto found = valuePositions_.find(id);
    // A chosen id that no listed product has leaves no mark. If none of the chosen sizes is
    // marked, passes turns every product down, and the same goes for colours.
    if (found != valuePositions_.end()) marks[found->second] = true;
  }
  return marks;
}

// One match is enough within sizes or within colours, but each group in use must match: with S, M
// and red chosen, a product in M and red passes, one in M and blue does not.
bool ListSortFilter::passes(const Keys& keys, const Choice& choice, const std::vector<bool>& sizes,
                            const std::vector<bool>& colours) const {
  if (choice.onSaleOnly && !keys.onSale) return false;
  const auto comesIn = [&keys](const std::vector<bool>& marks) {
    return std::ranges::any_of(keys.values, [&marks](std::uint32_t value) { return marks[value]; });
  };
  if (!choice.sizes.empty() && !comesIn(sizes)) return false;
  if (!choice.colours.empty() && !comesIn(colours)) return false;
  return true;
}

// Sorts by the key alone, ties by position: positions grow in the list's own order, so
// that order breaks every tie. The keys are laid out side by side for the sort.
template <typename KeyOf>
void ListSortFilter::sortByKey(std::vector<std::uint32_t>& positions, KeyOf keyOf) {
  std::vector<std::pair<decltype(keyOf(std::uint32_t{})), std::uint32_t>> keyed;
  keyed.reserve(positions.size());
  for (std::uint32_t position : positions) keyed.emplace_back(keyOf(position), position);
  // Pairs compare by key, then by position, and no position occurs twice, so a plain sort gives a
  // stable result. The key must never be NaN.
  std::ranges::sort(keyed);
  for (std::size_t i = 0; i < keyed.size(); ++i) positions[i] = keyed[i].second;
}

const std::vector<std::uint32_t>& ListSortFilter::orderBy(Sort sort) {
  // The new entry starts empty and is filled below before anyone sees it. The returned reference
  // holds until setProducts clears the orders.
  auto [found, added] = orders_->bySort.try_emplace(sort);
  if (!added) return found->second;
  std::vector<SortKey> keys;
  keys.reserve(keys_.size());
  for (const Keys& key : keys_) keys.push_back({key.grossPrice, key.addedRank, key.onSale});
  found->second = ordered(sort, keys);
  return found->second;
}

// Works from its arguments alone, which lets the queued task call it without touching the object.
std::vector<std::uint32_t> ListSortFilter::ordered(Sort sort, const std::vector<SortKey>& keys) {
  std::vector<std::uint32_t> positions(keys.size());
  std::iota(positions.begin(), positions.end(), 0u);
  // A product without a price comes after every price, in either direction.
  const auto price = [&keys](std::uint32_t position, double direction) {
    const double gross = keys[position].grossPrice;
    return std::isnan(gross) ? std::numeric_limits<double>::infinity() : direction * gross;
  };
  switch (sort) {
    case Sort::Default:
      break;
    case Sort::PriceUp:
      sortByKey(positions, [&](std::uint32_t position) { return price(position, 1); });
      break;
    // Negating the price gives a descending order while ties still follow the list: prices 500,
    // none, 900 become -500, infinity, -900, so the order is 2, 0, 1.
    case Sort::PriceDown:
      sortByKey(positions, [&](std::uint32_t position) { return price(position, -1); });
      break;
    case Sort::Newest:
      sortByKey(positions, [&keys](std::uint32_t position) { return keys[position].addedRank; });
      break;
    case Sort::OnSaleFirst:
      // The partition has to be stable to keep the list's own order within both groups.
      std::stable_partition(positions.begin(), positions.end(),
                            [&keys](std::uint32_t position) { return keys[position].onSale; });
      break;
  }
  return positions;
}
