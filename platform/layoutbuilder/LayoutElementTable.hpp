#pragma once
// The display objects of one build, each with the description it was made from and its
// kind, in the order they were made (depth first, children in order).
#include "platform/display/DisplayObject.hpp"
#include "platform/layoutbuilder/LayoutKind.hpp"

#include <boost/json/object.hpp>

#include <memory>
#include <vector>

namespace lumo {

class LayoutElementTable {
 public:
  struct Entry {
    std::shared_ptr<DisplayObject> element;
    const boost::json::object* description;
    const LayoutKind* kind;
  };

  void add(Entry entry) { entries_.push_back(std::move(entry)); }
  const std::vector<Entry>& entries() const { return entries_; }
  // The entry of an element, or nullptr when it was not made by this build.
  const Entry* find(const DisplayObject* element) const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace lumo
