#pragma once
// The base of every control of the kit: a container that measures and lays itself out
// lazily. Setters only mark what changed (invalidate); validate() applies the theme's
// style when the style names changed, then lets the control redraw and measure
// itself. Bounds queries, hit tests and rendering validate first, so a control is
// always up to date when it is looked at. Explicit sizes set through setWidth and
// setHeight fix the control's size without scaling it.
#include "platform/controls/LayoutData.hpp"
#include "platform/display/Sprite.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class Control : public Sprite {
 public:
  // What changed since the last validation; controls redraw only those parts.
  enum Flag : std::uint32_t {
    DATA = 1u << 0,
    SIZE = 1u << 1,
    STYLES = 1u << 2,
    STATE = 1u << 3,
    LAYOUT = 1u << 4,
    SCROLL = 1u << 5,
    SKIN = 1u << 6,
    ALL = 0xFFFFFFFFu,
  };

  Control();
  ~Control() override;

  // The style names, joined by single blanks. The theme styles the control with the
  // first name of the list that it knows, or with its stock look.
  std::string styleName() const;
  void setStyleName(const std::string& names);
  const std::vector<std::string>& styleNameList() const { return styleNameList_; }
  void addStyleName(const std::string& name);
  void removeStyleName(const std::string& name);
  bool hasStyleName(const std::string& name) const;

  // Sets the explicit size (the scale stays as it is).
  void setWidth(double value) override;
  void setHeight(double value) override;
  void setSize(double width, double height);
  const std::optional<double>& explicitWidth() const { return explicitWidth_; }
  const std::optional<double>& explicitHeight() const { return explicitHeight_; }
  // Back to measuring that side from the content.
  void clearExplicitWidth();
  void clearExplicitHeight();

  double minWidth() const { return minWidth_; }
  void setMinWidth(double value);
  double minHeight() const { return minHeight_; }
  void setMinHeight(double value);
  double maxWidth() const { return maxWidth_; }
  void setMaxWidth(double value);
  double maxHeight() const { return maxHeight_; }
  void setMaxHeight(double value);

  // The validated size, before the control's own scale.
  double actualWidth();
  double actualHeight();

  // Whether the parent's layout positions this control.
  bool includeInLayout() const { return includeInLayout_; }
  void setIncludeInLayout(bool value);
  const std::shared_ptr<LayoutData>& layoutData() const { return layoutData_; }
  void setLayoutData(std::shared_ptr<LayoutData> data);

  void invalidate(std::uint32_t flags = ALL);
  bool isInvalid(std::uint32_t flags = ALL) const;
  // Applies every pending change now (a no-op when nothing changed).
  void validate();
  bool isInitialized() const { return initialized_; }

  Rectangle localBounds() const override;
  DisplayObject* hitTest(Point local) override;
  void render(Painter& painter) override;

 protected:
  // Creates the control's parts, once, before its first styling.
  virtual void initialize() {}
  // Redraws what the pending flags name and measures the control (setMeasuredSize).
  virtual void draw() = 0;
  // Whether something the control cannot be told about (its children's sizes) has
  // changed since it last drew.
  virtual bool hasUnnoticedChanges() const { return false; }
  // Stores the measured size after applying the explicit, minimum and maximum sizes;
  // tells the parent control when it changed.
  void setMeasuredSize(double width, double height);
  // The explicit size or, without one, the measured content size within min/max.
  double resolveWidth(double measured) const;
  double resolveHeight(double measured) const;
  // Inside draw(): whether one of `flags` was pending when this validation began.
  bool isDrawing(std::uint32_t flags) const { return (drawingFlags_ & flags) != 0; }

 private:
  void applyTheme();
  void invalidateParentControl();

  std::vector<std::string> styleNameList_;
  std::optional<double> explicitWidth_;
  std::optional<double> explicitHeight_;
  double minWidth_ = 0, minHeight_ = 0;
  double maxWidth_ = 1e9, maxHeight_ = 1e9;
  double actualWidth_ = 0, actualHeight_ = 0;
  bool includeInLayout_ = true;
  std::shared_ptr<LayoutData> layoutData_;
  std::uint32_t flags_ = ALL;
  std::uint32_t drawingFlags_ = 0;
  bool initialized_ = false;
  bool validating_ = false;
};

}  // namespace lumo
