#include "script/expression.h"

#include <string_view>
#include <vector>

#include "platform/cp932.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/command_table.h"
#include "script/script_line.h"
#include "script/variables.h"

namespace {

// Longest token content (string literal, name) and number literal kept;
// longer ones are cut at a character boundary and their rest skipped.
constexpr std::size_t kTokenLimit = 9999;
constexpr std::size_t kNumberLimit = 127;

void Fail(const char* message, const ZScriptLine* line) {
  ReportError(message);
  if (line) ReportErrorLine(line->m_LineNumber, line->m_Text);
}

// An operator token, made in place.
void PushOperator(std::vector<ZValue>& tokens, char c) { tokens.emplace_back().text.push_back(c); }

bool IsOperand(char kind) { return kind == 'n' || kind == '"' || kind == '#' || kind == '$'; }

bool IsNameByte(char c) { return c >= '_' && c <= 'z'; }

// A variable name from its sigil at text[pos]; gives the position behind it.
std::size_t ReadName(std::string_view text, std::size_t pos, const ZScriptLine* line, std::string& name) {
  std::size_t start = pos++;
  while (pos < text.size() && IsNameByte(text[pos])) ++pos;
  name.assign(text.substr(start, std::min(pos - start, kTokenLimit)));
  if (pos - start > 4) Fail("変数名に問題があります."_sj, line);
  return pos;
}

// Infix tokens, as they are read, into a postfix list: operands go straight
// to the list, operators wait on a stack for their precedence. Of operands
// in a row only the last one stays.
class PostfixWriter {
 public:
  explicit PostfixWriter(std::vector<ZValue>& out) : m_Out(out) {
    m_Out.clear();
    t_Stack.clear();
  }
  // The next operand's token, for the caller to fill: a new one, or the
  // operand before it when no operator came between.
  ZValue& Operand() {
    if (!m_OperandLast) m_Out.emplace_back();
    m_OperandLast = true;
    m_OperandPlace = false;
    return m_Out.back();
  }
  void Operator(char c) {
    if (m_OperandLast) {
      m_OperandLast = false;
    } else if (c == '-' && m_OperandPlace) {
      m_Out.push_back(ZValue::Number(0));
      c = kOpNegate;
    }
    if (c == '(') {
      t_Stack.push_back(c);
    } else if (c == ')') {
      while (!t_Stack.empty() && t_Stack.back() != '(') {
        PushOperator(m_Out, t_Stack.back());
        t_Stack.pop_back();
      }
      if (!t_Stack.empty()) t_Stack.pop_back();
    } else {
      int p = m_Table.Precedence(c);
      while (!t_Stack.empty() && t_Stack.back() != '(' && m_Table.Precedence(t_Stack.back()) <= p) {
        PushOperator(m_Out, t_Stack.back());
        t_Stack.pop_back();
      }
      t_Stack.push_back(c);
    }
    m_OperandPlace = c != ')';
  }

 private:
  static thread_local std::vector<char> t_Stack;
  std::vector<ZValue>& m_Out;
  const ZCommandTable& m_Table = CommandTable();
  bool m_OperandLast = false;
  // True at the start, after '(' and after an operator other than ')'.
  bool m_OperandPlace = true;
};
thread_local std::vector<char> PostfixWriter::t_Stack;

// Input mode from pos into postfix. Gives the position behind the
// argument; closed is true when it ended at ',', '}' or the end.
std::size_t ReadInput(std::string_view text, std::size_t pos, const ZScriptLine* line, PostfixWriter& postfix,
                      bool& closed) {
  // The text of a string literal token being read, kept for its buffer.
  thread_local std::string literal;
  closed = false;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == ' ' || c == '\t') {
      ++pos;
    } else if (c == '"') {
      // The token's text: the quote, then the content.
      literal.assign(1, '"');
      std::size_t i = pos + 1;
      bool open = true;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            if (literal.size() - 1 < kTokenLimit) literal += '"';
            i += 2;
            continue;
          }
          ++i;
          open = false;
          break;
        }
        std::size_t n = zvn::CharLength(text, i);
        if (literal.size() - 1 + n <= kTokenLimit) literal.append(text.substr(i, n));
        i += n;
      }
      pos = i;
      if (!open) {
        ZValue& token = postfix.Operand();
        token.number = 0;
        token.text = literal;
      }
    } else if (c == '#' || c == '$') {
      ZValue& token = postfix.Operand();
      token.number = 0;
      pos = ReadName(text, pos, line, token.text);
    } else if ((c >= '0' && c <= '9') || c == '.') {
      std::size_t start = pos;
      int points = 0;
      while (pos < text.size() && ((text[pos] >= '0' && text[pos] <= '9') || text[pos] == '.')) {
        if (text[pos] == '.' && ++points == 2) Fail("小数点が重複しています."_sj, line);
        ++pos;
      }
      ZValue& token = postfix.Operand();
      token.number = ParseFixedPoint(text.substr(start, std::min(pos - start, kNumberLimit)));
      token.text.assign(1, 'n');
    } else if (c == '%' || c == '&' || c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/' ||
               c == '\\' || c == '^' || c == '|') {
      postfix.Operator(c);
      ++pos;
    } else if (c == '<' || c == '>' || c == '=' || c == '!') {
      bool pair = pos + 1 < text.size() && text[pos + 1] == '=';
      if (pair) {
        postfix.Operator(c == '>' ? kOpGreaterEqual : c == '<' ? kOpLessEqual : c == '=' ? kOpEqual : kOpNotEqual);
        pos += 2;
      } else if (c == '!') {
        Fail("数式もしくは文字式に誤りがあります."_sj, line);
        return pos + 1;
      } else {
        postfix.Operator(c);
        ++pos;
      }
    } else if (c == '[') {
      postfix.Operator(kOpIndex);
      postfix.Operator('(');
      ++pos;
    } else if (c == ']') {
      postfix.Operator(')');
      ++pos;
    } else if (c == ',' || c == '}') {
      closed = true;
      return pos + 1;
    } else {
      Fail("不適切な文字が使われています."_sj, line);
      // A double-byte character is skipped whole: its trail byte starts nothing.
      return pos + zvn::CharLength(text, pos);
    }
  }
  closed = true;
  return pos;
}

// An entry of the evaluation stack: an operand token where it stands in the
// list, a number (most results), or a value of its own (a text result). Its
// kind, number and name key are kept beside it, so that arithmetic on
// results and on numeric variables never touches a text; a reference keeps
// its token and carries its subscript in the number. Entries are kept from
// one evaluation to the next with their buffers.
class Operand {
 public:
  void Refer(const ZValue& token, ZTokenCode code) {
    m_Token = &token;
    m_Kind = code.kind;
    m_Key = code.key;
    m_Number = token.number;
  }
  char Kind() const { return m_Kind; }
  // The number field: a literal's value or a reference's subscript.
  ZFixed Number() const { return m_Number; }
  bool IsStringKind() const { return m_Kind == '"' || m_Kind == '$'; }
  bool IsNumberReference() const { return m_Kind == '#' && m_Token; }
  std::uint32_t Key() const { return m_Key; }
  const std::string& Name() const { return m_Token->text; }
  int Subscript() const { return zvn::FixedToInt(m_Number); }
  // As a token, for the variables.
  const ZValue& Value() {
    if (m_Token) {
      if (m_Number == m_Token->number) return *m_Token;
      // A reference with a subscript added.
      m_Own.number = m_Number;
      m_Own.text = m_Token->text;
      return m_Own;
    }
    if (m_Kind == 'n') SetOwnNumber();
    return m_Own;
  }
  ZValue Result() const {
    if (m_Token) return *m_Token;
    return m_Kind == 'n' ? ZValue::Number(m_Number) : m_Own;
  }
  void SetNumber(ZFixed n) {
    m_Token = nullptr;
    m_Kind = 'n';
    m_Number = n;
  }
  void SetString(const std::string& s) {
    m_Token = nullptr;
    m_Kind = '"';
    m_Number = 0;
    m_Own.number = 0;
    m_Own.text.assign(1, '"');
    m_Own.text += s;
  }
  void SetSubscript(ZFixed n) {
    if (m_Token && (m_Kind == '#' || m_Kind == '$')) {
      m_Number = n;
      return;
    }
    if (m_Token) m_Own = *m_Token;
    m_Token = nullptr;
    m_Number = n;
    m_Own.number = n;
  }

 private:
  void SetOwnNumber() {
    m_Own.number = m_Number;
    if (m_Own.text.size() != 1 || m_Own.text[0] != 'n') m_Own.text.assign(1, 'n');
  }

  const ZValue* m_Token = nullptr;
  char m_Kind = 'n';
  std::uint32_t m_Key = 0;
  ZFixed m_Number = 0;
  ZValue m_Own;
};

// An operand that is neither a number nor a numeric variable, through the
// variables' checks.
[[gnu::noinline]] ZFixed CheckedNumberOf(const ZVariableManager& vars, Operand& v) {
  return vars.GetNumber(v.Value());
}

// An operand that is not a number as a number: numeric variables by their key.
[[gnu::noinline]] ZFixed VariableNumberOf(const ZVariableManager& vars, Operand& v) {
  if (!v.IsNumberReference()) return CheckedNumberOf(vars, v);
  return vars.GetNumberAt(v.Key(), v.Name(), v.Subscript());
}

// Numbers, the most operands, without a call.
inline ZFixed NumberOf(const ZVariableManager& vars, Operand& v) {
  return v.Kind() == 'n' ? v.Number() : VariableNumberOf(vars, v);
}

// An operand as GetString reads it, without a copy: string variables by
// their key (a '$' operand always stands on its token), literals and text
// results in place. Valid until the variables or the operand change.
std::string_view TextOf(const ZVariableManager& vars, Operand& v) {
  if (v.Kind() == '$') return vars.GetStringAt(v.Key(), v.Name(), v.Subscript());
  if (v.Kind() == '"') return std::string_view(v.Value().text).substr(1);
  // Not a string: the mismatch is reported and the text is empty.
  vars.GetString(v.Value());
  return {};
}

// The evaluation stack of this thread, kept between evaluations; a nested
// evaluation (from a variable access that reports) takes a stack of its own.
class EvaluationStack {
 public:
  EvaluationStack() : m_Shared(!t_Busy) { t_Busy = true; }
  ~EvaluationStack() {
    if (m_Shared) t_Busy = false;
  }
  EvaluationStack(const EvaluationStack&) = delete;
  EvaluationStack& operator=(const EvaluationStack&) = delete;
  std::vector<Operand>& Stack() { return m_Shared ? t_Stack : m_Own; }

 private:
  static thread_local std::vector<Operand> t_Stack;
  static thread_local bool t_Busy;
  bool m_Shared;
  std::vector<Operand> m_Own;
};
thread_local std::vector<Operand> EvaluationStack::t_Stack;
thread_local bool EvaluationStack::t_Busy = false;

ZFixed Compare(char op, ZFixed x, ZFixed y) {
  bool r = false;
  switch (op) {
    case '<': r = x < y; break;
    case '>': r = x > y; break;
    case kOpGreaterEqual: r = x >= y; break;
    case kOpLessEqual: r = x <= y; break;
    case kOpEqual: r = x == y; break;
    default: r = x != y; break;
  }
  return zvn::FlagToFixed(r);
}

// An input expression put in a bracket of its own, closed when the input
// was.
std::size_t ReadBracketedInput(std::string_view text, std::size_t pos, const ZScriptLine* line,
                               std::vector<ZValue>& tokens) {
  PostfixWriter postfix(tokens);
  postfix.Operator('(');
  bool closed = false;
  pos = ReadInput(text, pos, line, postfix, closed);
  if (closed) postfix.Operator(')');
  return pos;
}

}  // namespace

std::size_t TokenizeArgument(std::string_view text, std::size_t pos, bool outputMode, const ZScriptLine* line,
                             std::vector<ZValue>& tokens, std::string& outputName) {
  outputName.clear();
  if (!outputMode) return ReadBracketedInput(text, pos, line, tokens);
  int names = 0;
  bool indexed = false;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == ' ' || c == '\t') {
      ++pos;
    } else if (c == '#' || c == '$') {
      std::string name;
      pos = ReadName(text, pos, line, name);
      if (names++ == 0) outputName = name;
    } else if (c == ',' || c == '}') {
      ++pos;
      break;
    } else if (c == '[') {
      indexed = true;
      pos = ReadBracketedInput(text, pos + 1, line, tokens);
      break;
    } else {
      Fail("不適切な引数か、不適切な文字があります."_sj, line);
      pos += zvn::CharLength(text, pos);
    }
  }
  if (names != 1) Fail("引数が不適切です."_sj, line);
  if (!indexed) tokens.assign(1, ZValue::Number(0));
  return pos;
}

ZTokenCode CodeOfToken(const ZValue& token) {
  ZTokenCode code;
  code.kind = token.Kind();
  if (token.IsReference()) code.key = MakeNameKey(token.text);
  return code;
}

ZValue EvaluatePostfix(std::span<const ZValue> tokens, ZVariableManager& vars, const ZScriptLine* line) {
  // Codes made here, on the stack for the usual lengths: a nested evaluation
  // may run before this one is done.
  constexpr std::size_t kShort = 64;
  ZTokenCode shortCodes[kShort];
  std::vector<ZTokenCode> longCodes;
  ZTokenCode* codes = shortCodes;
  if (tokens.size() > kShort) {
    longCodes.resize(tokens.size());
    codes = longCodes.data();
  }
  for (std::size_t i = 0; i < tokens.size(); ++i) codes[i] = CodeOfToken(tokens[i]);
  return EvaluatePostfix(tokens, std::span<const ZTokenCode>(codes, tokens.size()), vars, line);
}

ZValue EvaluatePostfix(std::span<const ZValue> tokens, std::span<const ZTokenCode> codes, ZVariableManager& vars,
                       const ZScriptLine* line) {
  if (tokens.empty()) return ZValue::Number(0);
  EvaluationStack lease;
  std::vector<Operand>& entries = lease.Stack();
  // At most one entry a token: room for all at once, so that the loop
  // works on a plain pointer.
  if (entries.size() < tokens.size()) entries.resize(tokens.size());
  Operand* const stack = entries.data();
  std::size_t size = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const char op = codes[i].kind;
    if (IsOperand(op)) {
      stack[size++].Refer(tokens[i], codes[i]);
      continue;
    }
    if (size < 2) {
      Fail("数式もしくは文字式に誤りがあります."_sj, line);
      return ZValue::Number(0);
    }
    Operand& y = stack[--size];
    Operand& x = stack[size - 1];
    if (op == kOpIndex) {
      x.SetSubscript(zvn::FixedAdd(x.Number(), NumberOf(vars, y)));
      continue;
    }
    if (x.IsStringKind()) {
      if (op == '+') {
        x.SetString(vars.GetString(x.Value()) + vars.GetString(y.Value()));
      } else if (op == '=') {
        std::string s = vars.GetString(y.Value());
        vars.SetString(x.Value(), s);
        x.SetString(s);
      } else if (op == kOpEqual || op == kOpNotEqual) {
        // The right operand is read first, so its messages come first.
        std::string_view b = TextOf(vars, y);
        bool equal = TextOf(vars, x) == b;
        x.SetNumber((op == kOpEqual) == equal ? 1 : 0);
      } else {
        Fail("数式もしくは文字式に誤りがあります."_sj, line);
        return ZValue::Number(0);
      }
      continue;
    }
    ZFixed r = 0;
    switch (op) {
      case '&':
        r = NumberOf(vars, x) == 0 ? 0 : zvn::FlagToFixed(NumberOf(vars, y) != 0);
        break;
      case '|':
        r = NumberOf(vars, x) != 0 ? zvn::kFixedOne : zvn::FlagToFixed(NumberOf(vars, y) != 0);
        break;
      case '=':
        r = NumberOf(vars, y);
        if (x.IsNumberReference())
          vars.SetNumberAt(r, x.Key(), x.Name(), x.Subscript());
        else
          vars.SetNumber(x.Value(), r);
        break;
      case kOpNegate:
        r = zvn::FixedNegate(NumberOf(vars, y));
        break;
      default: {
        ZFixed a = NumberOf(vars, x), b = NumberOf(vars, y);
        switch (op) {
          case '+': r = zvn::FixedAdd(a, b); break;
          case '-': r = zvn::FixedSub(a, b); break;
          case '*': r = zvn::FixedMultiply(a, b); break;
          case '/': r = zvn::FixedDivide(a, b); break;
          case '%': r = zvn::FixedModulo(a, b); break;
          case '\\': r = zvn::FixedIntegerDivide(a, b); break;
          case '^': r = zvn::FixedPower(a, b); break;
          default: r = Compare(op, a, b); break;
        }
      }
    }
    x.SetNumber(r);
  }
  if (size == 0) return ZValue::Number(0);
  Operand& top = stack[size - 1];
  if (top.Kind() == '#') return ZValue::Number(NumberOf(vars, top));
  if (top.Kind() == '$') return ZValue::String(vars.GetString(top.Value()));
  return top.Result();
}

ZValue EvaluateExpression(std::string_view text, ZVariableManager& vars) {
  std::vector<ZValue> tokens;
  std::string name;
  TokenizeArgument(text, 0, false, nullptr, tokens, name);
  return EvaluatePostfix(tokens, vars, nullptr);
}
