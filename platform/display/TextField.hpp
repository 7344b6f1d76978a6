#pragma once
// A box of text drawn with a TrueType font: size, colour, bold, horizontal and
// vertical alignment, word wrap and auto-sizing. Measuring (textBounds, auto-size)
// needs only the font engine, no renderer. Fonts are looked up by name in the
// FontLibrary (the AssetManager registers its fonts there), falling back to the
// default face.
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Texture.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
// Which sides grow with the text: none (the box is fixed), the width (one line),
// the height (wrapped to the width) or both.
enum class TextAutoSize { None, Horizontal, Vertical, BothDirections };

class TextField : public DisplayObject {
 public:
  TextField(double width, double height, std::string text = "", std::string fontName = "",
            double fontSize = 12, std::uint32_t rgb = 0x000000, bool bold = false);
  ~TextField() override;

  const std::string& text() const { return text_; }
  void setText(std::string value);
  const std::string& fontName() const { return fontName_; }
  void setFontName(std::string value);
  double fontSize() const { return fontSize_; }
  void setFontSize(double value);
  // The text colour (0xRRGGBB); color() still tints the whole field.
  std::uint32_t textColor() const { return textColor_; }
  void setTextColor(std::uint32_t rgb);
  bool bold() const { return bold_; }
  void setBold(bool value);
  HAlign hAlign() const { return hAlign_; }
  void setHAlign(HAlign value);
  VAlign vAlign() const { return vAlign_; }
  void setVAlign(VAlign value);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool value);
  TextAutoSize autoSize() const { return autoSize_; }
  void setAutoSize(TextAutoSize value);

  // The box size (unscaled).
  double boxWidth() const { return boxWidth_; }
  double boxHeight() const { return boxHeight_; }
  void setBoxSize(double width, double height);

  // Where the text lies inside the box, in local points.
  Rectangle textBounds() const;
  // The lines after wrapping, and the height of one line in points.
  std::vector<std::string> lines() const;
  double lineHeight() const;

  // Width and height set the box, not the scale.
  void setWidth(double value) override;
  void setHeight(double value) override;

  Rectangle localBounds() const override;
  void dispose() override;
  void render(Painter& painter) override;

 private:
  struct Layout;
  void invalidate();
  const Layout& layout() const;
  std::shared_ptr<Layout> computeLayout() const;
  std::shared_ptr<Texture> renderedTexture(double pixelScale);

  std::string text_;
  std::string fontName_;
  double fontSize_;
  std::uint32_t textColor_;
  bool bold_;
  HAlign hAlign_ = HAlign::Center;
  VAlign vAlign_ = VAlign::Center;
  bool wordWrap_ = true;
  TextAutoSize autoSize_ = TextAutoSize::None;
  double boxWidth_;
  double boxHeight_;
  mutable std::shared_ptr<Layout> layout_;
  std::shared_ptr<Texture> texture_;
  double textureScale_ = 0;
};

}  // namespace lumo
