/*
 * Builds the registry that maps cls names to LayoutKind records: a maker, a map of property
 * setters and, for containers, an append function. The functions ending in Kind assemble one
 * record each, and those ending in Properties hold setters that related kinds share, layered with
 * merged(). A maker fills one slot of a LayoutElement (display, textFormat, layout or layoutData);
 * a setter later looks in that slot for the type it knows and does nothing when it is not there.
 * LayoutKinds::standard() runs all of this once, on first use, and find() hands out pointers into
 * the result.
 */
#include "platform/layoutbuilder/LayoutKinds.hpp"

#include "platform/controls/DateTimeSpinner.hpp"
#include "platform/controls/HorizontalLayout.hpp"
#include "platform/controls/HorizontalLayoutData.hpp"
#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/controls/VerticalLayout.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/layoutbuilder/LayoutError.hpp"

#include <utility>

namespace lumo {

namespace {

using Properties = LayoutKind::Properties;
using Arguments = std::vector<LayoutValue>;

// Fills only the display slot. The pointer is taken by value and moved in, so the element takes
// over that reference.
LayoutElement displayElement(std::shared_ptr<DisplayObject> object) {
  LayoutElement element;
  element.display = std::move(object);
  return element;
}

// A missing argument gives nullptr, which keeps the promise that an empty list works. An argument
// that is present must be an element holding a texture: a plain value, JSON null included, throws.
std::shared_ptr<Texture> textureArgument(const Arguments& arguments, std::size_t index) {
  if (arguments.size() <= index) return nullptr;
  const LayoutValue& argument = arguments[index];
  if (!argument.isElement() || !argument.element().texture) throw LayoutError("A texture was expected");
  return argument.element().texture;
}

// A missing number becomes 0, but one that is present must convert. For [100], index 0 gives 100
// and index 1 gives 0, while an element in either place throws from requireNumber().
double numberArgument(const Arguments& arguments, std::size_t index) {
  return arguments.size() > index ? arguments[index].requireNumber() : 0;
}

// A setter on the display object as T; elements of another type are left alone.
template <typename T>
LayoutKind::Setter on(void (*apply)(T& target, const LayoutValue& value)) {
  // apply is a plain function pointer, so the lambdas given to on() must capture nothing. The
  // setter keeps its own copy of the pointer and does not depend on this call's parameters.
  return [apply](const LayoutElement& element, const LayoutValue& value) {
    if (T* target = element.displayAs<T>()) apply(*target, value);
  };
}

// Layers one property set over another. When both have a key, the setter from own replaces the one
// from base, so a more specific kind can override what it builds on.
Properties merged(Properties base, Properties own) {
  for (auto& [key, setter] : own) base[key] = std::move(setter);
  return base;
}

// The set that the kinds with a display object start from. Values are read loosely, so a null x
// sets 0 and a null visible sets false instead of throwing.
Properties displayObjectProperties() {
  return {
      {"name", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setName(v.text()); })},
      {"x", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setX(v.number()); })},
      {"y", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setY(v.number()); })},
      {"width", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setWidth(v.number()); })},
      {"height", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setHeight(v.number()); })},
      {"scaleX", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setScaleX(v.number()); })},
      {"scaleY", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setScaleY(v.number()); })},
      {"rotation", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setRotation(v.number()); })},
      {"pivotX", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setPivotX(v.number()); })},
      {"pivotY", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setPivotY(v.number()); })},
      {"alpha", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setAlpha(v.number()); })},
      {"visible", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setVisible(v.boolean()); })},
      {"touchable",
       on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setTouchable(v.boolean()); })},
  };
}

// The colour of a solid rectangle, the tint of an image.
Properties colorProperty() {
  // LayoutValue::color() keeps the low 24 bits, so the number 0xFF336699 arrives as 0x336699.
  return {{"color", on<DisplayObject>([](DisplayObject& o, const LayoutValue& v) { o.setColor(v.color()); })}};
}

// Sprite, LayoutGroup and ScrollContainer all use this, so it relies on displayAs<Sprite>()
// accepting each of them. A container it does not accept is left without the child, and no error
// is raised.
void appendToSprite(const LayoutElement& container, const std::shared_ptr<DisplayObject>& child) {
  if (auto* sprite = container.displayAs<Sprite>()) sprite->addChild(child);
}

// The pointer is borrowed from the element inside value, so use it only while value lives. It is
// nullptr for a plain value and for an element without a text format.
const LayoutTextFormat* textFormatOf(const LayoutValue& value) {
  return value.isElement() ? value.element().textFormat.get() : nullptr;
}

// The braces fill make, properties and append in that order. Passing appendToSprite is what makes
// isContainer() true.
LayoutKind spriteKind() {
  return {[](const Arguments&) { return displayElement(std::make_shared<Sprite>()); },
          displayObjectProperties(), appendToSprite};
}

// The empty braces at the end leave append unset, so isContainer() is false. Arguments after the
// second are ignored.
LayoutKind quadKind() {
  return {[](const Arguments& a) {
            return displayElement(std::make_shared<Quad>(numberArgument(a, 0), numberArgument(a, 1)));
          },
          merged(displayObjectProperties(), colorProperty()),
          {}};
}

// With no arguments the Image is made with a null texture; a first argument that is not a texture
// throws before any Image exists.
LayoutKind imageKind() {
  return {[](const Arguments& a) { return displayElement(std::make_shared<Image>(textureArgument(a, 0))); },
          merged(displayObjectProperties(), colorProperty()),
          {}};
}

// Takes an optional texture as an Image does, but has no color key: the caption's colour comes in
// through textFormat.
LayoutKind buttonKind() {
  return {[](const Arguments& a) { return displayElement(std::make_shared<Button>(textureArgument(a, 0))); },
          merged(displayObjectProperties(),
                 {
                     {"text", on<Button>([](Button& b, const LayoutValue& v) { b.setText(v.text()); })},
                     {"textFormat", on<Button>([](Button& b, const LayoutValue& v) {
                        // The format's values are written to the button now and no link to the
                        // format is kept, so the format needs its own properties set before it is
                        // handed over.
                        if (const LayoutTextFormat* format = textFormatOf(v)) format->applyTo(b);
                      })},
                 }),
          {}};
}

// The arguments are two numbers and then the text, so [200, 40] makes a field with empty text.
LayoutKind textFieldKind() {
  return {[](const Arguments& a) {
            // An element in third place reads as empty text, because its plain value is null,
            // whereas an element in one of the first two places throws.
            std::string text = a.size() > 2 ? a[2].text() : "";
            return displayElement(
                std::make_shared<TextField>(numberArgument(a, 0), numberArgument(a, 1), std::move(text)));
          },
          merged(displayObjectProperties(),
                 {
                     {"text", on<TextField>([](TextField& t, const LayoutValue& v) { t.setText(v.text()); })},
                     {"format", on<TextField>([](TextField& t, const LayoutValue& v) {
                        // A one-time write, as for a Button; a format with nothing set changes
                        // nothing on the field.
                        if (const LayoutTextFormat* format = textFormatOf(v)) format->applyTo(t);
                      })},
                     {"wordWrap",
                      on<TextField>([](TextField& t, const LayoutValue& v) { t.setWordWrap(v.boolean()); })},
                 }),
          {}};
}

// A setter on the text format of a text-format element.
LayoutKind::Setter onFormat(void (*apply)(LayoutTextFormat& format, const LayoutValue& value)) {
  // The element is const, but the format behind its shared pointer is not, so holders of the same
  // pointer see the change.
  return [apply](const LayoutElement& element, const LayoutValue& value) {
    if (element.textFormat) apply(*element.textFormat, value);
  };
}

// Makes an element with no display object and therefore offers none of the display keys. It serves
// as the value of textFormat on a Button or format on a TextField.
LayoutKind textFormatKind() {
  return {[](const Arguments&) {
            LayoutElement element;
            element.textFormat = std::make_shared<LayoutTextFormat>();
            return element;
          },
          {
              {"font", onFormat([](LayoutTextFormat& f, const LayoutValue& v) { f.font = v.text(); })},
              {"size", onFormat([](LayoutTextFormat& f, const LayoutValue& v) { f.size = v.number(); })},
              {"color", onFormat([](LayoutTextFormat& f, const LayoutValue& v) { f.color = v.color(); })},
              {"horizontalAlign", onFormat([](LayoutTextFormat& f, const LayoutValue& v) {
                 // An unknown name gives nullopt, which also clears an alignment set earlier;
                 // applyTo() then leaves the field's alignment as it is.
                 f.horizontalAlign = LayoutTextFormat::horizontalAlignOf(v.text());
               })},
              {"verticalAlign", onFormat([](LayoutTextFormat& f, const LayoutValue& v) {
                 f.verticalAlign = LayoutTextFormat::verticalAlignOf(v.text());
               })},
          },
          {}};
}

// The control layer: display keys plus two of its own. The controls below all build on it, so a
// key added here reaches each of them.
Properties controlProperties() {
  return merged(displayObjectProperties(),
                {
                    {"styleName",
                     on<Control>([](Control& c, const LayoutValue& v) { c.setStyleName(v.text()); })},
                    {"layoutData", [](const LayoutElement& element, const LayoutValue& value) {
                       auto* control = element.displayAs<Control>();
                       // A plain value is ignored, so null cannot clear data set earlier. An
                       // element without layout data does get through and passes on a null
                       // pointer.
                       if (control && value.isElement()) control->setLayoutData(value.element().layoutData);
                     }},
                });
}

// Unlike a TextField, a Label ignores its constructor arguments, so its text can only arrive as a
// property.
LayoutKind labelKind() {
  return {[](const Arguments&) { return displayElement(std::make_shared<Label>()); },
          merged(controlProperties(),
                 {
                     {"text", on<Label>([](Label& l, const LayoutValue& v) { l.setText(v.text()); })},
                     {"wordWrap", on<Label>([](Label& l, const LayoutValue& v) { l.setWordWrap(v.boolean()); })},
                 }),
          {}};
}

// The third layer, over the display and control keys. ScrollContainer builds on this set too, so
// changes here affect both kinds.
Properties layoutGroupProperties() {
  return merged(controlProperties(),
                {
                    {"layout", [](const LayoutElement& element, const LayoutValue& value) {
                       auto* group = element.displayAs<LayoutGroup>();
                       // Expects an element made by a layout kind, whose layout slot is filled; a
                       // plain value leaves the current layout in place.
                       if (group && value.isElement()) group->setLayout(value.element().layout);
                     }},
                    {"backgroundSkin", [](const LayoutElement& element, const LayoutValue& value) {
                       auto* group = element.displayAs<LayoutGroup>();
                       // The skin goes to the group through its own setter and not through append,
                       // so this code does not add it as a child.
                       if (group && value.isElement()) group->setBackgroundSkin(value.element().display);
                     }},
                });
}

LayoutKind layoutGroupKind() {
  return {[](const Arguments&) { return displayElement(std::make_shared<LayoutGroup>()); },
          layoutGroupProperties(), appendToSprite};
}

// Puts the paging keys over the group's set. The inherited layout and backgroundSkin setters work
// here only as far as displayAs<LayoutGroup>() accepts a ScrollContainer.
LayoutKind scrollContainerKind() {
  return {[](const Arguments&) { return displayElement(std::make_shared<ScrollContainer>()); },
          merged(layoutGroupProperties(),
                 {
                     {"snapToPages", on<ScrollContainer>([](ScrollContainer& s, const LayoutValue& v) {
                        s.setSnapToPages(v.boolean());
                      })},
                     {"pageWidth", on<ScrollContainer>([](ScrollContainer& s, const LayoutValue& v) {
                        s.setPageWidth(v.number());
                      })},
                     {"pageHeight", on<ScrollContainer>([](ScrollContainer& s, const LayoutValue& v) {
                        s.setPageHeight(v.number());
                      })},
                 }),
          appendToSprite};
}

LayoutKind textInputKind() {
  return {[](const Arguments&) { return displayElement(std::make_shared<TextInput>()); },
          merged(controlProperties(),
                 {
                     {"text", on<TextInput>([](TextInput& t, const LayoutValue& v) { t.setText(v.text()); })},
                     {"prompt", on<TextInput>([](TextInput& t, const LayoutValue& v) { t.setPrompt(v.text()); })},
                     {"displayAsPassword", on<TextInput>([](TextInput& t, const LayoutValue& v) {
                        t.setDisplayAsPassword(v.boolean());
                      })},
                     {"isEditable",
                      on<TextInput>([](TextInput& t, const LayoutValue& v) { t.setIsEditable(v.boolean()); })},
                 }),
          {}};
}

// Each number goes straight to the control. Limits, step and value are not compared here, and the
// setters run in whatever order the caller applies them.
LayoutKind numericStepperKind() {
  return {[](const Arguments&) { return displayElement(std::make_shared<NumericStepper>()); },
          merged(controlProperties(),
                 {
                     {"minimum",
                      on<NumericStepper>([](NumericStepper& n, const LayoutValue& v) { n.setMinimum(v.number()); })},
                     {"maximum",
                      on<NumericStepper>([](NumericStepper& n, const LayoutValue& v) { n.setMaximum(v.number()); })},
                     {"step", on<NumericStepper>([](NumericStepper& n, const LayoutValue& v) { n.setStep(v.number()); })},
                     {"value",
                      on<NumericStepper>([](NumericStepper& n, const LayoutValue& v) { n.setValue(v.number()); })},
                 }),
          {}};
}

LayoutKind dateTimeSpinnerKind() {
  return {[](const Arguments&) { return displayElement(std::make_shared<DateTimeSpinner>()); },
          merged(controlProperties(),
                 {{"editingMode", on<DateTimeSpinner>([](DateTimeSpinner& d, const LayoutValue& v) {
                     // The mode is passed on as written; this code has no table of mode names, so
                     // their meaning is up to the control.
                     d.setEditingMode(v.text());
                   })}}),
          {}};
}

// A setter on the layout of a layout element, as T.
template <typename T>
LayoutKind::Setter onLayout(void (*apply)(T& layout, const LayoutValue& value)) {
  return [apply](const LayoutElement& element, const LayoutValue& value) {
    // The cast gives null both for an element without a layout and for a layout of another type.
    // With LinearLayout as T, one setter serves horizontal and vertical layouts alike.
    if (auto* layout = dynamic_cast<T*>(element.layout.get())) apply(*layout, value);
  };
}

// Keys common to both linear layouts. Display keys such as x are absent, because these elements
// have no display object to set them on.
Properties linearLayoutProperties() {
  return {
      {"gap", onLayout<LinearLayout>([](LinearLayout& l, const LayoutValue& v) { l.setGap(v.number()); })},
      {"padding", onLayout<LinearLayout>([](LinearLayout& l, const LayoutValue& v) { l.setPadding(v.number()); })},
      {"paddingTop",
       onLayout<LinearLayout>([](LinearLayout& l, const LayoutValue& v) { l.setPaddingTop(v.number()); })},
      {"paddingRight",
       onLayout<LinearLayout>([](LinearLayout& l, const LayoutValue& v) { l.setPaddingRight(v.number()); })},
      {"paddingBottom",
       onLayout<LinearLayout>([](LinearLayout& l, const LayoutValue& v) { l.setPaddingBottom(v.number()); })},
      {"paddingLeft",
       onLayout<LinearLayout>([](LinearLayout& l, const LayoutValue& v) { l.setPaddingLeft(v.number()); })},
      {"horizontalAlign", onLayout<LinearLayout>([](LinearLayout& l, const LayoutValue& v) {
         l.setHorizontalAlign(horizontalAlignNamed(v.text()));
       })},
      {"verticalAlign", onLayout<LinearLayout>([](LinearLayout& l, const LayoutValue& v) {
         l.setVerticalAlign(verticalAlignNamed(v.text()));
       })},
  };
}

// The counterpart of displayElement() for layouts: it fills only the layout slot, the one that
// onLayout() setters read.
template <typename T>
LayoutElement layoutElement() {
  LayoutElement element;
  element.layout = std::make_shared<T>();
  return element;
}

LayoutKind horizontalLayoutKind() {
  return {[](const Arguments&) { return layoutElement<HorizontalLayout>(); },
          merged(linearLayoutProperties(),
                 {{"requestedColumnCount", onLayout<HorizontalLayout>([](HorizontalLayout& l, const LayoutValue& v) {
                     // The cast drops the fraction, so 3.7 asks for 3 columns, and null asks for
                     // 0.
                     l.setRequestedColumnCount(static_cast<int>(v.number()));
                   })}}),
          {}};
}

// Differs from the horizontal kind in its class and its count key; requestedColumnCount is not a
// property here.
LayoutKind verticalLayoutKind() {
  return {[](const Arguments&) { return layoutElement<VerticalLayout>(); },
          merged(linearLayoutProperties(),
                 {{"requestedRowCount", onLayout<VerticalLayout>([](VerticalLayout& l, const LayoutValue& v) {
                     l.setRequestedRowCount(static_cast<int>(v.number()));
                   })}}),
          {}};
}

// A setter on horizontal layout data.
LayoutKind::Setter onLayoutData(void (*apply)(HorizontalLayoutData& data, const LayoutValue& value)) {
  return [apply](const LayoutElement& element, const LayoutValue& value) {
    // An element without layout data gives a null pointer, which the cast passes through, so the
    // setter is skipped.
    if (auto* data = dynamic_cast<HorizontalLayoutData*>(element.layoutData.get())) apply(*data, value);
  };
}

// The result is meant for a control's layoutData property, whose setter takes the pointer from the
// slot filled here.
LayoutKind horizontalLayoutDataKind() {
  return {[](const Arguments&) {
            LayoutElement element;
            element.layoutData = std::make_shared<HorizontalLayoutData>();
            return element;
          },
          {
              {"percentWidth", onLayoutData([](HorizontalLayoutData& d, const LayoutValue& v) {
                 d.setPercentWidth(v.number());
               })},
              {"percentHeight", onLayoutData([](HorizontalLayoutData& d, const LayoutValue& v) {
                 d.setPercentHeight(v.number());
               })},
          },
          {}};
}

// A new kind needs its function above and a row in this table. Names must differ, since add()
// replaces an entry that has the same name.
LayoutKinds makeStandardKinds() {
  // The kind names that documents write in "cls"; LayoutKinds::TEXTURE stands for
  // texture references, which the builder resolves itself.
  const std::pair<const char*, LayoutKind (*)()> table[] = {
      {"lumo.display.Sprite", spriteKind},
      {"lumo.display.Quad", quadKind},
      {"lumo.display.Image", imageKind},
      {"lumo.display.Button", buttonKind},
      {"lumo.display.TextField", textFieldKind},
      {"lumo.display.TextFormat", textFormatKind},
      {"lumo.controls.Label", labelKind},
      {"lumo.controls.LayoutGroup", layoutGroupKind},
      {"lumo.controls.ScrollContainer", scrollContainerKind},
      {"lumo.controls.TextInput", textInputKind},
      {"lumo.controls.NumericStepper", numericStepperKind},
      {"lumo.controls.DateTimeSpinner", dateTimeSpinnerKind},
      {"lumo.controls.HorizontalLayout", horizontalLayoutKind},
      {"lumo.controls.VerticalLayout", verticalLayoutKind},
      {"lumo.controls.HorizontalLayoutData", horizontalLayoutDataKind},
  };
  LayoutKinds kinds;
  // Each kind function runs once here, which builds only the record; elements are made later,
  // whenever a record's make is called.
  for (const auto& [name, makeKind] : table) kinds.add(name, makeKind());
  return kinds;
}

}  // namespace

// The local static is built on the first call, and C++ makes concurrent first callers wait for it.
// Being const, it gains no kinds afterwards, so pointers from its find() hold until the program's
// statics are destroyed.
const LayoutKinds& LayoutKinds::standard() {
  static const LayoutKinds kinds = makeStandardKinds();
  return kinds;
}

// Adding a name again keeps one entry with the later kind. Map nodes do not move, so a pointer
// from an earlier find() stays valid but then shows the new kind.
void LayoutKinds::add(const std::string& name, LayoutKind kind) { kinds_[name] = std::move(kind); }

// The map's std::less<> compares with the string_view directly, so no temporary std::string is
// made. The registry keeps ownership of the kind returned.
const LayoutKind* LayoutKinds::find(std::string_view name) const {
  auto found = kinds_.find(name);
  return found == kinds_.end() ? nullptr : &found->second;
}

}  // namespace lumo
