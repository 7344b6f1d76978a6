#pragma once
// The line under a product list's search field that tells the list's sort and filter
// choice in one line ("Sort: Newest first · Size: M, L · On sale only"); a tap on it
// opens the choices.
#include "platform/display/Sprite.hpp"
#include "platform/layoutbuilder/LayoutOwner.hpp"
#include "src/ListSortFilter.hpp"

#include <functional>
#include <memory>
#include <string>

namespace lumo {
class Button;
class Label;
}  // namespace lumo

class SortFilterLine : public lumo::Sprite, public lumo::LayoutOwner {
 public:
  static constexpr double HEIGHT = 24;

  explicit SortFilterLine(std::function<void()> open);

  // The choice in words, with the names of the chosen options among those the list has.
  void show(const ListSortFilter::Choice& choice, const ListSortFilter& rules);
  static std::string describe(const ListSortFilter::Choice& choice, const ListSortFilter& rules);

  std::shared_ptr<lumo::Button> _lineButton;
  std::shared_ptr<lumo::Label> _lineText;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
};
