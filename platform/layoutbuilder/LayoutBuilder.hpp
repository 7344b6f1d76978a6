#pragma once
// Builds element trees from layout documents. A document is {"version", "layout",
// "setting"}; "layout" is the root element: {"cls", "params", "constructorParams",
// "customParams", "children"}. Building makes every element through the kind registry
// (constructor arguments first; when they do not fit, without arguments), applies its
// params by rank ("x"/"y", then "width"/"height", then "scaleX"/"scaleY", then
// "rotation", every other key before them; keys of one rank in code-unit order),
// appends its children and any "source" document, optionally trims the leading space,
// localises texts through the strings table and hands every element named "_..." to
// the owner's field of that name.
#include "platform/display/DisplayObject.hpp"
#include "platform/layoutbuilder/LayoutAssets.hpp"
#include "platform/layoutbuilder/LayoutElementTable.hpp"
#include "platform/layoutbuilder/LayoutKinds.hpp"
#include "platform/layoutbuilder/LayoutOwner.hpp"
#include "platform/layoutbuilder/LayoutStrings.hpp"

#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class LayoutBuilder {
 public:
  // Adjusts an element after it received a localised text.
  using LocaleHook = std::function<void(DisplayObject& element, const std::string& text,
                                        const LayoutElementTable& table, const std::string& locale)>;

  LayoutBuilder(std::shared_ptr<LayoutAssets> assets, LayoutStrings strings,
                const LayoutKinds& kinds = LayoutKinds::standard());

  void setLocaleHook(LocaleHook hook) { localeHook_ = std::move(hook); }

  // A freshly built tree. Without an owner nothing is bound. Fails with LayoutError.
  std::shared_ptr<DisplayObject> create(const boost::json::value& document, bool trim,
                                        LayoutOwner* owner = nullptr) const;
  // The same for a document given as JSON text.
  std::shared_ptr<DisplayObject> create(std::string_view documentText, bool trim,
                                        LayoutOwner* owner = nullptr) const;

  // The order in which the keys of "params" are applied.
  static std::vector<std::string_view> parameterOrder(const boost::json::object& params);

 private:
  std::shared_ptr<DisplayObject> build(const boost::json::value& document, bool trim,
                                       LayoutElementTable& table) const;
  LayoutElement createElement(const boost::json::object& description, LayoutElementTable& table) const;
  LayoutElement createTexture(const boost::json::object& description) const;
  LayoutElement construct(const LayoutKind& kind, const boost::json::object& description,
                          LayoutElementTable& table) const;
  LayoutValue argumentOf(const boost::json::value& entry, LayoutElementTable& table) const;
  void applyParams(const LayoutKind& kind, const LayoutElement& element,
                   const boost::json::object& description, LayoutElementTable& table) const;
  void appendChildren(const LayoutKind& kind, const LayoutElement& element,
                      const boost::json::object& description, LayoutElementTable& table) const;
  void appendSource(const LayoutKind& kind, const LayoutElement& element,
                    const boost::json::object& description) const;
  const LayoutKind& kindOf(const boost::json::object& description) const;
  static void trimLeadingSpace(DisplayObject& root);
  void localise(const LayoutElementTable& table) const;
  static void bind(const LayoutElementTable& table, LayoutOwner& owner);

  std::shared_ptr<LayoutAssets> assets_;
  LayoutStrings strings_;
  const LayoutKinds& kinds_;
  LocaleHook localeHook_;
};

}  // namespace lumo
