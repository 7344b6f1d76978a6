/*
 * Loads one input as the app's settings file, has the app change a member and save, then loads the
 * result. Expected values come from an independent parse of the input, actual ones from Game's
 * static state, so startFrom or restart must have run before the members are compared. The one
 * expected record serves both comparisons, and a mismatch ends the run with an exception.
 */
#include "tests/fuzz/SettingsHarness.hpp"

#include "platform/json/Json.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"
#include "tests/support/StoredForm.hpp"
#include "tests/support/TestStorage.hpp"

#include <boost/json.hpp>

#include <stdexcept>
#include <string>
#include <system_error>

namespace {

namespace json = boost::json;

constexpr const char* kShop = "http://shop.test:8080";
constexpr const char* kCompactMembers[] = {"pai", "pac", "images"};

// Numbers out of a double's range are written as the store writes them, not as they
// came; a member holding a floating number is left out of the byte-for-byte check.
bool holdsFloatingNumber(const json::value& value) {
  // One double at any depth excludes the whole member: for {"7":[1,2.5]} the walk goes through the
  // object into the array, passes 1 and stops with true at 2.5.
  if (value.is_double()) return true;
  if (const json::object* members = value.if_object()) {
    for (const auto& member : *members)
      if (holdsFloatingNumber(member.value())) return true;
  } else if (const json::array* items = value.if_array()) {
    for (const json::value& item : *items)
      if (holdsFloatingNumber(item)) return true;
  }
  return false;
}

// Every id list of a combination map answers through the catalogue as the map holds it.
void checkCombinationAnswers(const char* name, const json::value& fileMap, const char* when) {
  const json::object* map = fileMap.if_object();
  if (map == nullptr) return;
  for (const auto& entry : *map) {
    std::optional<json::value> ids = Catalogue::combinationIds(name, entry.key());
    // An id the catalogue has no answer for fails just like a different list.
    if (!ids || *ids != entry.value())
      throw std::runtime_error(std::string(when) + ": \"" + name + "\" answers otherwise for " +
                               std::string(entry.key()));
  }
}

}  // namespace

SettingsHarness::SettingsHarness()
    : storage_(lumo::testsupport::makeTempFolder("lumo-fuzz-settings")),
      loop_(clock_),
      runtime_(std::make_unique<lumo::Runtime>(loop_, lumo::DeviceFacts{}, storage_, storage_)) {}

SettingsHarness::~SettingsHarness() {
  // The runtime was given this folder as its storage, so it goes before the folder does.
  runtime_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(storage_, ignored);
}

void SettingsHarness::run(std::string_view file) {
  startFrom(file);
  const json::value record = keptRecord(file);
  checkCompactMembers(record, "as read");
  // Unreadable input already leaves ".broken-1" here, so a failure to read the rewritten file
  // would then show as ".broken-2"; otherwise it would show as ".broken-1".
  const bool readAside = movedAside(1);
  // "lang" is not a compact member, so the record taken from the input remains the right
  // expectation after this write.
  Game::aa_readwriteSOL(json::object{{"lang", "en"}});
  restart();
  if (movedAside(readAside ? 2 : 1)) throw std::runtime_error("the file written does not read back");
  checkCompactMembers(record, "written and read again");
}

void SettingsHarness::startFrom(std::string_view file) {
  std::error_code ignored;
  // Emptying the folder removes the ".broken-" files of the previous input, which movedAside would
  // otherwise count against this one.
  std::filesystem::remove_all(storage_, ignored);
  std::filesystem::create_directories(storage_);
  lumo::testsupport::resetController(storage_, kShop);
  lumo::fileio::writeFileAtomic(Game::settingsFile(), std::string(file));
  Game::aa_readwriteSOL();
}

void SettingsHarness::restart() const {
  // Writes are queued on a worker, so they must land before the store is read again.
  Game::flushSettings();
  Game::settings = json::object{};
  Game::firstLoaded = false;
  Game::aa_readwriteSOL();
}

json::value SettingsHarness::keptRecord(std::string_view file) const {
  json::value root = lumo::json::parseOr(file, nullptr);
  const json::value* data = lumo::json::member(root, "data");
  const json::value* vers = lumo::json::member(data != nullptr ? *data : root, "vers");
  // The test of data comes first, so a "vers" looked up in the root for want of "data" never
  // counts. The null returned makes checkCompactMembers skip its comparisons.
  if (data == nullptr || !data->is_object() || vers == nullptr || !vers->is_string() ||
      vers->get_string() != Game::version)
    return nullptr;
  return *data;
}

// The compact members of the record in memory stand for the file's: they answer alike
// and write the same map.
void SettingsHarness::checkCompactMembers(const json::value& record, const char* when) {
  if (!record.is_object()) return;
  for (const char* name : kCompactMembers) {
    const json::value* fileMember = record.get_object().if_contains(name);
    const json::value* held = lumo::json::member(Game::settings, name);
    if (fileMember == nullptr || held == nullptr || holdsFloatingNumber(*fileMember)) continue;
    if (lumo::testsupport::storedForm(*held) != *fileMember)
      throw std::runtime_error(std::string(when) + ": \"" + name + "\" writes another map than the file held");
    // The picture records hold no id lists, so only their written form is compared.
    if (std::string_view(name) != "images") checkCombinationAnswers(name, *fileMember, when);
  }
}

bool SettingsHarness::movedAside(int number) const {
  std::error_code ignored;
  return std::filesystem::exists(Game::settingsFile().string() + ".broken-" + std::to_string(number), ignored);
}
