/*
 * Turns a line of script text into a stored record, and later turns the record's arguments into
 * run-time values. ParseScriptLine sorts the line by its first byte, checks a command against the
 * table and stores each argument as postfix tokens, folding those without references to a single
 * token. EvaluateLineArguments builds on that: a single token is copied out, a longer list is
 * evaluated. The record only views its storage, so clearing the storage invalidates the line.
 */
#include "script/script_line.h"

#include <cstring>

#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/variables.h"

namespace {

void Fail(const char* message, const ZScriptLine& line) {
  ReportError(message);
  ReportErrorLine(line.m_LineNumber, line.m_Text);
}

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsOutputKind(char k) { return k == 'n' || k == 's' || k == 'a'; }

bool HasReference(std::span<const ZValue> tokens) {
  for (const ZValue& t : tokens)
    if (t.IsReference()) return true;
  return false;
}

// Constant folding at load time evaluates with no variables at all.
ZVariableManager& FoldingVariables() {
  static ZVariableManager vars;
  return vars;
}

}  // namespace

// Lower-case letters fall to the default, so the evaluated value of an output argument must be a
// number even for 's'; the name's sigil is checked in ParseScriptLine.
bool ValueFitsKind(const ZValue& value, char kind) {
  switch (kind) {
    case 0: return true;
    case 'A': return value.IsNumberLiteral() || value.IsStringLiteral();
    case 'S': return value.IsStringLiteral();
    default: return value.IsNumberLiteral();
  }
}

void ParseScriptLine(std::string_view text, int lineNumber, ZScriptLine& line, ZScriptStorage& storage) {
  line.m_Arguments = {};
  line.m_Text = storage.Text(text);
  line.m_LineNumber = lineNumber;
  if (!text.empty() && text[0] == ':') {
    line.m_Code = kLineCodeLabel;
    return;
  }
  if (text.empty() || text[0] != '@') {
    line.m_Code = kLineCodeText;
    return;
  }
  // Set before the checks, so that each early return below leaves the line invalid. Once the real
  // code is stored, argument errors are reported but the command keeps its code.
  line.m_Code = kLineCodeInvalid;
  if (text.size() < 4 || !IsCapital(text[1]) || !IsCapital(text[2]) || !IsCapital(text[3])) {
    Fail("未知の命令が存在します."_sj, line);
    return;
  }
  if (text.size() > 4 && text[4] != ' ' && text[4] != '\t') {
    ReportError(std::string(text));
    ReportError("命令と引数の間に空白がありません."_sj);
    return;
  }
  int code = CommandCode(text[1], text[2], text[3]);
  const char* entry = CommandTable().Signature(code);
  if (entry[0] == '-') {
    Fail("未知の命令が存在します."_sj, line);
    return;
  }
  line.m_Code = code;
  if (std::strlen(entry) <= 1) return;
  // Arguments start after the at sign, three capitals and one blank: in "@ABC 7" the 7 is byte 5,
  // while "@ABC" (size 4) has none.
  std::size_t pos = 5;
  if (pos >= text.size()) {
    if (entry[1] != '.') Fail("引数が少なすぎます."_sj, line);
    return;
  }
  ZVariableManager& folding = FoldingVariables();
  // Reused from line to line, so that parsing allocates only while they grow.
  thread_local std::vector<ZScriptArgument> arguments;
  thread_local std::vector<ZValue> tokens;
  thread_local std::string outputName;
  arguments.clear();
  for (int i = 0; pos < text.size(); ++i) {
    // Filled in place: a record put together aside and then copied in is
    // read back wider than it was written.
    ZScriptArgument& arg = arguments.emplace_back();
    arg.m_Kind = GetArgumentKind(entry, i);
    bool output = IsOutputKind(arg.m_Kind);
    pos = TokenizeArgument(text, pos, output, &line, tokens, outputName);
    arg.m_OutputName = storage.Text(outputName);
    if (output) {
      char sigil = outputName.empty() ? '\0' : outputName[0];
      bool fits = arg.m_Kind == 's' ? sigil == '$' : arg.m_Kind == 'n' ? sigil == '#' : (sigil == '#' || sigil == '$');
      if (!fits) Fail("引数が不適切です."_sj, line);
    }
    if (!HasReference(tokens)) {
      // A lone literal is its own value.
      ZValue v = tokens.size() == 1 && (tokens[0].IsNumberLiteral() || tokens[0].IsStringLiteral())
                     ? std::move(tokens[0])
                     : EvaluatePostfix(tokens, folding, &line);
      if (!ValueFitsKind(v, arg.m_Kind)) Fail("引数が不適切です."_sj, line);
      // Single tokens are handed out later without a look at their kind, so the output name must
      // already be in the token here.
      if (output) v.text = outputName;
      arg.m_Tokens = storage.Tokens(std::span<const ZValue>(&v, 1));
    } else {
      arg.m_Tokens = storage.Tokens(tokens);
    }
  }
  line.m_Arguments = storage.Arguments(arguments);
}

void ParseScriptLine(std::string_view text, int lineNumber, ZScriptLine& line) {
  auto storage = std::make_shared<ZScriptStorage>();
  ParseScriptLine(text, lineNumber, line, *storage);
  // Moving the pointer leaves the storage where it is, so the views just set stay valid.
  line.m_OwnStorage = std::move(storage);
}

void EvaluateLineArguments(const ZScriptLine& line, ZVariableManager& vars, std::vector<ZValue>& out) {
  out.clear();
  for (const ZScriptArgument& arg : line.m_Arguments) {
    if (arg.m_Tokens.size() == 1) {
      // A lone variable leaves as an unresolved reference, with no kind check.
      out.push_back(arg.m_Tokens.front());
      continue;
    }
    ZValue& v = out.emplace_back(EvaluatePostfix(arg.m_Tokens, arg.m_Tokens.Codes(), vars, &line));
    if (!ValueFitsKind(v, arg.m_Kind)) Fail("引数が不適切です."_sj, line);
    if (IsOutputKind(arg.m_Kind)) v.text = arg.m_OutputName;
  }
}
