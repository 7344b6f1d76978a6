#pragma once
// One kind of element that documents may name in "cls": how to make it from its
// constructor arguments, the properties it has, and (for containers) how a child is
// appended to it.
#include "platform/layoutbuilder/LayoutElement.hpp"
#include "platform/layoutbuilder/LayoutValue.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

struct LayoutKind {
  // Throws when the arguments do not fit; an empty list always works.
  using Make = std::function<LayoutElement(const std::vector<LayoutValue>& arguments)>;
  using Setter = std::function<void(const LayoutElement& target, const LayoutValue& value)>;
  using Append = std::function<void(const LayoutElement& container,
                                    const std::shared_ptr<DisplayObject>& child)>;
  using Properties = std::map<std::string, Setter, std::less<>>;

  Make make;
  Properties properties;
  // Empty for kinds that hold no children.
  Append append;

  const Setter* property(std::string_view key) const {
    auto found = properties.find(key);
    return found == properties.end() ? nullptr : &found->second;
  }
  bool isContainer() const { return static_cast<bool>(append); }
};

}  // namespace lumo
