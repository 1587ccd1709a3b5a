// Any bytes as an expression, as a command line's arguments and as format
// specifications: the tokenizer, postfix conversion, evaluation and both
// formatters must neither crash nor overrun a buffer, and no arithmetic
// may trap.
#include <cstddef>
#include <cstdint>
#include <vector>
#include <string>

#include "platform/reporter.h"
#include "script/expression.h"
#include "script/num_convert.h"
#include "script/script_line.h"
#include "script/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetReportStderr(false);
  std::string text(reinterpret_cast<const char*>(data), size);
  ZVariableManager vars;
  vars.DefineWork("#a", 4);
  vars.DefineWork("#b", 1);
  vars.DefineWork("$s", 2);
  ZValue v = EvaluateExpression(text, vars);

  std::vector<ZValue> tokens;
  std::string name;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t next = TokenizeArgument(text, pos, (pos & 1) != 0, nullptr, tokens, name);
    if (next <= pos) break;
    EvaluatePostfix(tokens, vars, nullptr);
    pos = next;
  }

  ZScriptLine line;
  std::vector<ZValue> values;
  for (const char* command : {"@CSA ", "@CIF ", "@LDB ", "@SBR ", "@FRS "}) {
    ParseScriptLine(command + text, 1, line);
    EvaluateLineArguments(line, vars, values);
  }

  ZNumConvertFormat nf;
  nf.StrToFormat(text);
  ZNumConvert::DoubleToStr(v.number, &nf);
  ZNumConvert::DoubleToStr(INT64_MIN, &nf);
  nf.GetMaxLength();
  ZStrConvertFormat sf;
  sf.StrToFormat(text);
  ZStrConvert::StrToStr(text, &sf);
  FixedToStr(ParseFixedPoint(text));
  return 0;
}
