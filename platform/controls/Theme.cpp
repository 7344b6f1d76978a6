/*
 * Keeps styling functions by control type and name, and runs one on a target when asked. A
 * file-level pointer holds the current theme: construction and makeCurrent set it, and destruction
 * clears it when it still points to the dying theme.
 */
#include "platform/controls/Theme.hpp"

#include "platform/display/DisplayObject.hpp"

namespace lumo {

namespace {
Theme* currentTheme = nullptr;
}

Theme::Theme() { makeCurrent(); }

Theme::~Theme() {
  if (currentTheme == this) currentTheme = nullptr;
}

Theme* Theme::current() { return currentTheme; }

void Theme::makeCurrent() { currentTheme = this; }

void Theme::setStockStyle(std::type_index kind, StyleFunction style) { kinds_[kind].stock = std::move(style); }

void Theme::setStyle(std::type_index kind, const std::string& name, StyleFunction style) {
  kinds_[kind].named[name] = std::move(style);
}

bool Theme::hasStyle(std::type_index kind, const std::string& name) const {
  auto found = kinds_.find(kind);
  return found != kinds_.end() && found->second.named.contains(name);
}

// Names are tried in the caller's order, and one function runs at most. With names {"big", "red"}
// and just "red" registered, "red" styles the target and stock is not run.
bool Theme::apply(DisplayObject& target, std::type_index kind, const std::vector<std::string>& names) const {
  auto found = kinds_.find(kind);
  if (found == kinds_.end()) return false;
  const KindStyles& styles = found->second;
  for (const std::string& name : names) {
    auto named = styles.named.find(name);
    if (named != styles.named.end()) {
      named->second(target);
      return true;
    }
  }
  if (!styles.stock) return false;
  styles.stock(target);
  return true;
}

}  // namespace lumo
