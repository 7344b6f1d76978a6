/*
 * Sums up a sort and filter choice as text over a button that spans the stage. show puts the words
 * from describe into the label; describe is static and works from its arguments and the language
 * texts alone. A tap only runs the callback given at construction, so whoever changes the choice
 * must call show again to renew the text.
 */
#include "src/screens/SortFilterLine.hpp"

#include "platform/controls/Label.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "src/Game.hpp"

namespace {

constexpr const char* kSeparator = " · ";

// "Size: M, L", or "" when none of the options is chosen.
std::string chosenNames(const char* key, const std::vector<ListSortFilter::Option>& options,
                        const std::set<std::string>& chosen) {
  std::string names;
  // Walking the options rather than the chosen ids gives the names in the list's order and leaves
  // out a chosen id that the list does not offer.
  for (const ListSortFilter::Option& option : options) {
    if (chosen.count(option.id) == 0) continue;
    names += (names.empty() ? "" : ", ") + option.name;
  }
  return names.empty() ? names : Game::l.getLang(key) + ": " + names;
}

}  // namespace

SortFilterLine::SortFilterLine(std::function<void()> open) {
  addChild(Game::buildLayout("sortfilterline", false, this))->setX(Game::documentLeft());
  // Undoes the layout's shift for the button alone: with a documentLeft of 40 the layout stands at
  // 40 and the button at -40 within it.
  _lineButton->setX(-Game::documentLeft());
  _lineButton->setWidth(Game::stageWidth);
  _lineText->setTouchable(false);
  _lineButton->addEventListener(lumo::Event::TRIGGERED, [open = std::move(open)](lumo::Event& event) {
    event.stopPropagation();
    open();
  });
}

void SortFilterLine::show(const ListSortFilter::Choice& choice, const ListSortFilter& rules) {
  _lineText->setText(describe(choice, rules));
}

std::string SortFilterLine::describe(const ListSortFilter::Choice& choice, const ListSortFilter& rules) {
  std::string text = Game::l.getLang("SortBy") + ": " + Game::l.getLang(ListSortFilter::sortKey(choice.sort));
  // A filter with nothing chosen gives an empty part, which is skipped so that no separator stands
  // without words.
  for (const std::string& part : {chosenNames("FilterSize", rules.sizes(), choice.sizes),
                                  chosenNames("FilterColour", rules.colours(), choice.colours)}) {
    if (!part.empty()) text += kSeparator + part;
  }
  if (choice.onSaleOnly) text += kSeparator + Game::l.getLang("FilterOnSale");
  return text;
}

void SortFilterLine::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_lineButton", _lineButton).add("_lineText", _lineText);
}
