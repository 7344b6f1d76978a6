#include "platform/display/TextField.hpp"

#include "platform/display/FontLibrary.hpp"
#include "platform/display/Painter.hpp"
#include "platform/runtime/Trace.hpp"

#include <lumo/AppLimits.hpp>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace lumo {

namespace {

// Text is measured at this many times its size so that fractional sizes measure well.
constexpr double MEASURE_SCALE = 4;
// The widest texture a text is drawn into, in pixels: what every renderer takes.
constexpr int kWidestTexture = 8192;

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

std::size_t utf8Length(std::string_view text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(n, text.size() - at);
}

std::size_t charactersToBytes(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (; characters > 0 && at < text.size(); --characters) at += utf8Length(text, at);
  return at;
}

// Bytes of text from `at` up to a character boundary at most `bytes` further on.
std::size_t windowEnd(std::string_view text, std::size_t bytes) {
  if (bytes >= text.size()) return text.size();
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

// The longest prefix of text (at least one character) no wider than maxWidth, in bytes.
// The font engine counts what fits of a window that doubles until it holds more than
// fits, so finding a line costs time in proportion to the line, however long the text;
// the count is then checked with exact measures of the prefix.
std::size_t fittingPrefix(const FaceUse& face, std::string_view text, double maxWidth) {
  if (text.empty()) return 0;
  const int limit = static_cast<int>(std::min<double>(std::floor(maxWidth), std::numeric_limits<int>::max()));
  std::size_t fit = 0;
  for (std::size_t window = 64;; window *= 2) {
    const std::size_t end = windowEnd(text, window);
    const std::string part(text.substr(0, end));
    int extent = 0, count = 0;
    if (TTF_MeasureUTF8(face.face(), part.c_str(), limit, &extent, &count) != 0) count = 0;
    fit = charactersToBytes(part, static_cast<std::size_t>(std::max(count, 0)));
    if (fit < end || end == text.size()) break;
  }
  auto fits = [&](std::size_t bytes) { return face.widthOf(std::string(text.substr(0, bytes))) <= maxWidth; };
  while (fit > 0 && !fits(fit)) fit = windowEnd(text, fit - 1);
  while (fit < text.size() && fits(fit + utf8Length(text, fit))) fit += utf8Length(text, fit);
  return std::max(fit, utf8Length(text, 0));
}

// Greedy line breaking: each line takes what fits of the rest and ends at its last space,
// or, when a word alone is wider than the line, inside that word.
void wrapParagraph(const FaceUse& face, std::string_view paragraph, double maxWidth,
                   std::vector<std::string>& lines) {
  std::string_view rest = paragraph;
  while (true) {
    const std::size_t fit = fittingPrefix(face, rest, maxWidth);
    if (fit >= rest.size()) break;
    if (rest[fit] == ' ') {
      lines.emplace_back(rest.substr(0, fit));
      rest.remove_prefix(fit + 1);
      continue;
    }
    const std::size_t space = rest.substr(0, fit).rfind(' ');
    const std::size_t cut = space == std::string_view::npos || space == 0 ? fit : space;
    lines.emplace_back(rest.substr(0, cut));
    rest.remove_prefix(cut == space ? cut + 1 : cut);
  }
  lines.emplace_back(rest);
}

std::vector<std::string> breakLines(const FaceUse& face, std::string_view text, double maxWidth) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (true) {
    std::size_t newline = text.find('\n', at);
    std::string_view paragraph = text.substr(at, newline == std::string::npos ? std::string::npos : newline - at);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (std::isfinite(maxWidth)) {
      wrapParagraph(face, paragraph, maxWidth, lines);
    } else {
      lines.emplace_back(paragraph);
    }
    if (newline == std::string::npos) break;
    at = newline + 1;
  }
  return lines;
}

// What a field shows of its text: at most the build's character limit, a longer text
// cut there with an ellipsis, so that any text lays out and draws at once.
std::string shownText(const std::string& text) {
  const std::size_t kept = charactersToBytes(text, app_limits::maxTextCharacters);
  return kept == text.size() ? text : text.substr(0, kept) + "\u2026";
}

void traceWhenCut(const std::string& text) {
  if (charactersToBytes(text, app_limits::maxTextCharacters) == text.size()) return;
  trace("text field shows the first " + std::to_string(app_limits::maxTextCharacters) + " characters of a text of " +
        std::to_string(text.size()) + " bytes");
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
      bold_(bold), boxWidth_(width), boxHeight_(height) {
  traceWhenCut(text_);
}

TextField::~TextField() = default;

void TextField::invalidate() {
  layout_.reset();
  texture_.reset();
  // render asks for a scale of at least 0.25, so 0 matches none of its requests.
  textureScale_ = 0;
  setRequiresRedraw();
}

void TextField::setText(std::string value) {
  if (text_ == value) return;
  text_ = std::move(value);
  traceWhenCut(text_);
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
  double wrapWidth = wordWrap_ && !growsWide ? boxWidth_ * MEASURE_SCALE
                                             : std::numeric_limits<double>::infinity();

  double textWidth = 0;
  FontLibrary::ensureFontEngine();
  FaceUse face(fontName_, bold_, static_cast<int>(std::lround(fontSize_ * MEASURE_SCALE)));
  if (face.face()) {
    result->lines = text_.empty() ? std::vector<std::string>{} : breakLines(face, shownText(text_), wrapWidth);
    result->lineHeight = TTF_FontLineSkip(face.face()) / MEASURE_SCALE;
    for (const auto& line : result->lines)
      textWidth = std::max(textWidth, face.widthOf(line) / MEASURE_SCALE);
  }
  double textHeight = result->lineHeight * static_cast<double>(result->lines.size());
  result->boxWidth = growsWide ? textWidth : boxWidth_;
  result->boxHeight = growsTall ? textHeight : boxHeight_;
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
  double lineHeight;         // pixels
  std::string fontName;
  bool bold;
  int pixelSize;
  std::uint32_t rgb;
  int align;
  int width;
  int height;

  SDL_Surface* operator()() const {
    FaceUse face(fontName, bold, pixelSize);
    if (!face.face()) return nullptr;
    // A line wider than any texture may be (one long word, unwrapped) is drawn as far
    // as the texture reaches; its own pixels stop there too.
    const int shownWidth = std::min(width, kWidestTexture);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, shownWidth, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);
    SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Lines wholly above or below the box are not drawn.
      if (lines[i].empty() || tops[i] >= height || tops[i] + lineHeight <= 0) continue;
      std::string shown = lines[i];
      std::optional<int> left;  // where the line starts, when it is cut
      if (width > shownWidth) {
        left = static_cast<int>(std::lround(aligned(width, face.widthOf(shown), align)));
        if (*left >= shownWidth) continue;
        const std::size_t fit = fittingPrefix(face, shown, shownWidth - *left);
        shown.resize(std::min(shown.size(), fit + (fit < shown.size() ? utf8Length(shown, fit) : 0)));
      }
      SDL_Surface* line = TTF_RenderUTF8_Blended(face.face(), shown.c_str(), ink);
      if (!line) continue;
      SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
      SDL_Rect at{left ? *left : static_cast<int>(std::lround(aligned(width, line->w, align))),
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
  textureScale_ = pixelScale;

  const Layout& shape = layout();
  LinePainting painting{shape.lines, {}, shape.lineHeight * pixelScale, fontName_, bold_,
                        static_cast<int>(std::lround(fontSize_ * pixelScale)), textColor_,
                        static_cast<int>(hAlign_),
                        static_cast<int>(std::ceil(shape.boxWidth * pixelScale)),
                        static_cast<int>(std::ceil(shape.boxHeight * pixelScale))};
  if (painting.lines.empty() || painting.width <= 0 || painting.height <= 0) return nullptr;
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
