#pragma once
// One line of the cart page, built from one cart row: the product's name, the gross
// unit price, the quantity, the names of the combination's options and a thumbnail.
// A touch anywhere on the line opens the size and colour selector for the row as a
// full page, where the row is changed or removed. A row whose product is missing from
// the stored catalogue still makes a line (with a notice instead of the name and no
// price), so that it can be removed; so does a row that cannot be ordered (a quantity
// below 1, a price that is no number), with a notice instead of the price.
#include "platform/display/Sprite.hpp"
#include "platform/layoutbuilder/LayoutOwner.hpp"

#include <boost/json/value.hpp>

#include <memory>
#include <string>

namespace lumo {
class Button;
class Label;
}  // namespace lumo

class CartLine : public lumo::Sprite, public lumo::LayoutOwner {
 public:
  // Shown in place of the name of a product that the catalogue no longer holds.
  static constexpr const char* kMissingProduct = "This product is no longer available.";
  // Shown in place of the price of a row that cannot be ordered as it stands.
  static constexpr const char* kNotOrderable = "NotOrderable";
  static constexpr double THUMB_WIDTH = 50;

  explicit CartLine(boost::json::value row);

  // Net unit price x quantity; 0 for a product missing from the catalogue or a row
  // that cannot be ordered.
  double netTotal() const { return netTotal_; }
  const boost::json::value& row() const { return row_; }
  // "id_product" + "-" + image id, as the thumbnail asks for it; "" without a picture.
  const std::string& pictureId() const { return pictureId_; }
  // The names of a combination's option values, joined by ", " ("" for an unknown one).
  static std::string optionNames(const std::string& attributeId);

  std::shared_ptr<lumo::Button> _bgbutton;
  std::shared_ptr<lumo::Sprite> _thumb;
  std::shared_ptr<lumo::Label> _pname;
  std::shared_ptr<lumo::Label> _qty;
  std::shared_ptr<lumo::Label> _price;
  std::shared_ptr<lumo::Label> _pov;
  std::shared_ptr<lumo::Button> _delprod;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
  void spanStage(lumo::DisplayObject& document);
  void showProduct(const boost::json::value* product);
  void showOptions();
  void showThumbnail(const boost::json::value* product);
  void openSelector();

  boost::json::value row_;
  std::string productId_;
  std::string attributeId_;
  double netTotal_ = 0;
  std::string pictureId_;
};
