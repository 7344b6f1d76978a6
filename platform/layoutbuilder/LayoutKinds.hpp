#pragma once
// The kind registry: the names that documents write in "cls", each with its kind.
// standard() is the one table of the kinds of the display engine and the controls kit.
#include "platform/layoutbuilder/LayoutKind.hpp"

#include <map>
#include <string>
#include <string_view>

namespace lumo {

class LayoutKinds {
 public:
  // A texture reference: {"cls": TEXTURE, "textureName": name}.
  inline static const std::string TEXTURE = "lumo.display.Texture";

  static const LayoutKinds& standard();

  void add(const std::string& name, LayoutKind kind);
  // nullptr for an unknown name.
  const LayoutKind* find(std::string_view name) const;

 private:
  std::map<std::string, LayoutKind, std::less<>> kinds_;
};

}  // namespace lumo
