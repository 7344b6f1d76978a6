#pragma once
// A one-line text entry. A tap focuses it (when editable): a caret blinks after the
// text, the phone's on-screen keyboard is asked for, and text typed on the runtime's
// text and key events is appended (backspace 8 deletes the last character, enter 13
// sends "enter", tab 9 moves the focus on to the next text input of the stage, as a
// phone keyboard's "next" key does). A touch that begins anywhere else on the stage takes the focus away.
// While the text is empty the prompt shows in its own, lighter style. Masked entry
// shows one bullet per character. Every change of the text sends "change".
#include "platform/controls/Control.hpp"
#include "platform/controls/FontStyle.hpp"
#include "platform/controls/LayoutAlign.hpp"
#include "platform/controls/Padding.hpp"
#include "platform/display/EventDispatcher.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TextField.hpp"
#include "platform/runtime/Signal.hpp"
#include "platform/runtime/Timer.hpp"

#include <cstddef>
#include <memory>
#include <string>

namespace lumo {

class Runtime;
class TouchEvent;

class TextInput : public Control {
 public:
  inline static const std::string ENTER = "enter";
  inline static const std::string FOCUS_IN = "focusIn";
  inline static const std::string FOCUS_OUT = "focusOut";
  static constexpr int KEY_BACKSPACE = 8;
  static constexpr int KEY_ENTER = 13;
  static constexpr int KEY_TAB = 9;
  static constexpr double CARET_BLINK_MS = 500;
  inline static const std::string PASSWORD_BULLET = "\u2022";

  TextInput();
  ~TextInput() override;

  const std::string& text() const { return text_; }
  // Sends "change" when the text differs.
  void setText(std::string value);
  const std::string& prompt() const { return prompt_; }
  void setPrompt(std::string value);
  bool displayAsPassword() const { return displayAsPassword_; }
  void setDisplayAsPassword(bool value);
  // The most characters the text may hold; 0 for no limit.
  std::size_t maxChars() const { return maxChars_; }
  void setMaxChars(std::size_t value);
  // A text input that is not editable never takes the focus.
  bool isEditable() const { return editable_; }
  void setIsEditable(bool value);

  const FontStyle& fontStyle() const { return fontStyle_; }
  void setFontStyle(FontStyle style);
  const FontStyle& promptFontStyle() const { return promptFontStyle_; }
  void setPromptFontStyle(FontStyle style);
  HorizontalAlign textAlign() const { return textAlign_; }
  void setTextAlign(HorizontalAlign value);
  const Padding& padding() const { return padding_; }
  void setPadding(Padding value);
  void setPadding(double all) { setPadding(Padding::all(all)); }
  const std::shared_ptr<DisplayObject>& backgroundSkin() const { return backgroundSkin_; }
  void setBackgroundSkin(std::shared_ptr<DisplayObject> skin);

  void setFocus();
  void clearFocus();
  bool hasFocus() const { return focused_ == this; }
  // The text input that has the focus, or nullptr.
  static TextInput* focusedInput() { return focused_; }
  static bool hasFocusedInput() { return focused_ != nullptr; }

  // What is drawn: the text (masked when asked) and the prompt.
  const TextField& textRenderer();
  const TextField& promptRenderer();
  bool caretVisible() const;

  // The whole field takes touches, skinned or not.
  DisplayObject* hitTest(Point local) override;
  void dispose() override;

 protected:
  void initialize() override;
  void draw() override;

 private:
  std::string shownText() const;
  void layoutParts(double width, double height, double line);
  double lineHeight();
  void onTouch(TouchEvent& event);
  void onStageTouch(TouchEvent& event);
  void onTextTyped(const std::string& typed);
  void onKeyDown(int key);
  void focusNextInput();
  void editText(const std::string& value);
  void startListeningForInput();
  void stopListeningForInput();
  void blinkCaret();
  void showCaret(bool shown);

  static TextInput* focused_;

  std::string text_;
  std::string prompt_;
  bool displayAsPassword_ = false;
  std::size_t maxChars_ = 0;
  bool editable_ = true;
  FontStyle fontStyle_;
  FontStyle promptFontStyle_{"", 12, 0xAAAAAA, false};
  HorizontalAlign textAlign_ = HorizontalAlign::Left;
  Padding padding_;
  std::shared_ptr<DisplayObject> backgroundSkin_;
  std::shared_ptr<TextField> textField_;
  std::shared_ptr<TextField> promptField_;
  std::shared_ptr<Quad> caret_;
  std::unique_ptr<Timer> caretTimer_;
  bool caretShown_ = false;
  Runtime* inputRuntime_ = nullptr;
  Signal<const std::string&>::Token textToken_ = 0;
  Signal<int>::Token keyToken_ = 0;
  DisplayObject* focusStage_ = nullptr;
  EventDispatcher::Token stageTouchToken_ = 0;
};

}  // namespace lumo
