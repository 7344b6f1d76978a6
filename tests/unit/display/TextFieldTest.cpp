#include "PixelProbe.hpp"
#include "platform/display/Font.hpp"
#include "platform/display/FontLibrary.hpp"
#include "platform/display/Renderer.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"

#include <gtest/gtest.h>

#include <lumo/AppLimits.hpp>

#include <string>
#include <vector>

namespace lumo {
namespace {

// Long enough to need several lines at 80 or 100 units in size 12, yet short enough for one line
// at 300; the wrapping and auto size cases rely on both.
const std::string kSentence = "The quick brown fox jumps over the lazy dog";

// All of these run without any renderer or video device.
TEST(TextField, MeasuresOneLine) {
  TextField field(300, 40, "Hello", "", 12);
  Rectangle bounds = field.textBounds();
  // Loose limits that leave room for the font: for five letters, 15 to 60 means 3 to 12 units
  // each.
  EXPECT_GT(bounds.width, 15);
  EXPECT_LT(bounds.width, 60);
  EXPECT_NEAR(bounds.height, field.lineHeight(), 1e-9);
  EXPECT_GT(field.lineHeight(), 12);
  EXPECT_LT(field.lineHeight(), 24);
  EXPECT_EQ(field.lines().size(), 1u);
  EXPECT_EQ(field.localBounds(), (Rectangle{0, 0, 300, 40}));
}

TEST(TextField, WrapsWordsToTheBoxWidth) {
  TextField wrapped(80, 200, kSentence, "", 12);
  auto lines = wrapped.lines();
  ASSERT_GT(lines.size(), 2u);
  EXPECT_LE(wrapped.textBounds().width, 80);
  // The space at which a line is broken belongs to neither line, so there is no trailing blank.
  EXPECT_EQ(lines.front(), "The quick");
  EXPECT_NEAR(wrapped.textBounds().height, wrapped.lineHeight() * static_cast<double>(lines.size()), 1e-9);

  TextField unwrapped(80, 200, kSentence, "", 12);
  unwrapped.setWordWrap(false);
  EXPECT_EQ(unwrapped.lines().size(), 1u);
  EXPECT_GT(unwrapped.textBounds().width, 80);

  // A word wider than the box has no space to break at and must be split inside. No line may come
  // out empty, as would happen if the break fell before the first letter.
  TextField longWord(30, 200, "Supercalifragilistic", "", 12);
  for (const auto& line : longWord.lines()) EXPECT_FALSE(line.empty());
  EXPECT_GT(longWord.lines().size(), 1u);
  EXPECT_LE(longWord.textBounds().width, 30);

  TextField breaks(300, 200, "one\ntwo\n\nfour", "", 12);
  EXPECT_EQ(breaks.lines(), (std::vector<std::string>{"one", "two", "", "four"}));
}

// How wide a text is in one line, at the size the wrap tests use.
double oneLineWidth(const std::string& text) {
  TextField field(1e6, 40, text, "", 12);
  field.setWordWrap(false);
  return field.textBounds().width;
}

std::string joined(const std::vector<std::string>& lines, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : separator) + lines[i];
  return text;
}

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Whatever the text, every line fits the box, no line could have taken the next piece of
// the text, and the lines put together give the text back (up to the shown limit).
TEST(TextField, WrappedLinesFitAreFullAndLoseNothing) {
  const std::size_t cap = app_limits::maxTextCharacters;
  struct Case {
    const char* name;
    std::string text;
    const char* separator;  // what the breaks took out
  } cases[] = {
      {"short", "Hello", ""},
      {"long unbroken", repeated("Wq", 300), ""},
      {"long with spaces", repeated("Szoknya ", 200) + "end", " "},
      {"accented, unbroken", repeated("\u00e1rv\u00edzt\u0171r\u0151", 60), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextField field(96, 40, c.text, "", 12);
    const std::vector<std::string> lines = field.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(joined(lines, c.separator), c.text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_FALSE(lines[i].empty());
      EXPECT_LE(oneLineWidth(lines[i]), 96) << "line " << i << ": " << lines[i];
      if (i + 1 == lines.size()) continue;
      // The next piece: the next word after a space, else the next character (UTF-8 lead byte and its tail).
      const std::string& next = lines[i + 1];
      std::size_t piece = std::string(c.separator).empty() ? 1 : next.find(' ');
      while (piece < next.size() && (static_cast<unsigned char>(next[piece]) & 0xC0) == 0x80) ++piece;
      EXPECT_GT(oneLineWidth(lines[i] + c.separator + next.substr(0, piece)), 96) << "line " << i << ": " << lines[i];
    }
  }

  // Beyond the limit the text is cut with an ellipsis, and even a megabyte lays out.
  TextField huge(96, 40, std::string(1 << 20, 'W'), "", 12);
  const std::string shown = joined(huge.lines(), "");
  EXPECT_EQ(shown, std::string(cap, 'W') + "\u2026");
  TextField atCap(96, 40, std::string(cap, 'W'), "", 12);
  EXPECT_EQ(joined(atCap.lines(), ""), std::string(cap, 'W'));
}

TEST(TextField, AlignsInsideTheBox) {
  struct Case {
    HAlign h;
    VAlign v;
    double expectX;  // as a share of the free width
    double expectY;  // as a share of the free height
  } cases[] = {{HAlign::Left, VAlign::Top, 0, 0},
               {HAlign::Center, VAlign::Center, 0.5, 0.5},
               {HAlign::Right, VAlign::Bottom, 1, 1}};
  for (const Case& c : cases) {
    TextField field(200, 100, "Align", "", 14);
    field.setHAlign(c.h);
    field.setVAlign(c.v);
    Rectangle b = field.textBounds();
    // A text 40 wide in the 200 wide box leaves 160 free, so x is 0, 80 or 160 for the three
    // cases.
    EXPECT_NEAR(b.x, (200 - b.width) * c.expectX, 1e-9);
    EXPECT_NEAR(b.y, (100 - b.height) * c.expectY, 1e-9);
  }
}

TEST(TextField, AutoSizeGrowsTheBox) {
  TextField wide(10, 10, kSentence, "", 12);
  wide.setAutoSize(TextAutoSize::Horizontal);
  // A horizontally growing box never wraps, even though it starts only 10 wide; its height stays
  // as given.
  EXPECT_EQ(wide.lines().size(), 1u);
  EXPECT_NEAR(wide.width(), wide.textBounds().width, 1e-9);
  EXPECT_DOUBLE_EQ(wide.height(), 10);

  TextField tall(100, 10, kSentence, "", 12);
  tall.setAutoSize(TextAutoSize::Vertical);
  EXPECT_GT(tall.lines().size(), 1u);
  EXPECT_DOUBLE_EQ(tall.width(), 100);
  EXPECT_NEAR(tall.height(), tall.lineHeight() * static_cast<double>(tall.lines().size()), 1e-9);

  TextField both(1, 1, "Hi", "", 12);
  both.setAutoSize(TextAutoSize::BothDirections);
  EXPECT_NEAR(both.width(), both.textBounds().width, 1e-9);
  EXPECT_NEAR(both.height(), both.lineHeight(), 1e-9);

  // Setting the width of a text field sets its box, not its scale.
  tall.setWidth(300);
  EXPECT_DOUBLE_EQ(tall.scaleX(), 1);
  // Vertical auto size is still on, and the new width lays the text out again at once.
  EXPECT_EQ(tall.lines().size(), 1u);
}

TEST(TextField, FontsByNameWithFallback) {
  TextField regular(300, 40, kSentence, "NoSuchFont", 12);
  TextField bold(300, 40, kSentence, "NoSuchFont", 12, 0, true);
  EXPECT_GT(regular.textBounds().width, 0);
  // The wider result shows that the bold flag survives when the font name is unknown.
  EXPECT_GT(bold.textBounds().width, regular.textBounds().width);

  // A registered family's bold face is found by its "-Bold" name.
  FontLibrary::shared().add(std::make_shared<Font>("Brand", FontLibrary::DEFAULT_REGULAR));
  FontLibrary::shared().add(std::make_shared<Font>("Brand-Bold", FontLibrary::DEFAULT_BOLD));
  TextField brandBold(300, 40, kSentence, "Brand", 12, 0, true);
  EXPECT_NEAR(brandBold.textBounds().width, bold.textBounds().width, 1e-9);
  // The library is shared by the whole process, so names left behind would be found by later
  // tests.
  FontLibrary::shared().remove("Brand");
  FontLibrary::shared().remove("Brand-Bold");
}

TEST(TextField, DrawsItsText) {
  auto renderer = Renderer::createSoftware(200, 60);
  Stage stage(100, 30);
  // The 100x30 stage fills 200x60 pixels, hence the factor 2 in the scans below; pixel row 30 is
  // the middle of the field.
  stage.setViewPort({0, 0, 200, 60});
  auto field = stage.addChild(std::make_shared<TextField>(100, 30, "MMMM", "", 20, 0x000000));
  renderer->renderFrame(stage);
  Rectangle text = field->textBounds();
  int dark = 0;
  for (int x = static_cast<int>(text.left() * 2); x < static_cast<int>(text.right() * 2); ++x)
    if (test::pixelAt(renderer->surface(), x, 30).r < 100) ++dark;
  EXPECT_GT(dark, 10);
  // A pixel left of the text is still white, so the dark count comes from glyphs and not from a
  // filled box.
  EXPECT_TRUE(test::near(test::pixelAt(renderer->surface(), 2, 30), 255, 255, 255));

  // After a lost context the text is drawn again from its lines.
  renderer->handleContextLoss(stage);
  renderer->renderFrame(stage);
  int darkAgain = 0;
  for (int x = static_cast<int>(text.left() * 2); x < static_cast<int>(text.right() * 2); ++x)
    if (test::pixelAt(renderer->surface(), x, 30).r < 100) ++darkAgain;
  EXPECT_EQ(darkAgain, dark);

  field->setText("");
  EXPECT_TRUE(renderer->renderFrame(stage));
  EXPECT_TRUE(test::near(test::pixelAt(renderer->surface(), 100, 30), 255, 255, 255));
}

// A line wider than any texture (a long name in one line) still shows its start.
TEST(TextField, DrawsTheStartOfALineWiderThanAnyTexture) {
  for (std::size_t letters : {std::size_t{20}, std::size_t{1000}, app_limits::maxTextCharacters}) {
    SCOPED_TRACE(letters);
    auto renderer = Renderer::createSoftware(1080, 200);
    Stage stage(320, 60);
    stage.setViewPort({0, 0, 1080, 200});
    auto field = stage.addChild(std::make_shared<TextField>(10, 30, std::string(letters, 'W'), "", 14, 0x000000));
    field->setAutoSize(TextAutoSize::Horizontal);
    field->setHAlign(HAlign::Left);
    renderer->renderFrame(stage);
    int dark = 0;
    for (int x = 0; x < 1080; ++x)
      if (test::pixelAt(renderer->surface(), x, 50).r < 100) ++dark;
    EXPECT_GT(dark, 100);
  }
}

}  // namespace
}  // namespace lumo
