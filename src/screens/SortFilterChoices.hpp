#pragma once
// The sort and filter choices of a product list, a full page over the main screen: the
// sorts (one chosen), the sizes and the colours the list's products come in (any
// number chosen), "on sale only", "clear all" and a strip that shows the products and
// closes the page. Every tap applies at once: the list behind updates and the strip
// counts what it keeps.
#include "src/ListSortFilter.hpp"
#include "src/screens/PageTB.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace lumo {
class Button;
class Label;
class ScrollContainer;
}  // namespace lumo

class SortFilterChoices : public PageTB {
 public:
  // Applies a choice to the list and gives how many products it then shows.
  using Apply = std::function<std::size_t(const ListSortFilter::Choice&)>;

  SortFilterChoices(ListSortFilter::Choice choice, std::vector<ListSortFilter::Option> sizes,
                    std::vector<ListSortFilter::Option> colours, Apply apply);

  const ListSortFilter::Choice& choice() const { return choice_; }

  std::shared_ptr<lumo::Label> _title;
  std::shared_ptr<lumo::Button> _close;
  std::shared_ptr<lumo::ScrollContainer> _choices;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
  void onButton(const ButtonName& button, lumo::Event& event) override;
  void choose(const ButtonName& button);
  void showChoices();
  double addSection(const char* key, double top);
  double addSorts(double top);
  double addOptions(const std::vector<ListSortFilter::Option>& options, const char* kind,
                    const std::set<std::string>& chosen, double top);
  double addStrip(const std::string& text, const std::string& name, bool selected, double x, double top,
                  double width);

  ListSortFilter::Choice choice_;
  std::vector<ListSortFilter::Option> sizes_;
  std::vector<ListSortFilter::Option> colours_;
  Apply apply_;
  std::size_t shown_ = 0;
};
