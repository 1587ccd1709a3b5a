// A parsed script line and the line parser. Every label, command and text
// line is parsed once when its file loads; a command's arguments are kept
// as postfix token lists, folded to one token when they hold no variable.
#pragma once

#include <vector>
#include <string>
#include <vector>

#include "script/value.h"

class ZVariableManager;

// Line codes besides the command codes 0 to 17,575 (0 is also a text line).
inline constexpr int kLineCodeText = 0;
inline constexpr int kLineCodeLabel = -1;
// A command line that failed: no three capitals after the at sign, no
// blank after them, or a command the table does not have. It is stored so
// that line numbers and labels stay right, and running it does nothing:
// it neither shows text nor calls a handler.
inline constexpr int kLineCodeInvalid = -3;

struct ZScriptArgument {
  // The signature letter ('N', 'S', 'A', 'n', 's', 'a'), 0 beyond the signature.
  char m_Kind = 0;
  // Postfix order; a single token once folded.
  std::vector<ZValue> m_Tokens;
  // The output variable's name for the letters 'n', 's', 'a'.
  std::string m_OutputName;
};

struct ZScriptLine {
  int m_Code = 0;
  std::vector<ZScriptArgument> m_Arguments;
  // The whole line (for text lines the joined block).
  std::string m_Text;
  // 1-based source line number (of a text block: its last line).
  int m_LineNumber = 0;
};

// Parses one line; errors are reported and the record is filled all the same.
void ParseScriptLine(const std::string& text, int lineNumber, ZScriptLine& line);

// The run-time values of a command line's arguments: single tokens as they
// are (references stay unresolved), longer lists evaluated with vars.
void EvaluateLineArguments(const ZScriptLine& line, ZVariableManager& vars, std::vector<ZValue>& out);

// True when the value fits the signature letter (0 fits everything).
bool ValueFitsKind(const ZValue& value, char kind);
