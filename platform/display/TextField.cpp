/*
 * Breaks text into lines, measures them and draws them into a texture that is kept until something
 * changes. There are two caches: the layout, in text units and independent of the output, and the
 * texture, made for one pixel scale. Setters that change a value drop both through invalidate;
 * layout() and renderedTexture fill them again when asked. Drawing uses the lines of the layout,
 * so another scale does not move the line breaks. The texture receives a LinePainting with copies
 * of all it needs, so its pixels can be made again without the field.
 */
#include "platform/display/TextField.hpp"

#include "platform/display/FontLibrary.hpp"
#include "platform/display/Painter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumo {

namespace {

// Text is measured at this many times its size so that fractional sizes measure well.
constexpr double MEASURE_SCALE = 4;

// A face set up for drawing: the font at a pixel size with bold drawn by the engine
// when the family has no bold face of its own.
class FaceUse {
 public:
  FaceUse(const std::string& name, bool bold, int pixelSize) {
    bool synthesize = false;
    auto font = FontLibrary::shared().resolve(name, bold, &synthesize);
    face_ = font ? font->at(pixelSize) : nullptr;
    // SDL_ttf keeps the style in the font itself, so it lasts beyond this object unless the
    // destructor puts it back. Two objects using the same face at once would disturb each other.
    if (face_) TTF_SetFontStyle(face_, synthesize ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  }
  ~FaceUse() {
    if (face_) TTF_SetFontStyle(face_, TTF_STYLE_NORMAL);
  }
  // A copy's destructor would reset the style while the original is still drawing.
  FaceUse(const FaceUse&) = delete;
  FaceUse& operator=(const FaceUse&) = delete;

  TTF_Font* face() const { return face_; }
  int widthOf(const std::string& text) const {
    int w = 0, h = 0;
    // Without a face or text the width stays 0. The result is in pixels of the face's size, so
    // callers scale it.
    if (face_ && !text.empty()) TTF_SizeUTF8(face_, text.c_str(), &w, &h);
    return w;
  }

 private:
  TTF_Font* face_ = nullptr;
};

std::size_t utf8Length(const std::string& text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  // The first byte tells the length: 0xC3, which starts an "é", is below 0xE0 and gives 2. The cap
  // below keeps a sequence cut off at the end of the text from running past it.
  std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(n, text.size() - at);
}

// The longest prefix (at least one character) no wider than maxWidth.
std::size_t fittingPrefix(const FaceUse& face, const std::string& text, double maxWidth) {
  // The first character is taken unmeasured, so the caller moves on even when the line is narrower
  // than one character.
  std::size_t end = utf8Length(text, 0);
  while (end < text.size()) {
    std::size_t next = end + utf8Length(text, end);
    if (face.widthOf(text.substr(0, next)) > maxWidth) break;
    end = next;
  }
  return end;
}

void wrapParagraph(const FaceUse& face, const std::string& paragraph, double maxWidth,
                   std::vector<std::string>& lines) {
  std::string current;
  std::size_t at = 0;
  // The <= lets an empty paragraph, or the end after a trailing space, through as one empty word.
  while (at <= paragraph.size()) {
    std::size_t space = paragraph.find(' ', at);
    std::string word = paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
    std::string candidate = current.empty() ? word : current + " " + word;
    // Words are added while they fit: with room for five equal characters, "aa bb cc" becomes "aa
    // bb" and "cc". The space at a break is dropped.
    if (face.widthOf(candidate) <= maxWidth) {
      current = candidate;
    } else {
      if (!current.empty()) lines.push_back(current);
      current = word;
      // A word wider than a line is cut: "abcdefgh" with room for three gives "abc" and "def", and
      // "gh" stays in current, where the next word can join it.
      while (current.size() > 1 && face.widthOf(current) > maxWidth) {
        std::size_t cut = fittingPrefix(face, current, maxWidth);
        // A single multi-byte character that is too wide cannot be cut further and stays on its
        // line.
        if (cut >= current.size()) break;
        lines.push_back(current.substr(0, cut));
        current = current.substr(cut);
      }
    }
    if (space == std::string::npos) break;
    at = space + 1;
  }
  // Added even when empty, so a blank paragraph keeps its blank line.
  lines.push_back(current);
}

std::vector<std::string> breakLines(const FaceUse& face, const std::string& text, double maxWidth) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (true) {
    std::size_t newline = text.find('\n', at);
    std::string paragraph = text.substr(at, newline == std::string::npos ? std::string::npos : newline - at);
    // Line ends of the form "\r\n" would otherwise leave a "\r" to be measured and drawn.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if (std::isfinite(maxWidth)) {
      wrapParagraph(face, paragraph, maxWidth, lines);
    } else {
      lines.push_back(paragraph);
    }
    if (newline == std::string::npos) break;
    at = newline + 1;
  }
  return lines;
}

double aligned(double box, double content, int where) {
  // Content larger than its box gets a negative offset: centering 120 in 100 gives -10, so it
  // spills over both sides. The callers cast HAlign and VAlign to int for this, so reordering
  // those enums would move the text.
  return where == 0 ? 0 : where == 1 ? (box - content) / 2 : box - content;
}

}  // namespace

struct TextField::Layout {
  std::vector<std::string> lines;
  double lineHeight = 0;
  double boxWidth = 0;
  double boxHeight = 0;
  Rectangle bounds;
};

TextField::TextField(double width, double height, std::string text, std::string fontName,
                     double fontSize, std::uint32_t rgb, bool bold)
    : text_(std::move(text)), fontName_(std::move(fontName)), fontSize_(fontSize), textColor_(rgb),
      bold_(bold), boxWidth_(width), boxHeight_(height) {}

TextField::~TextField() = default;

void TextField::invalidate() {
  layout_.reset();
  texture_.reset();
  // render asks for a scale of at least 0.25, so 0 matches none of its requests.
  textureScale_ = 0;
  setRequiresRedraw();
}

void TextField::setText(std::string value) {
  // Setting the same text again, as in every frame, keeps both caches and asks for no redraw. The
  // other setters do likewise.
  if (text_ == value) return;
  text_ = std::move(value);
  invalidate();
}

void TextField::setFontName(std::string value) {
  if (fontName_ == value) return;
  fontName_ = std::move(value);
  invalidate();
}

void TextField::setFontSize(double value) {
  if (fontSize_ == value) return;
  fontSize_ = value;
  invalidate();
}

void TextField::setTextColor(std::uint32_t rgb) {
  if (textColor_ == rgb) return;
  textColor_ = rgb;
  invalidate();
}

void TextField::setBold(bool value) {
  if (bold_ == value) return;
  bold_ = value;
  invalidate();
}

void TextField::setHAlign(HAlign value) {
  if (hAlign_ == value) return;
  hAlign_ = value;
  invalidate();
}

void TextField::setVAlign(VAlign value) {
  if (vAlign_ == value) return;
  vAlign_ = value;
  invalidate();
}

void TextField::setWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  invalidate();
}

void TextField::setAutoSize(TextAutoSize value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  invalidate();
}

void TextField::setBoxSize(double width, double height) {
  if (boxWidth_ == width && boxHeight_ == height) return;
  boxWidth_ = width;
  boxHeight_ = height;
  invalidate();
}

void TextField::setWidth(double value) { setBoxSize(value, boxHeight_); }

void TextField::setHeight(double value) { setBoxSize(boxWidth_, value); }

std::shared_ptr<TextField::Layout> TextField::computeLayout() const {
  auto result = std::make_shared<Layout>();
  bool growsWide = autoSize_ == TextAutoSize::Horizontal || autoSize_ == TextAutoSize::BothDirections;
  bool growsTall = autoSize_ == TextAutoSize::Vertical || autoSize_ == TextAutoSize::BothDirections;
  // The wrap width is scaled like the font: a box of 100 wraps at 400 measured pixels. A field
  // that grows sideways has no edge to wrap at, whatever wordWrap_ says.
  double wrapWidth = wordWrap_ && !growsWide ? boxWidth_ * MEASURE_SCALE
                                             : std::numeric_limits<double>::infinity();

  double textWidth = 0;
  FontLibrary::ensureFontEngine();
  FaceUse face(fontName_, bold_, static_cast<int>(std::lround(fontSize_ * MEASURE_SCALE)));
  // Without a face there are no lines and the text measures 0 by 0; a fixed box keeps its size,
  // while a growing side shrinks to 0.
  if (face.face()) {
    result->lines = text_.empty() ? std::vector<std::string>{} : breakLines(face, text_, wrapWidth);
    result->lineHeight = TTF_FontLineSkip(face.face()) / MEASURE_SCALE;
    for (const auto& line : result->lines)
      textWidth = std::max(textWidth, face.widthOf(line) / MEASURE_SCALE);
  }
  double textHeight = result->lineHeight * static_cast<double>(result->lines.size());
  result->boxWidth = growsWide ? textWidth : boxWidth_;
  result->boxHeight = growsTall ? textHeight : boxHeight_;
  // On a side that grows, box and text are equal, so the offset is 0 for every alignment.
  result->bounds = {aligned(result->boxWidth, textWidth, static_cast<int>(hAlign_)),
                    aligned(result->boxHeight, textHeight, static_cast<int>(vAlign_)), textWidth,
                    textHeight};
  return result;
}

const TextField::Layout& TextField::layout() const {
  // Computed at the first question after a change. The reference given out holds only until the
  // next invalidate.
  if (!layout_) layout_ = computeLayout();
  return *layout_;
}

Rectangle TextField::textBounds() const { return layout().bounds; }

std::vector<std::string> TextField::lines() const { return layout().lines; }

double TextField::lineHeight() const { return layout().lineHeight; }

Rectangle TextField::localBounds() const { return {0, 0, layout().boxWidth, layout().boxHeight}; }

void TextField::dispose() {
  // Only the pixels go; the text stays, so a later render would build a new texture.
  if (texture_) texture_->dispose();
  texture_.reset();
  DisplayObject::dispose();
}

namespace {

// Everything needed to draw a field's lines again, without the field itself.
struct LinePainting {
  std::vector<std::string> lines;
  std::vector<double> tops;  // pixels
  std::string fontName;
  bool bold;
  int pixelSize;
  std::uint32_t rgb;
  int align;
  int width;
  int height;

  SDL_Surface* operator()() const {
    // The font is looked up by name at each call, so no font pointer has to stay valid between
    // calls.
    FaceUse face(fontName, bold, pixelSize);
    if (!face.face()) return nullptr;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);
    // Each cast keeps the low byte: 0x3366CC gives 0x33, 0x66 and 0xCC.
    SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // SDL_ttf cannot render text of no width. The row is still left free, because the tops are
      // counted for all lines.
      if (lines[i].empty()) continue;
      SDL_Surface* line = TTF_RenderUTF8_Blended(face.face(), lines[i].c_str(), ink);
      if (!line) continue;
      // Copies color and alpha unchanged; blending onto the transparent canvas would darken the
      // soft edges of the letters.
      SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
      // Aligned by the width really drawn, since glyph widths at this pixel size need not be an
      // exact multiple of the measured ones.
      SDL_Rect at{static_cast<int>(std::lround(aligned(width, line->w, align))),
                  static_cast<int>(std::lround(tops[i])), line->w, line->h};
      SDL_BlitSurface(line, nullptr, canvas, &at);
      SDL_FreeSurface(line);
    }
    return canvas;
  }
};

}  // namespace

std::shared_ptr<Texture> TextField::renderedTexture(double pixelScale) {
  if (texture_ && textureScale_ == pixelScale) return texture_;
  if (texture_) texture_->dispose();
  texture_.reset();
  // Stored even when no texture follows; texture_ is then null, so the next call tries again.
  textureScale_ = pixelScale;

  const Layout& shape = layout();
  // At scale 2 a font of 12 is drawn at 24 pixels, and a box 100.3 wide takes 201, rounded up so
  // that its last partial pixel is not lost.
  LinePainting painting{shape.lines, {}, fontName_, bold_,
                        static_cast<int>(std::lround(fontSize_ * pixelScale)), textColor_,
                        static_cast<int>(hAlign_),
                        static_cast<int>(std::ceil(shape.boxWidth * pixelScale)),
                        static_cast<int>(std::ceil(shape.boxHeight * pixelScale))};
  // Empty text or a box without area has nothing to draw, and render skips the null texture.
  if (painting.lines.empty() || painting.width <= 0 || painting.height <= 0) return nullptr;
  // With the text at y 4, lines of 15 and scale 2, the tops are 8, 38 and 68.
  for (std::size_t i = 0; i < shape.lines.size(); ++i)
    painting.tops.push_back((shape.bounds.y + shape.lineHeight * static_cast<double>(i)) * pixelScale);
  texture_ = Texture::fromRebuildable(painting, pixelScale);
  return texture_;
}

// Output scales of 1.3 and 1.31 both round to 1.25 and share one texture; the scale does not go
// below 0.25.
void TextField::render(Painter& painter) {
  // Drawn at the output's pixel density, in steps of 1/8 so that small scale changes
  // do not redraw the text.
  double pixelScale = std::max(0.25, std::round(painter.pixelScale() * 8) / 8);
  if (auto texture = renderedTexture(pixelScale))
    painter.drawTexture(*texture, {0, 0, texture->width(), texture->height()}, true);
}

}  // namespace lumo
