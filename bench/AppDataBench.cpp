// Dispatching a first-load answer of 10 000 products (store call and its background
// write included) and one later store call with a small change, each against Boost.JSON
// parsing, serialising and writing the same answer text.
#include "platform/json/Json.hpp"
#include "platform/runtime/FileIO.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"

#include "bench/BenchReport.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace json = boost::json;

// Product ids run from 1 to this count, and main's ratios hold for this size only, since every
// figure is taken on the same answer.
constexpr int productCount = 10000;
constexpr int combinationsPerProduct = 6;

std::string description(int product, const char* language) {
  std::string text = "<p>" + std::string(language) + " description of product " + std::to_string(product) + ".</p>";
  for (int i = 0; i < 6; ++i) text += "<p>Soft fabric, regular fit, machine washable at 30 degrees; item " + std::to_string(i) + ".</p>";
  return text;
}

json::object product(int id) {
  json::array combinations, optionValues;
  // With fewer than ten combinations a product, id * 10 + c never clashes between products:
  // product 12 gets 120 to 125, product 13 starts at 130. firstLoadAnswer() builds its pai and pac
  // keys by the same formula, so a change here has to be made there too.
  for (int c = 0; c < combinationsPerProduct; ++c) combinations.push_back(json::object{{"id", std::to_string(id * 10 + c)}});
  for (int v = 1; v <= 5; ++v) optionValues.push_back(json::object{{"id", std::to_string(v)}});
  return json::object{
      {"id", std::to_string(id)},
      {"active", "1"},
      {"price", "12990.000000"},
      {"my_price", "9990.000000"},
      {"reference", "REF-" + std::to_string(id)},
      {"idi", std::to_string(id * 3)},
      {"name", json::object{{"language", json::array{"Dress " + std::to_string(id), "Ruha " + std::to_string(id)}}}},
      {"description", json::object{{"language", json::array{description(id, "English"), description(id, "Magyar")}}}},
      {"associations",
       json::object{{"images", json::object{{"image", json::array{json::object{{"id", std::to_string(id * 3)}},
                                                                  json::object{{"id", std::to_string(id * 3 + 1)}}}}}},
                    {"categories", json::object{{"category", json::object{{"id", std::to_string(2 + id % 40)}}}}},
                    {"product_option_values", json::object{{"product_option_value", optionValues}}},
                    {"combinations", json::object{{"combination", combinations}}}}},
  };
}

std::string firstLoadAnswer() {
  json::array products, categories;
  json::object pai, pac;
  for (int id = 1; id <= productCount; ++id) {
    products.push_back(product(id));
    for (int c = 0; c < combinationsPerProduct; ++c) {
      std::string combination = std::to_string(id * 10 + c);
      pai[combination] = json::array{std::to_string(id * 3)};
      // The six combinations get six different pairs: c = 0 gives 1 and 3, c = 1 gives 2 and 3, c
      // = 5 gives 2 and 5. All lie within the values 1 to 5 that product() lists; more
      // combinations would go beyond them.
      pac[combination] = json::array{std::to_string(1 + c % 2), std::to_string(3 + c / 2)};
    }
  }
  // These forty ids, 2 to 41, are just the ones product() hands out with 2 + id % 40: product 39
  // lies in 41, product 40 in 2. Every product thus has a category in the answer.
  for (int id = 2; id < 42; ++id)
    categories.push_back(json::object{{"id", std::to_string(id)}, {"id_parent", "1"}, {"active", "1"},
                                      {"position", std::to_string(id)},
                                      {"name", json::object{{"language", json::array{"Category", "Kategória"}}}}});
  json::object answer{
      {"now", "2026-12-23 12:00:00"},
      {"reqLastCatModification", "2026-12-01 08:00:00"},
      {"reqPAI", json::object{{"pai", pai}, {"pac", pac}}},
      {"reqLangs", json::object{{"language", json::array{json::object{{"id", "1"}}, json::object{{"id", "2"}}}}}},
      {"reqTranslation", json::object{{"search", json::object{{"en", "Search"}, {"hu", "Keresés"}}}}},
      {"reqCategoriesUpdate", categories},
      {"reqProductsUpdate", products},
  };
  return json::serialize(answer);
}

// A headless app with its own storage folder, the settings store already holding
// the catalogue as a later start finds it.
struct App {
  // Members are built in the order they are declared, not as listed here: the folder exists before
  // the runtime is given it, the clock before the loop, and the text before it is parsed.
  App()
      : storage(makeStorage()), loop(clock), runtime(loop, lumo::DeviceFacts{}, storage, storage), answerText(firstLoadAnswer()),
        answer(json::parse(answerText)) {
    Game::version = "a1.0";
    Game::devicelang = "en";
    Game::contentDir = storage / "content";
    // The settings file is in place before the first store call, and the catalogue is dispatched
    // once afterwards, so the timed runs work on a filled store. The answer is passed without a
    // move because firstLoadDispatch copies this member in every iteration.
    lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
    Game::aa_readwriteSOL();
    Game::aa_loaded(answer);
  }
  ~App() { std::filesystem::remove_all(storage); }

  static std::filesystem::path makeStorage() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer; the result
    // becomes a path before that buffer goes.
    std::string pattern = (std::filesystem::temp_directory_path() / "lumo-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
  }

  std::filesystem::path storage;
  lumo::ManualClock clock;
  lumo::EventLoop loop;
  lumo::Runtime runtime;
  // Kept as text as well as parsed: the baseline parses the text, the dispatch starts from the
  // parsed value.
  std::string answerText;
  json::value answer;
};

// Built at the first call and destroyed after main returns, which removes the folder. main calls
// it before any benchmark runs.
App& app() {
  static App instance;
  return instance;
}

void plainParseSerializeWrite(benchmark::State& state) {
  // The file lies in the app's storage folder, so it goes with it, and each iteration writes it
  // anew.
  const std::filesystem::path file = app().storage / "baseline.json";
  for (auto _ : state) {
    json::value parsed = json::parse(app().answerText);
    lumo::fileio::writeFile(file, json::serialize(parsed));
  }
  // Counts the input text once per iteration, though it is parsed, serialised and written.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * app().answerText.size()));
}

// The dispatcher takes its answer: each run gets a fresh copy, made outside the timing.
// The store's background write is waited for, so the whole work is measured.
void firstLoadDispatch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    json::value answer = app().answer;
    state.ResumeTiming();
    Game::aa_loaded(std::move(answer));
    Game::flushSettings();
  }
}

void storeCall(benchmark::State& state) {
  // Lives outside the loop so that the value goes 1, 2, 0, 1 and so on: each call stores something
  // other than the call before, never an unchanged value.
  int choice = 0;
  for (auto _ : state) {
    Game::aa_readwriteSOL(json::object{{"selDeliv", std::to_string(++choice % 3)}});
    Game::flushSettings();
  }
}

// The function names are the keys main looks up, so renaming one means changing the string there.
// All three share one unit, which lets the ratios cancel it.
BENCHMARK(plainParseSerializeWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(firstLoadDispatch)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(storeCall)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  app();
  auto realMs = lumo::bench::runBenchmarks();
  // Dividing by the baseline takes out much of the machine's speed: a dispatch of 300 ms against a
  // baseline of 200 ms prints 1.5.
  const double baseline = realMs["plainParseSerializeWrite"];
  std::cout << "firstload-dispatch-ratio: " << realMs["firstLoadDispatch"] / baseline << '\n'
            << "store-call-ratio: " << realMs["storeCall"] / baseline << '\n';
  benchmark::Shutdown();
}
