// A script value token: a number and a text whose first character tells the
// kind: '#' numeric variable, '$' string variable (number = subscript times
// one), 'n' numeric literal (number = the value), '"' string literal (the
// content follows the quote). Operator tokens of the evaluator carry their
// operator character as the text.
#pragma once

#include <string>
#include <utility>

#include "script/fixed.h"

struct ZValue {
  ZFixed number = 0;
  std::string text;

  ZValue() = default;
  ZValue(ZFixed n, std::string t) : number(n), text(std::move(t)) {}

  static ZValue Number(ZFixed n) { return ZValue(n, "n"); }
  static ZValue String(const std::string& s) { return ZValue(0, "\"" + s); }

  char Kind() const { return text.empty() ? '\0' : text[0]; }
  bool IsNumberLiteral() const { return Kind() == 'n'; }
  bool IsStringLiteral() const { return Kind() == '"'; }
  bool IsReference() const { return Kind() == '#' || Kind() == '$'; }
  // A string literal or a string variable reference.
  bool IsStringKind() const { return Kind() == '"' || Kind() == '$'; }
  bool operator==(const ZValue&) const = default;
};
