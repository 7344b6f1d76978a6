#pragma once
// The registry of looks: per kind of control (its exact class), one stock styling
// function and any number of named ones. A control asks the current theme to style
// it when it first validates and whenever its style names change; a name that is not
// registered for the control's kind gives the stock look.
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace lumo {

class DisplayObject;

class Theme {
 public:
  using StyleFunction = std::function<void(DisplayObject&)>;

  Theme();
  virtual ~Theme();
  Theme(const Theme&) = delete;
  Theme& operator=(const Theme&) = delete;

  // The theme that controls consult (the latest one made), or nullptr.
  static Theme* current();
  void makeCurrent();

  template <typename T>
  void setStockStyle(std::function<void(T&)> style) {
    setStockStyle(std::type_index(typeid(T)), wrap(std::move(style)));
  }
  template <typename T>
  void setStyle(const std::string& name, std::function<void(T&)> style) {
    setStyle(std::type_index(typeid(T)), name, wrap(std::move(style)));
  }
  void setStockStyle(std::type_index kind, StyleFunction style);
  void setStyle(std::type_index kind, const std::string& name, StyleFunction style);

  bool hasStyle(std::type_index kind, const std::string& name) const;
  // Styles `target` as a `kind` with the first registered name of `names`, or with
  // the stock look when none is registered. Gives false when the kind has neither.
  bool apply(DisplayObject& target, std::type_index kind, const std::vector<std::string>& names) const;

 private:
  struct KindStyles {
    StyleFunction stock;
    std::map<std::string, StyleFunction> named;
  };

  template <typename T>
  static StyleFunction wrap(std::function<void(T&)> style) {
    return [style = std::move(style)](DisplayObject& target) { style(static_cast<T&>(target)); };
  }

  std::map<std::type_index, KindStyles> kinds_;
};

}  // namespace lumo
