#pragma once
// The sort and filter rules of a product list. The list hands over its listed products
// once per redraw, in the list's own order (newest id first); their sort and filter keys
// are read from the stored catalogue then, so that a new choice costs only a pass over
// the products the search kept and a stable sort of what passes. Ties of every sort key
// keep the list's own order.
//
// The sorts' orders of all listed products are made on a worker (`Sorter`) as soon as
// the products are listed, so that a choice only picks from them; a choice that comes
// before they arrive sorts on the event thread.
//
// The filters: sizes (the product comes in any of those chosen), colours (the same) and
// "on sale"; a product passes when it passes every filter that is set. The choice of
// each list (by category) is kept in memory until the app is restarted.
#include "platform/runtime/BackgroundQueue.hpp"
#include "platform/runtime/SharedInstance.hpp"

#include <cstdint>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class ListSortFilter {
 public:
  // The worker that makes the sorts' orders (see SharedInstance).
  using Sorter = lumo::SharedInstance<lumo::BackgroundQueue, ListSortFilter>;

  enum class Sort { Default, PriceUp, PriceDown, Newest, OnSaleFirst };
  static constexpr Sort SORTS[] = {Sort::Default, Sort::PriceUp, Sort::PriceDown, Sort::Newest, Sort::OnSaleFirst};

  struct Choice {
    Sort sort = Sort::Default;
    std::set<std::string> sizes = {};    // option value ids
    std::set<std::string> colours = {};  // option value ids
    bool onSaleOnly = false;

    bool filters() const { return !sizes.empty() || !colours.empty() || onSaleOnly; }
    bool operator==(const Choice&) const = default;
  };

  // A size or colour that some listed product comes in.
  struct Option {
    std::string id;      // the option value id
    std::string name;    // in the shown language
    std::string colour;  // "#RRGGBB" of a colour, "" for a size
  };

  // The listed products, in the list's own order.
  void setProducts(const std::vector<std::string>& ids);
  // Of the positions (in the order given to setProducts) that the search kept, those
  // that pass the choice's filters, in the choice's order. The first use of a sort
  // orders all listed products by it once; later uses only pick from that order.
  std::vector<std::uint32_t> apply(const Choice& choice, const std::vector<std::uint32_t>& kept);

  // What the listed products come in, by the option values' position.
  const std::vector<Option>& sizes() const { return sizes_; }
  const std::vector<Option>& colours() const { return colours_; }

  // The choice of the list of a category, the default one at first.
  static Choice& remembered(const std::string& categoryId);
  // The words-table key that names a sort.
  static const char* sortKey(Sort sort);

 private:
  struct SortKey {
    double grossPrice;
    std::uint32_t addedRank;
    bool onSale;
  };
  struct Keys {
    double grossPrice;          // NaN sorts after every price
    std::uint32_t addedRank;    // 0 for the newest "date_add"; the most for none
    bool onSale;
    std::vector<std::uint32_t> values;  // option values, as positions in values_
  };

  void readKeys(const std::string& id);
  std::uint32_t valuePosition(const std::string& valueId);
  void rankAdded(const std::vector<std::string>& added);
  void collectOptions();
  std::vector<bool> chosen(const std::set<std::string>& ids) const;
  bool passes(const Keys& keys, const Choice& choice, const std::vector<bool>& sizes,
              const std::vector<bool>& colours) const;
  const std::vector<std::uint32_t>& orderBy(Sort sort);
  void prepareOrders();
  // All positions of keys in the sort's order, ties in the list's own order.
  static std::vector<std::uint32_t> ordered(Sort sort, const std::vector<SortKey>& keys);
  template <typename KeyOf>
  static void sortByKey(std::vector<std::uint32_t>& positions, KeyOf keyOf);

  std::vector<Keys> keys_;
  // Per sort, all listed positions in its order, once made here or by the worker for
  // this generation of listed products.
  struct Orders {
    std::uint64_t generation = 0;
    std::map<Sort, std::vector<std::uint32_t>> bySort;
  };
  std::shared_ptr<Orders> orders_ = std::make_shared<Orders>();
  std::vector<std::string> values_;  // option value ids the listed products come in
  std::unordered_map<std::string, std::uint32_t> valuePositions_;
  std::vector<Option> sizes_;
  std::vector<Option> colours_;

  static std::map<std::string, Choice> remembered_;
};
