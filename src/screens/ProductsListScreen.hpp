#pragma once
// The products of the current category as a scrolling grid of one, two or four
// thumbnails per row, newest first, under a search field that keeps the products whose
// shown name or reference holds every word typed (without regard to case or accents),
// with strips for the category's sub-categories above the rows. The same list shows the
// shopper's favourites instead (Source::Favourites): the latest added first under a
// heading, those that left the catalogue as no longer available, and it follows every
// change of the favourites. Under the search field, a line tells the list's sort and
// filter choice (kept per category while the app runs) and opens the choices; the
// search and the choice combine.
//
// The grid is windowed: rows are kept as product ids, and only the rows within one
// row pitch above and one pitch plus a stage height below the scroll position have
// thumbnails. A visibility pass runs after each redraw and whenever the list has moved
// by a full pitch since the last pass; thumbnails that leave the window are dropped
// with their pictures at once, and new ones fade in.
#include "platform/display/Quad.hpp"
#include "platform/layoutbuilder/LayoutOwner.hpp"
#include "platform/runtime/Signal.hpp"
#include "src/ListSortFilter.hpp"
#include "src/screens/ScreenTB.hpp"
#include "src/utils/ListedSearch.hpp"

#include <boost/json/value.hpp>

#include <memory>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lumo {
class Button;
class Label;
class LayoutGroup;
class ScrollContainer;
class TextInput;
}  // namespace lumo

class ProductThumbnailRenderer;
class RotateProgressImage;
class SortFilterLine;

class ProductsListScreen : public ScreenTB, public lumo::LayoutOwner {
 public:
  // Vertical distance between the tops of two sub-category strips.
  static constexpr double STRIP_PITCH = 55;
  static constexpr double FADE_IN_SECONDS = 1;

  // Which products the list shows: those of the current category, or the favourites.
  enum class Source { Category, Favourites };

  // type: products per row (1, 2 or 4); height: room for the screen; rowPitch: the
  // distance between row tops, or 0 for item height + GAP / 2.
  ProductsListScreen(int type, int height, int rowPitch = 0, Source source = Source::Category);
  ~ProductsListScreen() override;

  int type() const { return type_; }
  Source source() const { return source_; }
  int itemHeight() const { return itemHeight_; }
  int itemWidth() const { return itemWidth_; }
  int rowPitch() const { return rowPitch_; }

  // Rebuilds the list for the current category and search text.
  void redraw() override;
  // Applies a sort and filter choice to the list of the current category (and keeps it
  // for that category); gives how many products the list then shows.
  std::size_t chooseSortFilter(const ListSortFilter::Choice& choice);
  const ListSortFilter& sortFilter() const { return sortFilter_; }
  const std::shared_ptr<SortFilterLine>& sortFilterLine() const { return sortFilterLine_; }
  // The sort and filter choices over the main screen.
  void openSortFilterChoices();
  // The message of a search that keeps no product, or nullptr.
  const std::shared_ptr<lumo::Label>& noMatch() const { return noMatch_; }

  // ---- what the list holds now ----
  // The rows follow from the kept products in their order, type() a row, so the list
  // keeps no copy of them; this spells them out (for tests and benches).
  struct Row {
    double top;
    std::vector<std::string> productIds;
  };
  std::vector<Row> rows() const;
  // Whether the product's thumbnail is in the scroll content.
  bool isShown(const std::string& productId) const { return shown_.count(productId) != 0; }
  // The product's thumbnail while the list keeps it, or nullptr.
  std::shared_ptr<ProductThumbnailRenderer> thumbnail(const std::string& productId) const;
  std::size_t liveThumbnails() const { return thumbnails_.size(); }
  // The white background of the rows, behind everything in the scroll content.
  const std::shared_ptr<lumo::Quad>& filler() const { return filler_; }
  // The list's own spinner, turning while the catalogue holds no product (else nullptr).
  const std::shared_ptr<RotateProgressImage>& waiting() const { return waiting_; }

  void declareLayoutFields(lumo::LayoutFields& fields) override;

  // Bound elements of "productslist" and "searchfield".
  std::shared_ptr<lumo::ScrollContainer> _scrollContainer;
  std::shared_ptr<lumo::LayoutGroup> _layoutGroup;
  std::shared_ptr<lumo::LayoutGroup> _catLayGroup;
  std::shared_ptr<lumo::Button> _settingsButton;
  std::shared_ptr<lumo::TextInput> _searchInput;

 private:
  // Under which the list's sort and filter choice is remembered: the category, or
  // kFavouritesChoice for the favourites (no category has that id).
  static constexpr const char* kFavouritesChoice = "favourites";
  std::string choiceKey() const;
  struct RowRange {
    int first;
    int last;  // inclusive; first > last when empty
  };

  void searchChanged();
  void layOut();
  void showNoMatch();
  void clearContent();
  void addSubCategoryStrips();
  void addFavouritesHeading();
  void collectProducts();
  void followFavourites();
  bool isListed(const boost::json::value& product, const std::string& id) const;
  int rowCount() const;
  // The products of a row, left to right.
  std::span<const std::uint32_t> rowPositions(int row) const;
  const std::string& productIdAt(std::uint32_t position) const { return search_.ids()[position]; }
  void showWaiting(bool waiting);
  void addFiller();
  double rowTop(int index) const { return rowsTop_ + index * rowPitch_; }
  // The columns of a WIDTH-wide grid, centred on the stage.
  double columnX(int column) const;

  void visibilityPass(bool first);
  RowRange rowsWithin(double from, double to) const;
  void hideRowsOutside(RowRange rows, double windowTop, double windowBottom);
  void showRowsInside(RowRange rows, double windowTop, double windowBottom);
  void hideThumbnail(const std::string& productId);
  void showThumbnail(const std::string& productId, int column, double top);
  void dropThumbnailsNotShown();

  int type_;
  int height_;
  Source source_;
  lumo::Signal<>::Token favouritesToken_ = 0;
  int itemHeight_;
  int itemWidth_;
  int rowPitch_;
  std::string lastCategory_;
  bool categoryDrawn_ = false;
  bool redrawing_ = false;

  ListedSearch search_;                // over the category's products, newest first
  ListSortFilter sortFilter_;          // over the same products
  std::shared_ptr<SortFilterLine> sortFilterLine_;
  std::vector<std::uint32_t> matching_;  // positions of those the search keeps, in rows
  double rowsTop_ = 0;  // the first row's top: below the sub-category strips
  std::unordered_set<std::string> shown_;
  std::unordered_map<std::string, std::shared_ptr<ProductThumbnailRenderer>> thumbnails_;
  std::shared_ptr<lumo::Quad> filler_;
  std::shared_ptr<RotateProgressImage> waiting_;
  std::shared_ptr<lumo::Label> noMatch_;
  double lastPassPosition_ = 0;
};
