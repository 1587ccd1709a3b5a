/*
 * Builds a text listing of a loaded script file by walking its lines, definitions and labels
 * through the public accessors and appending the given report lines. TokenText and CodeText turn
 * stored tokens and line codes into readable words. Nothing in the script file is changed.
 */
#include "script/script_dump.h"

#include "script/expression.h"
#include "script/variables.h"

namespace {

std::string TokenText(const ZValue& t) {
  switch (t.Kind()) {
    case 'n': return FixedToStr(t.number);
    // The first character of the stored text is left out and the rest is put in new quotes. The
    // text must not be empty, since append throws for a start beyond its end.
    case '"': return std::string("\"").append(t.text, 1).append("\"");
    case '#':
    // A non-zero number is shown as a subscript, as in "#A[3]"; zero leaves the bare name.
    case '$': return t.number == 0 ? t.text : t.text + "[" + FixedToStr(t.number) + "]";
    case kOpGreaterEqual: return ">=";
    case kOpLessEqual: return "<=";
    case kOpEqual: return "==";
    case kOpNotEqual: return "!=";
    case kOpIndex: return "[]";
    case kOpNegate: return "neg";
    default: return t.text;
  }
}

std::string CodeText(const ZScriptLine& line) {
  if (line.m_Code == kLineCodeLabel) return "label";
  if (line.m_Code == kLineCodeInvalid) return "invalid";
  // Lines that start with '@' can carry this code too, so the first character decides between
  // plain text and a command.
  if (line.m_Code == kLineCodeText && (line.m_Text.empty() || line.m_Text[0] != '@')) return "text";
  int c = line.m_Code;
  // The code is read as three base-26 digits: 28 is 0, 1, 2 and prints as "ABC 28".
  std::string name = {static_cast<char>('A' + c / 676), static_cast<char>('A' + c / 26 % 26),
                      static_cast<char>('A' + c % 26)};
  return name + " " + std::to_string(c);
}

}  // namespace

std::string DumpScriptFile(const ZScriptFile& file, const std::vector<std::string>& reportLines) {
  std::string out = "file " + file.GetFileName() + " (" + std::to_string(file.GetLineCount()) + " lines)\n";
  out += "lines:\n";
  for (int i = 0; i < file.GetLineCount(); ++i) {
    const ZScriptLine& line = *file.GetLine(i);
    out += "  [" + std::to_string(i) + "] line " + std::to_string(line.m_LineNumber) + " " + CodeText(line) + ": ";
    out += line.m_Text;
    out += "\n";
    int n = 0;
    for (const ZScriptArgument& arg : line.m_Arguments) {
      out += "      arg " + std::to_string(n++) + " " + (arg.m_Kind ? std::string(1, arg.m_Kind) : "-") + ":";
      for (const ZValue& t : arg.m_Tokens) out.append(" ").append(TokenText(t));
      if (!arg.m_OutputName.empty()) out.append(" -> ").append(arg.m_OutputName);
      out += "\n";
    }
  }
  out += "definitions:\n";
  for (const auto& [key, entry] : file.Definitions()) {
    out += "  " + NameKeyToText(key) + ":";
    for (ZFixed v : entry.Numbers) out.append(" ").append(FixedToStr(v));
    for (const std::string& s : entry.Strings) out += " \"" + s + "\"";
    out += "\n";
  }
  out += "labels:\n";
  // The number is the label's index in the line list above, not its source line.
  for (const auto& [key, index] : file.Labels()) out += "  " + NameKeyToText(key) + " -> " + std::to_string(index) + "\n";
  out += "reports:\n";
  for (const std::string& line : reportLines) out += "  " + line + "\n";
  return out;
}
