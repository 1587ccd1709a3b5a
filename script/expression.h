// The expression evaluator: one argument text to a postfix token list, and
// a postfix list to one value, on script numbers and strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/value.h"

struct ZScriptLine;
class ZVariableManager;

// The operator tokens' texts for the two-character operators, indexing and
// the unary minus.
inline constexpr char kOpGreaterEqual = 'G';
inline constexpr char kOpLessEqual = 'S';
inline constexpr char kOpEqual = 'E';
inline constexpr char kOpNotEqual = 'N';
inline constexpr char kOpIndex = '`';
inline constexpr char kOpNegate = 'M';

// Reads one argument of text from pos: in input mode the expression, in
// output mode (letters n, s, a) one variable name with an optional [index].
// Gives the postfix list, the output name, and the position behind the
// argument (behind its ',' or '}', behind a byte that ended it with an
// error, or the end). line, when given, is traced after every message.
std::size_t TokenizeArgument(std::string_view text, std::size_t pos, bool outputMode, const ZScriptLine* line,
                             std::vector<ZValue>& tokens, std::string& outputName);

// What the evaluator reads of a token without touching its text: its kind
// (the text's first character) and, for a variable reference, the key of
// its name. Stored lines keep one beside each token.
struct ZTokenCode {
  char kind = 0;
  std::uint32_t key = 0;
};
ZTokenCode CodeOfToken(const ZValue& token);

// Computes a postfix list; references in the result are resolved. The
// stack is kept from one evaluation to the next. codes, when given, holds
// CodeOfToken of every token.
ZValue EvaluatePostfix(std::span<const ZValue> tokens, ZVariableManager& vars, const ZScriptLine* line);
ZValue EvaluatePostfix(std::span<const ZValue> tokens, std::span<const ZTokenCode> codes, ZVariableManager& vars,
                       const ZScriptLine* line);

// Tokenizes text in input mode (ending at the first ',' or '}' outside a
// string literal) and evaluates it; used by the message-text markup.
ZValue EvaluateExpression(std::string_view text, ZVariableManager& vars);
