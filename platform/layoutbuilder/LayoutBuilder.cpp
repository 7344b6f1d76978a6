/*
 * Turns a layout document into a tree of display objects by recursive descent: createElement makes
 * one element, sets its params, then descends into its children and source document. Display
 * objects are recorded on the way in a table, with pointers to the descriptions they came from, so
 * the document must stay alive and unchanged until create returns. Trimming, localising and
 * binding follow in that order, over the finished tree or the table. A source document goes
 * through build with a table of its own, so its texts are localised there and its elements are not
 * bound to the owner.
 */
#include "platform/layoutbuilder/LayoutBuilder.hpp"

#include "platform/display/Sprite.hpp"
#include "platform/json/Json.hpp"
#include "platform/layoutbuilder/LayoutError.hpp"

#include <boost/json/parse.hpp>

#include <algorithm>
#include <limits>
#include <utility>

namespace lumo {

namespace {

int parameterRank(std::string_view key) {
  if (key == "x" || key == "y") return 1;
  if (key == "width" || key == "height") return 2;
  if (key == "scaleX" || key == "scaleY") return 3;
  if (key == "rotation") return 4;
  return 0;
}

// A member of another type counts as missing, here and in the two helpers below, so callers handle
// both cases alike.
const boost::json::object* objectMember(const boost::json::object& description, std::string_view key) {
  auto found = description.find(key);
  if (found == description.end() || !found->value().is_object()) return nullptr;
  return &found->value().as_object();
}

const boost::json::array* arrayMember(const boost::json::object& description, std::string_view key) {
  auto found = description.find(key);
  if (found == description.end() || !found->value().is_array()) return nullptr;
  return &found->value().as_array();
}

std::string textMember(const boost::json::object& description, std::string_view key) {
  auto found = description.find(key);
  if (found == description.end() || !found->value().is_string()) return "";
  return std::string(found->value().as_string());
}

bool describesElement(const boost::json::value& value) {
  return value.is_object() && value.as_object().contains("cls");
}

const boost::json::object& rootDescriptionOf(const boost::json::value& document) {
  const boost::json::value* root = json::member(document, "layout");
  if (!root || !root->is_object()) throw LayoutError("The layout document has no root element");
  return root->as_object();
}

}  // namespace

// The kind registry is kept by reference and must outlive the builder; assets may be null, and
// then a texture or source name counts as not found.
LayoutBuilder::LayoutBuilder(std::shared_ptr<LayoutAssets> assets, LayoutStrings strings,
                             const LayoutKinds& kinds)
    : assets_(std::move(assets)), strings_(std::move(strings)), kinds_(kinds) {}

std::shared_ptr<DisplayObject> LayoutBuilder::create(std::string_view documentText, bool trim,
                                                     LayoutOwner* owner) const {
  // The parsed value is a temporary that lives to the end of this statement, which keeps the
  // table's description pointers valid for the whole build.
  return create(boost::json::parse(documentText), trim, owner);
}

std::shared_ptr<DisplayObject> LayoutBuilder::create(const boost::json::value& document, bool trim,
                                                     LayoutOwner* owner) const {
  LayoutElementTable table;
  std::shared_ptr<DisplayObject> root = build(document, trim, table);
  // Binding comes last, so no field is set when the build throws.
  if (owner) bind(table, *owner);
  return root;
}

std::vector<std::string_view> LayoutBuilder::parameterOrder(const boost::json::object& params) {
  std::vector<std::string_view> keys;
  keys.reserve(params.size());
  for (const auto& entry : params) keys.push_back(entry.key());
  // Names break ties, so the result does not depend on the order in the document: scaleX, y,
  // label, x, width gives label, x, y, width, scaleX.
  std::sort(keys.begin(), keys.end(), [](std::string_view a, std::string_view b) {
    int rankA = parameterRank(a), rankB = parameterRank(b);
    return rankA != rankB ? rankA < rankB : a < b;
  });
  return keys;
}

std::shared_ptr<DisplayObject> LayoutBuilder::build(const boost::json::value& document, bool trim,
                                                    LayoutElementTable& table) const {
  LayoutElement root = createElement(rootDescriptionOf(document), table);
  if (!root.display) throw LayoutError("The root of a layout document must be a display object");
  // Bounds are measured here with the document's own texts, since localised ones are set
  // afterwards.
  if (trim) trimLeadingSpace(*root.display);
  if (strings_.enabled()) localise(table);
  return root.display;
}

LayoutElement LayoutBuilder::createElement(const boost::json::object& description,
                                           LayoutElementTable& table) const {
  if (textMember(description, "cls") == LayoutKinds::TEXTURE) return createTexture(description);
  const LayoutKind& kind = kindOf(description);
  LayoutElement element = construct(kind, description, table);
  applyParams(kind, element, description, table);
  // Elements nested in arguments or params are added before the one that uses them, children after
  // it: element A with param element P and child C gives P, A, C.
  if (element.display) table.add({element.display, &description, &kind});
  if (kind.isContainer()) {
    appendChildren(kind, element, description, table);
    appendSource(kind, element, description);
  }
  return element;
}

LayoutElement LayoutBuilder::createTexture(const boost::json::object& description) const {
  std::string name = textMember(description, "textureName");
  LayoutElement element;
  element.texture = assets_ ? assets_->texture(name) : nullptr;
  if (!element.texture) throw LayoutError("Texture " + name + " not found");
  return element;
}

const LayoutKind& LayoutBuilder::kindOf(const boost::json::object& description) const {
  std::string name = textMember(description, "cls");
  const LayoutKind* kind = kinds_.find(name);
  if (!kind) throw LayoutError("Unknown element kind: " + name);
  return *kind;
}

LayoutElement LayoutBuilder::construct(const LayoutKind& kind, const boost::json::object& description,
                                       LayoutElementTable& table) const {
  std::vector<LayoutValue> arguments;
  if (const boost::json::array* entries = arrayMember(description, "constructorParams")) {
    for (const boost::json::value& entry : *entries) arguments.push_back(argumentOf(entry, table));
  }
  if (arguments.empty()) return kind.make({});
  // Only a failure of the kind's own maker falls back to no arguments; an error while making a
  // nested argument element is raised above and ends the build.
  try {
    return kind.make(arguments);
  } catch (const std::exception&) {
    return kind.make({});
  }
}

LayoutValue LayoutBuilder::argumentOf(const boost::json::value& entry, LayoutElementTable& table) const {
  if (describesElement(entry)) return LayoutValue(createElement(entry.as_object(), table));
  // An entry without "value" still takes its position, as null, so later arguments do not shift.
  const boost::json::value* value = json::member(entry, "value");
  return LayoutValue(value ? *value : boost::json::value());
}

void LayoutBuilder::applyParams(const LayoutKind& kind, const LayoutElement& element,
                                const boost::json::object& description, LayoutElementTable& table) const {
  const boost::json::object* params = objectMember(description, "params");
  if (!params) return;
  for (std::string_view key : parameterOrder(*params)) {
    const boost::json::value& raw = params->at(key);
    const LayoutKind::Setter* setter = kind.property(key);
    // A nested element is made even when the kind has no such property, so it still enters the
    // table and can be localised and bound; a plain value is dropped then.
    if (describesElement(raw)) {
      LayoutValue nested(createElement(raw.as_object(), table));
      if (setter) (*setter)(element, nested);
    } else if (setter) {
      (*setter)(element, LayoutValue(raw));
    }
  }
}

void LayoutBuilder::appendChildren(const LayoutKind& kind, const LayoutElement& element,
                                   const boost::json::object& description, LayoutElementTable& table) const {
  const boost::json::array* children = arrayMember(description, "children");
  if (!children) return;
  for (const boost::json::value& child : *children) {
    if (!child.is_object()) continue;
    LayoutElement made = createElement(child.as_object(), table);
    if (made.display) kind.append(element, made.display);
  }
}

void LayoutBuilder::appendSource(const LayoutKind& kind, const LayoutElement& element,
                                 const boost::json::object& description) const {
  const boost::json::object* custom = objectMember(description, "customParams");
  if (!custom) return;
  std::string source = textMember(*custom, "source");
  if (source.empty()) return;
  const boost::json::value* document = assets_ ? assets_->document(source) : nullptr;
  if (!document) throw LayoutError("Layout " + source + " not found");
  LayoutElementTable ownTable;
  // Trimmed whatever the outer call asked for, and placed after the element's own children.
  kind.append(element, build(*document, true, ownTable));
}

// Moves the direct children so that their leftmost and topmost bounds land at 0; the root itself
// stays. Lefts 30 and 50 with tops 20 and 10 shift by -30 and -10, giving lefts 0 and 20, tops 10
// and 0. The minima need all children measured before the first one moves.
void LayoutBuilder::trimLeadingSpace(DisplayObject& root) {
  auto* container = dynamic_cast<Sprite*>(&root);
  if (!container || container->numChildren() == 0) return;
  double left = std::numeric_limits<std::int32_t>::max();
  double top = std::numeric_limits<std::int32_t>::max();
  for (const auto& child : container->children()) {
    Rectangle bounds = child->getBounds(container);
    left = std::min(left, bounds.left());
    top = std::min(top, bounds.top());
  }
  for (const auto& child : container->children()) {
    child->setPosition(child->x() - left, child->y() - top);
  }
}

void LayoutBuilder::localise(const LayoutElementTable& table) const {
  for (const LayoutElementTable::Entry& entry : table.entries()) {
    const boost::json::object* custom = objectMember(*entry.description, "customParams");
    if (!custom || !custom->contains("localizeKey")) continue;
    // The key need not be a text: the number 12 is looked up as "12".
    std::string text = strings_.text(json::toText(custom->at("localizeKey")));
    LayoutElement target;
    target.display = entry.element;
    // Both properties are set if the kind has both; the hook below runs even when it has neither.
    for (const char* property : {"text", "label"}) {
      if (const LayoutKind::Setter* setter = entry.kind->property(property)) {
        (*setter)(target, LayoutValue(boost::json::value(text)));
      }
    }
    if (localeHook_) localeHook_(*entry.element, text, table, strings_.locale());
  }
}

// Names without a leading underscore are skipped, and when two elements share a name the later
// table entry overwrites the field. A name the owner did not declare throws, with the fields
// before it already set.
void LayoutBuilder::bind(const LayoutElementTable& table, LayoutOwner& owner) {
  LayoutFields fields;
  owner.declareLayoutFields(fields);
  for (const LayoutElementTable::Entry& entry : table.entries()) {
    const std::string& name = entry.element->name();
    if (!name.empty() && name.front() == '_') fields.bind(name, entry.element);
  }
}

}  // namespace lumo
