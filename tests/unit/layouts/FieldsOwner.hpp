/*
 * Lets a test declare bound fields at run time instead of writing a class per screen. field()
 * makes one slot and two closures that share it: one offers the slot to the builder, the other
 * reads it back after the build, so fields must be declared before building.
 */
#pragma once
// A stand-in owner for a screen class: declares the screen's bound fields with their
// types and tells afterwards which of them a build filled.
#include "platform/layoutbuilder/LayoutOwner.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FieldsOwner : public lumo::LayoutOwner {
 public:
  template <typename T>
  FieldsOwner& field(const std::string& name) {
    // The slot lives on the heap, so its address stays the same when the owner is moved or
    // returned from a factory.
    auto slot = std::make_shared<std::shared_ptr<T>>();
    declarations_.push_back([slot, name](lumo::LayoutFields& fields) { fields.add(name, *slot); });
    readers_[name] = [slot] { return std::static_pointer_cast<lumo::DisplayObject>(*slot); };
    return *this;
  }

  void declareLayoutFields(lumo::LayoutFields& fields) override {
    for (const auto& declare : declarations_) declare(fields);
  }

  bool declares(const std::string& name) const { return readers_.count(name) != 0; }
  // Null for a declared field that was not filled; an undeclared name throws std::out_of_range.
  std::shared_ptr<lumo::DisplayObject> bound(const std::string& name) const { return readers_.at(name)(); }
  template <typename T>
  std::shared_ptr<T> as(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(bound(name));
  }
  // Sorted by name, as the map keeps them, not in declaration order.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& [name, reader] : readers_) all.push_back(name);
    return all;
  }

 private:
  std::vector<std::function<void(lumo::LayoutFields&)>> declarations_;
  std::map<std::string, std::function<std::shared_ptr<lumo::DisplayObject>()>> readers_;
};
