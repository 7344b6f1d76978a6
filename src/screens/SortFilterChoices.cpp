/*
 * Draws a scrolling page of chips from one choice record and draws it again after each tap that
 * changes something. A tap reaches onButton as a name made of a kind and an id; choose edits
 * choice_, apply_ hands the result to the list and returns a count, and showChoices rebuilds the
 * chips from choice_ and shown_. What looks selected is read from choice_ each time, so the chips
 * need not be kept in step with it. The add helpers take a top and return the bottom of what they
 * placed, which lets the sections stack.
 */
#include "src/screens/SortFilterChoices.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "src/Game.hpp"
#include "src/screens/ColourSwatch.hpp"
#include "src/screens/StripButton.hpp"
#include "src/utils/ButtonName.hpp"

#include <string>

namespace {

constexpr double kMargin = 10;
constexpr double kSpacing = 6;
constexpr double kChipHeight = 32;
constexpr double kSectionHeight = 28;
// Two of these and the gap between them fill the width inside the margins: were WIDTH 320, each
// would be (320 - 20 - 6) / 2 = 147.
constexpr double kWideChip = (Game::WIDTH - 2 * kMargin - kSpacing) / 2;
constexpr double kSizeChip = 56;
constexpr double kSwatch = 32;

// erase returns how many ids it removed, so insert runs only when the id was absent and a second
// tap undoes the first.
void toggle(std::set<std::string>& chosen, const std::string& id) {
  if (!chosen.erase(id)) chosen.insert(id);
}

}  // namespace

SortFilterChoices::SortFilterChoices(ListSortFilter::Choice choice, std::vector<ListSortFilter::Option> sizes,
                                     std::vector<ListSortFilter::Option> colours, Apply apply)
    : choice_(std::move(choice)), sizes_(std::move(sizes)), colours_(std::move(colours)), apply_(std::move(apply)) {
  // The layout comes before the lines that use _title and _choices, as those fields are bound
  // through declareLayoutFields. The callback already runs during construction, because the first
  // drawing needs its count.
  addStageBackground();
  addCentredLayout("sortfilter", false);
  _title->setText(Game::l.getLang("SortAndFilter"));
  _choices->setHeight(Game::stageHeight - _choices->y());
  shown_ = apply_(choice_);
  showChoices();
}

void SortFilterChoices::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_title", _title).add("_close", _close).add("_choices", _choices);
}

void SortFilterChoices::onButton(const ButtonName& button, lumo::Event& event) {
  // Closing applies nothing more: each earlier tap has already passed its choice to the list.
  if (button.kind() == "_close" || button.kind() == "show") {
    closePage(event);
    return;
  }
  event.stopPropagation();
  choose(button);
  // The count must be renewed before the chips are drawn, since a caption is made from shown_.
  shown_ = apply_(choice_);
  showChoices();
}

void SortFilterChoices::choose(const ButtonName& button) {
  const std::string& kind = button.kind();
  if (kind == "sort") {
    // The id is the index that addSorts wrote into the name, so "sort#1" picks SORTS[1]. An index
    // outside the array leaves the sort as it was.
    const int index = std::stoi(button.id());
    if (index >= 0 && index < static_cast<int>(std::size(ListSortFilter::SORTS))) choice_.sort = ListSortFilter::SORTS[index];
  } else if (kind == "size") {
    toggle(choice_.sizes, button.id());
  } else if (kind == "colour") {
    toggle(choice_.colours, button.id());
  } else if (kind == "onsale") {
    choice_.onSaleOnly = !choice_.onSaleOnly;
  } else if (kind == "clear") {
    // A fresh Choice replaces the sort as well as the filters.
    choice_ = {};
  }
}

// Built anew after every choice, at the same scroll position.
void SortFilterChoices::showChoices() {
  // Read before the children go, because the rebuilt content is to be scrolled back to it.
  const double position = _choices->verticalScrollPosition();
  _choices->removeChildren(true);
  double top = addSorts(addSection("SortBy", 0));
  // The heading is added within the same condition, so a list without sizes gets neither heading
  // nor gap; colours work alike.
  if (!sizes_.empty()) top = addOptions(sizes_, "size", choice_.sizes, addSection("FilterSize", top));
  if (!colours_.empty()) top = addOptions(colours_, "colour", choice_.colours, addSection("FilterColour", top));
  top = addStrip(Game::l.getLang("FilterOnSale"), "onsale", choice_.onSaleOnly, kMargin, top + kSpacing,
                 Game::WIDTH - 2 * kMargin);
  top += kSpacing;
  addStrip(Game::l.getLang("ClearChoices"), "clear", false, kMargin, top, kWideChip);
  top = addStrip(Game::l.getLang("Show" + std::to_string(shown_) + "Products"), "show", true,
                 kMargin + kWideChip + kSpacing, top, kWideChip);
  // Capped at the present maximum, so that the restored position cannot lie beyond the content.
  _choices->setVerticalScrollPosition(std::min(position, _choices->maxVerticalScrollPosition()));
}

double SortFilterChoices::addSection(const char* key, double top) {
  auto label = std::make_shared<lumo::Label>();
  label->setStyleName("blackboldsmall");
  label->setText(Game::l.getLang(key));
  label->setPosition(kMargin, top + 6);
  label->setTouchable(false);
  _choices->addChild(label);
  return top + kSectionHeight;
}

// Fills two columns row by row: index 3 lands in the right column of the second row, 38 units
// below the first. The bottom returned is that of the last strip, also when it stands alone in its
// row.
double SortFilterChoices::addSorts(double top) {
  double bottom = top;
  for (std::size_t i = 0; i < std::size(ListSortFilter::SORTS); ++i) {
    const ListSortFilter::Sort sort = ListSortFilter::SORTS[i];
    const double x = kMargin + static_cast<double>(i % 2) * (kWideChip + kSpacing);
    const double rowTop = top + static_cast<double>(i / 2) * (kChipHeight + kSpacing);
    bottom = addStrip(Game::l.getLang(ListSortFilter::sortKey(sort)), "sort#" + std::to_string(i), choice_.sort == sort,
                      x, rowTop, kWideChip);
  }
  return bottom;
}

// Chips that flow from left to right and wrap: strips for sizes, swatches for colours.
double SortFilterChoices::addOptions(const std::vector<ListSortFilter::Option>& options, const char* kind,
                                     const std::set<std::string>& chosen, double top) {
  const bool colours = std::string(kind) == "colour";
  const double width = colours ? kSwatch : kSizeChip;
  double x = kMargin;
  double bottom = top;
  for (const ListSortFilter::Option& option : options) {
    // Wraps before a chip would cross the right margin. Were WIDTH 320, size chips would start at
    // 10, 72, 134 and 196; a fifth at 258 would end at 314, past 310, and so opens a new row.
    if (x + width > Game::WIDTH - kMargin) {
      x = kMargin;
      top = bottom + kSpacing;
    }
    const std::string name = std::string(kind) + "#" + option.id;
    const bool selected = chosen.count(option.id) != 0;
    if (colours) {
      auto swatch = std::make_shared<ColourSwatch>(option.colour, kSwatch);
      swatch->setName(name);
      swatch->setMarked(selected);
      swatch->setPosition(x, top);
      _choices->addChild(swatch);
      bottom = top + kSwatch;
    } else {
      bottom = addStrip(option.name, name, selected, x, top, width);
    }
    x += width + kSpacing;
  }
  return bottom;
}

double SortFilterChoices::addStrip(const std::string& text, const std::string& name, bool selected, double x,
                                   double top, double width) {
  auto strip = std::make_shared<StripButton>(width, kChipHeight, false, "blacknormsmall");
  strip->setText(text);
  strip->setName(name);
  // Passing false on would not be neutral: setSelected(false) puts on the deselected look in place
  // of the resting one.
  if (selected) strip->setSelected(true);
  strip->setPosition(x, top);
  _choices->addChild(strip);
  return top + kChipHeight;
}
