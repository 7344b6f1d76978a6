#include "platform/layoutbuilder/LayoutKinds.hpp"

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

LayoutElement displayElement(std::shared_ptr<DisplayObject> object) {
  LayoutElement element;
  element.display = std::move(object);
  return element;
}

std::shared_ptr<Texture> textureArgument(const Arguments& arguments, std::size_t index) {
  if (arguments.size() <= index) return nullptr;
  const LayoutValue& argument = arguments[index];
  if (!argument.isElement() || !argument.element().texture) throw LayoutError("A texture was expected");
  return argument.element().texture;
}

double numberArgument(const Arguments& arguments, std::size_t index) {
  return arguments.size() > index ? arguments[index].requireNumber() : 0;
}

// A setter on the display object as T; elements of another type are left alone.
template <typename T>
LayoutKind::Setter on(void (*apply)(T& target, const LayoutValue& value)) {
  return [apply](const LayoutElement& element, const LayoutValue& value) {
    if (T* target = element.displayAs<T>()) apply(*target, value);
  };
}

Properties merged(Properties base, Properties own) {
  for (auto& [key, setter] : own) base[key] = std::move(setter);
  return base;
}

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

void appendToSprite(const LayoutElement& container, const std::shared_ptr<DisplayObject>& child) {
  if (auto* sprite = container.displayAs<Sprite>()) sprite->addChild(child);
}

const LayoutTextFormat* textFormatOf(const LayoutValue& value) {
  return value.isElement() ? value.element().textFormat.get() : nullptr;
}

LayoutKind spriteKind() {
  return {"lumo.display.Sprite", [](const Arguments&) { return displayElement(std::make_shared<Sprite>()); },
          displayObjectProperties(), appendToSprite};
}

LayoutKind quadKind() {
  return {"lumo.display.Quad",
          [](const Arguments& a) {
            return displayElement(std::make_shared<Quad>(numberArgument(a, 0), numberArgument(a, 1)));
          },
          merged(displayObjectProperties(),
                 {{"color", on<Quad>([](Quad& q, const LayoutValue& v) { q.setColor(v.color()); })}}),
          {}};
}

LayoutKind imageKind() {
  return {"lumo.display.Image",
          [](const Arguments& a) { return displayElement(std::make_shared<Image>(textureArgument(a, 0))); },
          merged(displayObjectProperties(),
                 {{"color", on<Image>([](Image& i, const LayoutValue& v) { i.setColor(v.color()); })}}),
          {}};
}

LayoutKind buttonKind() {
  return {"lumo.display.Button",
          [](const Arguments& a) { return displayElement(std::make_shared<Button>(textureArgument(a, 0))); },
          merged(displayObjectProperties(),
                 {
                     {"text", on<Button>([](Button& b, const LayoutValue& v) { b.setText(v.text()); })},
                     {"textFormat", on<Button>([](Button& b, const LayoutValue& v) {
                        if (const LayoutTextFormat* format = textFormatOf(v)) format->applyTo(b);
                      })},
                 }),
          {}};
}

LayoutKind textFieldKind() {
  return {"lumo.display.TextField",
          [](const Arguments& a) {
            std::string text = a.size() > 2 ? a[2].text() : "";
            return displayElement(
                std::make_shared<TextField>(numberArgument(a, 0), numberArgument(a, 1), std::move(text)));
          },
          merged(displayObjectProperties(),
                 {
                     {"text", on<TextField>([](TextField& t, const LayoutValue& v) { t.setText(v.text()); })},
                     {"format", on<TextField>([](TextField& t, const LayoutValue& v) {
                        if (const LayoutTextFormat* format = textFormatOf(v)) format->applyTo(t);
                      })},
                     {"wordWrap",
                      on<TextField>([](TextField& t, const LayoutValue& v) { t.setWordWrap(v.boolean()); })},
                 }),
          {}};
}

// A setter on the text format of a text-format element.
LayoutKind::Setter onFormat(void (*apply)(LayoutTextFormat& format, const LayoutValue& value)) {
  return [apply](const LayoutElement& element, const LayoutValue& value) {
    if (element.textFormat) apply(*element.textFormat, value);
  };
}

LayoutKind textFormatKind() {
  return {"lumo.display.TextFormat",
          [](const Arguments&) {
            LayoutElement element;
            element.textFormat = std::make_shared<LayoutTextFormat>();
            return element;
          },
          {
              {"font", onFormat([](LayoutTextFormat& f, const LayoutValue& v) { f.font = v.text(); })},
              {"size", onFormat([](LayoutTextFormat& f, const LayoutValue& v) { f.size = v.number(); })},
              {"color", onFormat([](LayoutTextFormat& f, const LayoutValue& v) { f.color = v.color(); })},
              {"horizontalAlign", onFormat([](LayoutTextFormat& f, const LayoutValue& v) {
                 f.horizontalAlign = LayoutTextFormat::horizontalAlignOf(v.text());
               })},
              {"verticalAlign", onFormat([](LayoutTextFormat& f, const LayoutValue& v) {
                 f.verticalAlign = LayoutTextFormat::verticalAlignOf(v.text());
               })},
          },
          {}};
}

LayoutKinds makeStandardKinds() {
  LayoutKinds kinds;
  for (LayoutKind kind : {spriteKind(), quadKind(), imageKind(), buttonKind(), textFieldKind(), textFormatKind()}) {
    kinds.add(std::move(kind));
  }
  return kinds;
}

}  // namespace

const LayoutKinds& LayoutKinds::standard() {
  static const LayoutKinds kinds = makeStandardKinds();
  return kinds;
}

void LayoutKinds::add(LayoutKind kind) {
  std::string name = kind.name;
  kinds_[name] = std::move(kind);
}

const LayoutKind* LayoutKinds::find(std::string_view name) const {
  auto found = kinds_.find(name);
  return found == kinds_.end() ? nullptr : &found->second;
}

}  // namespace lumo
