#pragma once
// The whole headless app with the start's requests answered, for the account,
// registration and address pages: the page in the overlay, taps on named elements,
// the requests the pages send and the message shown.
#include "platform/controls/Label.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/json/Json.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

class AccountsFixture : public ShellFixture {
 protected:
  static constexpr const char* kCustomer =
      R"({"id_customer":"5","secure_key":"k5","firstname":"Anna","lastname":"Kovács",)"
      R"("email":"anna@example.hu","birthday":"1970-01-01"})";

  void SetUp() override {
    start({{"categories", boost::json::array{nullptr, category("2", "1", "1", "Women")}}});
    answerEverything();
    postsBefore_ = posts().size();
  }

  void signIn() { Game::settings.as_object()["customer"] = boost::json::parse(kCustomer); }

  // Answers every request the app has sent or queued with an empty record.
  void answerEverything() {
    for (int turn = 0; turn < 20 && !(http_.pending().empty() && Game::readfromnet.empty()); ++turn) {
      for (const auto& request : http_.pending()) http_.answer(request.id, "{}");
      play(1000);
    }
  }

  // The page in the overlay, as its own class (nullptr when it is another or none).
  template <typename Page>
  std::shared_ptr<Page> page() const {
    if (Game::overlay->numChildren() == 0) return nullptr;
    return std::dynamic_pointer_cast<Page>(Game::overlayContent);
  }

  void tapOn(const lumo::DisplayObject& object) {
    const lumo::Rectangle bounds = object.getBounds(nullptr);
    tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
  }
  // Every element of that name in root's tree, in drawing order.
  static std::vector<lumo::DisplayObject*> named(const lumo::DisplayObject& root, const std::string& name) {
    std::vector<lumo::DisplayObject*> found;
    if (root.name() == name) found.push_back(const_cast<lumo::DisplayObject*>(&root));
    if (const auto* container = dynamic_cast<const lumo::Sprite*>(&root))
      for (const auto& child : container->children())
        for (lumo::DisplayObject* inner : named(*child, name)) found.push_back(inner);
    return found;
  }
  static lumo::DisplayObject* find(const lumo::DisplayObject& root, const std::string& name) {
    const auto found = named(root, name);
    return found.empty() ? nullptr : found.front();
  }
  void tapNamed(const lumo::DisplayObject& root, const std::string& name) {
    lumo::DisplayObject* button = find(root, name);
    ASSERT_NE(button, nullptr) << name;
    tapOn(*button);
  }
  // Taps the input and types the text into it.
  void typeInto(lumo::TextInput& input, const std::string& text) {
    tapOn(input);
    runtime_->textInput.emit(text);
  }

  // The requests posted since the start's were answered, parsed.
  std::vector<boost::json::value> sent() const {
    std::vector<boost::json::value> all = posts();
    return {all.begin() + static_cast<std::ptrdiff_t>(postsBefore_), all.end()};
  }
  std::vector<boost::json::value> posts() const {
    std::vector<boost::json::value> out;
    for (const auto& request : http_.requests())
      if (request.isPost) out.push_back(lumo::json::parseOr(request.data, nullptr));
    return out;
  }
  // Sends what is queued (the transport sends one request a turn check).
  void sendQueued() { play(1000); }

  std::string messageText() const {
    for (const auto& child : Game::messageLayer->children())
      if (auto label = std::dynamic_pointer_cast<lumo::Label>(child)) return label->text();
    return "";
  }

  std::size_t postsBefore_ = 0;
};
