#include "platform/controls/Label.hpp"
#include "platform/controls/TextInput.hpp"
#include "src/ListSortFilter.hpp"
#include "src/screens/SortFilterLine.hpp"
#include "tests/unit/productlist/ListFixture.hpp"

#include <gmock/gmock.h>

namespace json = boost::json;
using testing::ElementsAre;
using testing::ElementsAreArray;
using Sort = ListSortFilter::Sort;

namespace {

// Size values 1 (S) and 2 (M) of group 1; colour values 11 (Red) and 12 (Blue) of group 2.
struct Dress {
  int id;
  std::string grossPrice;     // written as the net price that gives it
  bool onSale = false;
  std::string added = "";     // "date_add"
  std::vector<std::string> values = {};
  std::string name = "Dress";
};

class ListSortFilterTest : public ListFixture {
 protected:
  // The choices are kept for the whole process, as for the app's whole run.
  void TearDown() override {
    ListSortFilter::remembered("3") = {};
    ListSortFilter::remembered("5") = {};
  }

  void setDresses(const std::vector<Dress>& dresses) {
    std::vector<ProductSpec> specs;
    for (const Dress& dress : dresses) {
      const double net = std::stod(dress.grossPrice) / 1.27;
      const std::string netText = std::to_string(net);
      specs.push_back({.id = dress.id, .names = {dress.name}, .price = dress.onSale ? std::to_string(net * 2) : netText,
                       .myPrice = netText, .categories = {"3", "5"}});
    }
    setCatalogue(specs);
    json::object& products = Game::settings.as_object()["products"].as_object();
    for (const Dress& dress : dresses) {
      json::object& product = products[std::to_string(dress.id)].as_object();
      if (!dress.added.empty()) product["date_add"] = dress.added;
      json::array values;
      for (const std::string& value : dress.values) values.push_back(json::object{{"id", value}});
      // One value alone arrives as the record itself.
      product["associations"].as_object()["product_option_values"] = json::object{
          {"product_option_value", values.size() == 1 ? values.front() : json::value(values)}};
    }
    json::object& settings = Game::settings.as_object();
    settings["po"] = json::parse(R"({"1":{"id":"1","is_color_group":"0"},"2":{"id":"2","is_color_group":"1"}})");
    settings["pov"] = json::parse(R"({
      "1":{"id":"1","id_attribute_group":"1","position":"0","name":{"language":["S","S"]}},
      "2":{"id":"2","id_attribute_group":"1","position":"1","name":{"language":["M","M"]}},
      "11":{"id":"11","id_attribute_group":"2","color":"#C62828","position":"1","name":{"language":["Piros","Red"]}},
      "12":{"id":"12","id_attribute_group":"2","color":"#1E88E5","position":"0","name":{"language":["Kék","Blue"]}}})");
  }

  // The ids of the list's own order that pass the choice, in its order.
  std::vector<std::string> apply(const ListSortFilter::Choice& choice) {
    std::vector<std::string> ids;
    for (std::uint32_t position : rules_.apply(choice, all_)) ids.push_back(order_[position]);
    return ids;
  }
  void useOrder(std::vector<std::string> order) {
    order_ = std::move(order);
    all_.clear();
    for (std::uint32_t i = 0; i < order_.size(); ++i) all_.push_back(i);
    rules_.setProducts(order_);
  }

  ListSortFilter rules_;
  std::vector<std::string> order_;
  std::vector<std::uint32_t> all_;
};

// Every sort key, each with ties: tied products keep the list's own order (newest id
// first), and products without the key (no price, no "date_add") come last. The same
// whether a choice sorts at once, picks from the orders the worker made, or comes after
// a listing whose orders arrive late (they must not be taken for this one's).
TEST_F(ListSortFilterTest, EverySortKeyBreaksItsTiesByTheListsOwnOrder) {
  setDresses({
      {.id = 6, .grossPrice = "5000", .added = "2026-03-01 10:00:00"},
      {.id = 5, .grossPrice = "3000", .onSale = true, .added = "2026-05-01 10:00:00"},
      {.id = 4, .grossPrice = "5000", .onSale = true},
      {.id = 3, .grossPrice = "3000", .added = "2026-05-01 10:00:00"},
      {.id = 2, .grossPrice = "8000", .added = "2026-01-01 10:00:00"},
      {.id = 1, .grossPrice = "3000", .onSale = true, .added = "2026-06-01 10:00:00"},
  });
  const std::vector<std::pair<Sort, std::vector<std::string>>> cases = {
      {Sort::Default, {"6", "5", "4", "3", "2", "1"}},
      {Sort::PriceUp, {"5", "3", "1", "6", "4", "2"}},
      {Sort::PriceDown, {"2", "6", "4", "5", "3", "1"}},
      {Sort::Newest, {"1", "5", "3", "6", "2", "4"}},
      {Sort::OnSaleFirst, {"5", "4", "1", "6", "3", "2"}},
  };
  const auto workerOrdersArrive = [this] {
    ListSortFilter::Sorter::get().flush();
    loop_.advance(0);
  };
  for (const char* way : {"at once", "from the worker", "after a late listing"}) {
    if (std::string(way) == "after a late listing") useOrder({"1", "2", "3", "4", "5", "6"});
    useOrder({"6", "5", "4", "3", "2", "1"});
    if (std::string(way) != "at once") workerOrdersArrive();
    for (const auto& [sort, expected] : cases)
      EXPECT_THAT(apply({.sort = sort}), ElementsAreArray(expected)) << ListSortFilter::sortKey(sort) << ", " << way;
  }
}

TEST_F(ListSortFilterTest, AProductWithoutAPriceSortsLastBothWays) {
  setDresses({{.id = 3, .grossPrice = "2000"}, {.id = 2, .grossPrice = "1000"}, {.id = 1, .grossPrice = "3000"}});
  Game::settings.as_object()["products"].as_object()["2"].as_object().erase("my_price");
  useOrder({"3", "2", "1"});
  EXPECT_THAT(apply({.sort = Sort::PriceUp}), ElementsAre("3", "1", "2"));
  EXPECT_THAT(apply({.sort = Sort::PriceDown}), ElementsAre("1", "3", "2"));
}

// Within a filter any chosen value lets a product pass; across filters all must.
TEST_F(ListSortFilterTest, FiltersCombineSizesOrColoursAndOnSale) {
  setDresses({
      {.id = 5, .grossPrice = "1000", .onSale = true, .values = {"1", "11"}},
      {.id = 4, .grossPrice = "1000", .values = {"2", "12"}},
      {.id = 3, .grossPrice = "1000", .onSale = true, .values = {"2", "11"}},
      {.id = 2, .grossPrice = "1000", .values = {"1"}},
      {.id = 1, .grossPrice = "1000"},
  });
  useOrder({"5", "4", "3", "2", "1"});
  const std::vector<std::pair<ListSortFilter::Choice, std::vector<std::string>>> cases = {
      {{.sizes = {"1"}}, {"5", "2"}},
      {{.sizes = {"1", "2"}}, {"5", "4", "3", "2"}},
      {{.colours = {"11"}}, {"5", "3"}},
      {{.sizes = {"2"}, .colours = {"11"}}, {"3"}},
      {{.onSaleOnly = true}, {"5", "3"}},
      {{.sizes = {"1"}, .onSaleOnly = true}, {"5"}},
      {{.sizes = {"99"}}, {}},  // a value no listed product comes in keeps nothing
  };
  for (const auto& [choice, expected] : cases) EXPECT_THAT(apply(choice), ElementsAreArray(expected));
}

TEST_F(ListSortFilterTest, OffersTheSizesAndColoursOfTheListedProductsByPosition) {
  setDresses({{.id = 2, .grossPrice = "1000", .values = {"11", "2"}}, {.id = 1, .grossPrice = "1000", .values = {"12", "1"}}});
  useOrder({"2"});
  ASSERT_EQ(rules_.sizes().size(), 1u);
  EXPECT_EQ(rules_.sizes()[0].name, "M");
  useOrder({"2", "1"});
  std::vector<std::string> sizes, colours;
  for (const auto& option : rules_.sizes()) sizes.push_back(option.name);
  for (const auto& option : rules_.colours()) colours.push_back(option.name + option.colour);
  EXPECT_THAT(sizes, ElementsAre("S", "M"));
  EXPECT_THAT(colours, ElementsAre("Kék#1E88E5", "Piros#C62828"));
}

// The list applies the search and the choice together; the choice is kept per category
// for as long as the app runs, and the line under the search field tells it.
TEST_F(ListSortFilterTest, TheListCombinesTheSearchWithTheChoiceKeptPerCategory) {
  setDresses({
      {.id = 4, .grossPrice = "4000", .onSale = true, .values = {"1"}, .name = "Red dress"},
      {.id = 3, .grossPrice = "1000", .values = {"1"}, .name = "Blue dress"},
      {.id = 2, .grossPrice = "2000", .onSale = true, .values = {"2"}, .name = "Red coat"},
      {.id = 1, .grossPrice = "3000", .onSale = true, .values = {"1"}, .name = "Green dress"},
  });
  Game::_currCat = "3";
  showList(2, 255);
  EXPECT_EQ(list_->chooseSortFilter({.sort = Sort::PriceUp, .sizes = {"1"}}), 3u);
  EXPECT_THAT(listedIds(), ElementsAre("3", "1", "4"));
  EXPECT_EQ(list_->sortFilterLine()->_lineText->text(), "Sort: Price, low to high · Size: S");

  list_->_searchInput->setText("dress");
  list_->chooseSortFilter({.sort = Sort::PriceDown, .onSaleOnly = true});
  EXPECT_THAT(listedIds(), ElementsAre("4", "1"));
  list_->_searchInput->setText("red");
  EXPECT_THAT(listedIds(), ElementsAre("4", "2"));
  list_->_searchInput->setText("");
  EXPECT_THAT(listedIds(), ElementsAre("4", "1", "2"));

  // Another category has its own choice; the first one's comes back with it.
  Game::_currCat = "5";
  list_->redraw();
  EXPECT_THAT(listedIds(), ElementsAre("4", "3", "2", "1"));
  EXPECT_EQ(list_->sortFilterLine()->_lineText->text(), "Sort: Recommended");
  Game::_currCat = "3";
  showList(4, 130);
  EXPECT_THAT(listedIds(), ElementsAre("4", "1", "2"));
  EXPECT_EQ(list_->sortFilterLine()->_lineText->text(), "Sort: Price, high to low · On sale only");
}

}  // namespace
