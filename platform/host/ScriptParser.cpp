/*
 * Turns script text into a list of ScriptStep values. parse counts and trims the lines, and
 * parseLine looks up a line's first word in the grammar table, whose argument kind decides how the
 * rest is read. Number counts, ranges and key names are checked here, so a script with such a
 * mistake fails before its first step runs, and the runner can index a step's numbers without
 * testing them again. The first bad line throws, and no steps are returned.
 */
#include "platform/host/ScriptParser.hpp"

#include "platform/host/KeyCodes.hpp"
#include "platform/host/ScriptError.hpp"
#include "platform/runtime/FileIO.hpp"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace lumo::host {

namespace {

// How a step's arguments are written: a list of numbers, the rest of the line as
// text, that text with an optional time as its last word, or nothing.
enum class Arguments { Numbers, Text, TextThenTime, None };

// One row of the grammar. numberCount matters only for Arguments::Numbers, and usage is the form
// that error messages show as expected.
struct StepGrammar {
  StepKind kind;
  Arguments arguments;
  std::size_t numberCount;
  const char* usage;
  // A longer list that the step also takes (0: none).
  std::size_t longerNumberCount = 0;
};

// A new step needs a row here, a range check in rangeFault if its numbers have limits, and a case
// in ScriptRunner::advanceStep.
const std::map<std::string, StepGrammar, std::less<>>& grammar() {
  static const std::map<std::string, StepGrammar, std::less<>> steps{
      {"tap", {StepKind::Tap, Arguments::Numbers, 2, "tap X Y"}},
      {"drag", {StepKind::Drag, Arguments::Numbers, 5, "drag X1 Y1 X2 Y2 MS"}},
      {"pinch", {StepKind::Pinch, Arguments::Numbers, 5, "pinch CX CY FROM TO MS [CX2 CY2]", 7}},
      {"type", {StepKind::Type, Arguments::Text, 0, "type TEXT"}},
      {"key", {StepKind::Key, Arguments::Text, 0, "key NAME"}},
      {"clear", {StepKind::Clear, Arguments::None, 0, "clear"}},
      {"wait", {StepKind::Wait, Arguments::Numbers, 1, "wait MS"}},
      {"wait-until-idle", {StepKind::WaitUntilIdle, Arguments::None, 0, "wait-until-idle"}},
      {"screenshot", {StepKind::Screenshot, Arguments::Text, 0, "screenshot NAME.png"}},
      {"background", {StepKind::Background, Arguments::None, 0, "background"}},
      {"foreground", {StepKind::Foreground, Arguments::None, 0, "foreground"}},
      {"expect-text", {StepKind::ExpectText, Arguments::Text, 0, "expect-text TEXT"}},
      {"expect-no-text", {StepKind::ExpectNoText, Arguments::Text, 0, "expect-no-text TEXT"}},
      {"tap-text", {StepKind::TapText, Arguments::Text, 0, "tap-text TEXT"}},
      {"wait-for-text", {StepKind::WaitForText, Arguments::TextThenTime, 0, "wait-for-text TEXT [MS]"}},
  };
  return steps;
}

std::string trimmed(std::string_view text) {
  // The carriage return is trimmed too, so files with Windows line ends read the same. Blanks
  // inside the text stay as they are.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The whole word must be a finite number: "12ms", "inf" and "nan" are refused. value may have
// changed even when this gives false, as "12ms" leaves 12 in it, so callers use it only on true.
bool readNumber(const std::string& word, double& value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  // Reading with >> skips any run of blanks, so numbers may be lined up with extra spaces or tabs.
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Checks the ranges that the numbers of a step must keep; gives the fault or "".
std::string rangeFault(StepKind kind, const std::vector<double>& n) {
  // The fixed indices rely on parseLine having checked the number count first.
  switch (kind) {
    case StepKind::Drag:
      return n[4] < 0 ? "MS must not be negative" : "";
    case StepKind::Pinch:
      if (n[2] <= 0 || n[3] <= 0) return "FROM and TO must be above 0";
      return n[4] < 0 ? "MS must not be negative" : "";
    case StepKind::Wait:
    case StepKind::WaitForText:
      // wait-for-text may come without a time, so its list can be empty here.
      return !n.empty() && n[0] < 0 ? "MS must not be negative" : "";
    default:
      return "";
  }
}

}  // namespace

std::vector<ScriptStep> ScriptParser::parse(std::string_view script, const std::string& fileName) {
  std::vector<ScriptStep> steps;
  std::istringstream lines{std::string(script)};
  int line = 0;
  for (std::string raw; std::getline(lines, raw);) {
    // Skipped lines are counted as well, so the number in an error matches the line in the file.
    ++line;
    const std::string source = trimmed(raw);
    if (source.empty() || source.front() == '#') continue;
    steps.push_back(parseLine(source, line, fileName));
  }
  return steps;
}

std::vector<ScriptStep> ScriptParser::parseFile(const std::filesystem::path& file) {
  const auto content = fileio::readFile(file);
  if (!content) throw ScriptError(file.string(), 0, "(script)", "cannot read the file");
  return parse(*content, file.string());
}

ScriptStep ScriptParser::parseLine(const std::string& source, int line, const std::string& fileName) {
  // A step without arguments has no blank, so nameEnd is npos: the name is then the whole line and
  // the rest is empty.
  const auto nameEnd = source.find_first_of(" \t");
  const std::string name = source.substr(0, nameEnd);
  const std::string rest = nameEnd == std::string::npos ? "" : trimmed(std::string_view(source).substr(nameEnd));
  const auto entry = grammar().find(name);
  if (entry == grammar().end()) throw ScriptError(fileName, line, source, "unknown step \"" + name + "\"");
  const StepGrammar& step = entry->second;
  // Always throws, which is why the code after a call to it needs no return.
  const auto fail = [&](const std::string& reason) {
    throw ScriptError(fileName, line, source, reason + " (expected: " + step.usage + ")");
  };

  ScriptStep parsed{step.kind, line, source, {}, {}};
  switch (step.arguments) {
    case Arguments::None:
      if (!rest.empty()) fail("takes no arguments");
      break;
    case Arguments::Text:
      if (rest.empty()) fail("missing text");
      parsed.text = rest;
      break;
    case Arguments::TextThenTime: {
      // A last word that is a number is the time, when a text comes before it.
      if (rest.empty()) fail("missing text");
      parsed.text = rest;
      // "wait-for-text Level 3 500" waits 500 ms for "Level 3". "wait-for-text 500" has no earlier
      // word, so 500 is the text. A text of several words that ends in a number loses that number
      // to the time: "wait-for-text Level 3" looks for "Level" for 3 ms.
      const auto lastWord = rest.find_last_of(" \t");
      double time = 0;
      if (lastWord != std::string::npos && readNumber(rest.substr(lastWord + 1), time)) {
        parsed.text = trimmed(std::string_view(rest).substr(0, lastWord));
        parsed.numbers.push_back(time);
      }
      if (const std::string fault = rangeFault(step.kind, parsed.numbers); !fault.empty()) fail(fault);
      break;
    }
    case Arguments::Numbers: {
      const auto words = wordsOf(rest);
      // For pinch this accepts 5 or 7 numbers but not 6, as CX2 and CY2 only make sense together.
      if (words.size() != step.numberCount && (step.longerNumberCount == 0 || words.size() != step.longerNumberCount))
        fail("expected " + std::to_string(step.numberCount) +
             (step.longerNumberCount == 0 ? "" : " or " + std::to_string(step.longerNumberCount)) + " numbers");
      for (const std::string& word : words) {
        double value = 0;
        if (!readNumber(word, value)) fail("\"" + word + "\" is not a number");
        parsed.numbers.push_back(value);
      }
      if (const std::string fault = rangeFault(step.kind, parsed.numbers); !fault.empty()) fail(fault);
      break;
    }
  }
  // The comparison is case-sensitive, so "a.PNG" is refused.
  if (step.kind == StepKind::Screenshot && std::filesystem::path(parsed.text).extension() != ".png")
    fail("the file name must end in .png");
  if (step.kind == StepKind::Key) {
    const int code = keyCodeNamed(parsed.text);
    if (code < 0) fail("no key named \"" + parsed.text + "\"; known: " + keyNames());
    // The code goes in as the first number, where the runner reads it; "key enter" carries 13.
    parsed.numbers.push_back(code);
  }
  return parsed;
}

}  // namespace lumo::host
