#pragma once
// The fields an owner offers to a build, by name: the builder hands every element whose
// name begins with "_" to the field of that name. A field takes elements of its own
// type or of a type derived from it.
#include "platform/display/DisplayObject.hpp"
#include "platform/layoutbuilder/LayoutError.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace lumo {

class LayoutFields {
 public:
  template <typename T>
  LayoutFields& add(const std::string& name, std::shared_ptr<T>& field) {
    setters_[name] = [&field, name](const std::shared_ptr<DisplayObject>& element) {
      auto typed = std::dynamic_pointer_cast<T>(element);
      if (!typed) throw LayoutError("Property type does not fit: " + name);
      field = std::move(typed);
    };
    return *this;
  }

  bool has(const std::string& name) const { return setters_.count(name) != 0; }
  // Sets the field; "Property name not defined: " + name when there is none.
  void bind(const std::string& name, const std::shared_ptr<DisplayObject>& element) const;

 private:
  std::map<std::string, std::function<void(const std::shared_ptr<DisplayObject>&)>> setters_;
};

}  // namespace lumo
