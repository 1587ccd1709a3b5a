// The command table: the argument signature of every script command,
// indexed by the command code of its three capitals, and the operator
// precedence of the expression evaluator.
//
// Signature letters: 'N' number, 'S' string, 'A' either, 'n' numeric output
// variable, 's' string output variable, 'a' output variable of either kind;
// a '.' after the last letter repeats it for every further argument. An
// entry's first character is the blank after the command (or, for five
// commands, already the first letter), so the letter of argument i sits at
// position i + 1.
#pragma once

#include <array>
#include <span>

class ZCommandTable {
 public:
  static constexpr int kSize = 26 * 26 * 26;
  static constexpr int kEntrySize = 16;

  ZCommandTable();
  // The entry of a code, "-" when no command has it (or the code is out of range).
  const char* Signature(int code) const;
  bool Exists(int code) const { return Signature(code)[0] != '-'; }
  // Smaller binds tighter; -20 for '(', 20 for ')', 0 for non-operators.
  int Precedence(char c) const;

  // The source strings the table is built from, in table order.
  static std::span<const char* const> Sources();

 private:
  std::array<std::array<char, kEntrySize>, kSize> m_Entries;
  std::array<signed char, 128> m_Precedence;
};

// The one table, built on first use.
const ZCommandTable& CommandTable();

// (c1 - 'A') * 676 + (c2 - 'A') * 26 + (c3 - 'A'); the caller checks the capitals.
constexpr int CommandCode(char c1, char c2, char c3) { return (c1 - 'A') * 676 + (c2 - 'A') * 26 + (c3 - 'A'); }

// The kind letter of argument index of an entry; past the signature the
// too-many-arguments error is reported and 0 returned.
char GetArgumentKind(const char* entry, int index);
