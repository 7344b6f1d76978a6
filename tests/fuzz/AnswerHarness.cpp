#include "tests/fuzz/AnswerHarness.hpp"

#include "platform/json/Json.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/Game.hpp"
#include "src/utils/ReadData.hpp"
#include "tests/support/TestStorage.hpp"

#include <stdexcept>
#include <string>
#include <system_error>

namespace {

constexpr const char* kShop = "http://shop.test:8080";

// A store as an earlier run leaves it, so that answers merge into stored maps.
constexpr const char* kStoredRecord = R"({"valid":true,"data":{"vers":"a1.0","lang":"hu",
  "selDelivAddr":"","selInvAddr":"","selPayment":"","selDeliv":"","lastCatMod":"5",
  "images":{"1":{"id":"1"}},"po":{"2":{"id":"2"}},"pov":{"3":{"id":"3"}},
  "address":[{"id":"7"}],"customer":{"id_customer":"4","firstname":"A"},"currCartId":"9"}})";

}  // namespace

AnswerHarness::AnswerHarness()
    : storage_(lumo::testsupport::makeTempFolder("lumo-fuzz-answer")),
      loop_(clock_),
      transport_(loop_),
      runtime_(std::make_unique<lumo::Runtime>(loop_, lumo::DeviceFacts{}, storage_, storage_)) {
  runtime_->setHttp(&transport_);
}

AnswerHarness::~AnswerHarness() {
  Game::readfromnet.clear();
  runtime_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(storage_, ignored);
}

void AnswerHarness::startFresh() {
  std::error_code ignored;
  std::filesystem::remove_all(storage_, ignored);
  std::filesystem::create_directories(storage_);
  lumo::testsupport::resetController(storage_, kShop);
  lumo::fileio::writeFileAtomic(Game::settingsFile(), kStoredRecord);
  Game::aa_readwriteSOL();
}

void AnswerHarness::run(std::string_view answer) {
  startFresh();
  auto request = ReadData::create(Game::requestLink());
  request->completed.connect([](const boost::json::value& parsed, PreparedAnswer& prepared) {
    Game::aa_loaded(parsed, std::move(prepared));
  });
  request->read(lumo::json::stringify(boost::json::object{{"action", "reqFirstLoad"}}));
  transport_.respondOldest({lumo::net::Outcome::Answer, std::string(answer), 200, {}});
  loop_.advance(0);
  checkStoreReadsBack();
  Game::readfromnet.clear();
}

// A restart reads the file as the store does (rewritten first, so that it is parsed
// rather than taken from what the store wrote last); a file it cannot read is moved
// aside, which is the damage looked for.
void AnswerHarness::checkStoreReadsBack() const {
  const std::filesystem::path file = Game::settingsFile();
  std::optional<std::string> bytes = lumo::fileio::readFile(file);
  if (!bytes) throw std::runtime_error("the settings file is gone");
  lumo::fileio::writeFileAtomic(file, *bytes);
  Game::settings = boost::json::object{};
  Game::firstLoaded = false;
  Game::aa_readwriteSOL();
  std::error_code ignored;
  if (std::filesystem::exists(file.string() + ".broken-1", ignored))
    throw std::runtime_error("the settings file no longer parses");
  const boost::json::value* vers = lumo::json::member(Game::settings, "vers");
  if (vers == nullptr || !vers->is_string() || vers->get_string() != Game::version)
    throw std::runtime_error("the settings record lost its version");
}
