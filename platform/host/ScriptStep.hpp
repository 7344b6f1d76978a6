#pragma once
// One line of an emulator script, parsed.
#include <string>
#include <vector>

namespace lumo::host {

enum class StepKind {
  Tap, Drag, Pinch, Type, Key, Clear, Wait, WaitUntilIdle, Screenshot, Background, Foreground, ExpectText, ExpectNoText,
  TapText, WaitForText
};

struct ScriptStep {
  StepKind kind = StepKind::Wait;
  int line = 0;                 // 1-based line number in the script
  std::string source;           // the line as written, without surrounding blanks
  std::vector<double> numbers;  // tap: X Y; drag: X1 Y1 X2 Y2 MS; pinch: CX CY FROM TO MS [CX2 CY2];
                                // wait: MS; key: the app's key code; wait-for-text: [MS]
  std::string text;             // type, expect-text, expect-no-text, tap-text, wait-for-text: the
                                // text; screenshot: the file name; key: the key's name
};

}  // namespace lumo::host
