#pragma once
// The full page of one product, opened over the main screen when a product of a list
// is tapped. For now it shows the product's name and a close button that closes the
// overlay page.
#include "platform/display/Sprite.hpp"

#include <memory>
#include <string>

namespace lumo {
class Button;
class Label;
}  // namespace lumo

class ProductPage : public lumo::Sprite {
 public:
  explicit ProductPage(std::string productId);

  const std::string& productId() const { return productId_; }
  const std::shared_ptr<lumo::Label>& nameLabel() const { return name_; }
  const std::shared_ptr<lumo::Button>& closeButton() const { return close_; }

 private:
  std::string productId_;
  std::shared_ptr<lumo::Label> name_;
  std::shared_ptr<lumo::Button> close_;
};
