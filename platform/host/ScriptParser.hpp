#pragma once
// Reads an emulator script: one step a line; blank lines and lines starting with '#'
// are skipped. Steps (coordinates in logical stage units, times in milliseconds):
//   tap X Y | drag X1 Y1 X2 Y2 MS | pinch CX CY FROM TO MS | type TEXT | wait MS
//   wait-until-idle | screenshot NAME.png | background | foreground | expect-text TEXT
//   expect-no-text TEXT | tap-text TEXT | wait-for-text TEXT [MS] | key NAME | clear
#include "platform/host/ScriptStep.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::host {

class ScriptParser {
 public:
  // fileName only labels error messages. Throws ScriptError for the first bad line.
  static std::vector<ScriptStep> parse(std::string_view script, const std::string& fileName);
  // Reads and parses a file; throws ScriptError (line 0) when it cannot be read.
  static std::vector<ScriptStep> parseFile(const std::filesystem::path& file);

 private:
  static ScriptStep parseLine(const std::string& source, int line, const std::string& fileName);
};

}  // namespace lumo::host
