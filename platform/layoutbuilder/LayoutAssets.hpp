#pragma once
// The builder's only source of outside data: textures by name and other documents
// (for "source") by name.
#include "platform/display/Texture.hpp"

#include <boost/json/value.hpp>

#include <memory>
#include <string>

namespace lumo {

class LayoutAssets {
 public:
  virtual ~LayoutAssets() = default;
  // nullptr when there is no texture of that name.
  virtual std::shared_ptr<Texture> texture(const std::string& name) const = 0;
  // A parsed layout document, or nullptr when there is none of that name.
  virtual const boost::json::value* document(const std::string& name) const = 0;
};

}  // namespace lumo
