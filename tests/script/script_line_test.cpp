/*
 * Checks how one script line is parsed into a command code and typed arguments, and how those
 * arguments are evaluated later. Many tests are driven by the command table itself: they build
 * sample lines from each signature, so a new command is covered without a new case. Constants are
 * worked out while parsing, whereas expressions with variables stay as token lists until the
 * variables are known. The reporter's captured lines show which faults are found at parse time and
 * which at run time.
 */
#include "script/script_line.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/cp932.h"
#include "platform/sj.h"
#include "report_capture.h"
#include "script/command_table.h"
#include "script/variables.h"

namespace {

using zvn::kFixedOne;

// Messages are spelled through the converter here: clang 14 crashes on
// some of these _sj literals in this file.
std::string Sj(const char8_t* utf8) { return zvn::Utf8ToCp932(reinterpret_cast<const char*>(utf8)); }

std::string Error(const std::string& text) { return Sj(u8"【エラー】 ") + text; }
// Builds the second line of a report, which repeats the source line after its number padded to
// three digits, such as 003. Some reports have no such line, so the two are built apart.
std::string Trace(int line, const std::string& text) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%03d", line);
  return std::string(Sj(u8"→ [")) + buf + "] " + text;
}

// One argument of the letter's kind, as a script writes it.
std::string SampleArgument(char letter, int i) {
  // Capital letters stand for values and small ones for variables to be written to. 'A' takes
  // either type, so numbers and strings alternate with the position.
  switch (letter) {
    case 'N': return std::to_string(i + 1);
    case 'S': return "\"s" + std::to_string(i) + "\"";
    case 'A': return i % 2 ? "\"a\"" : "7";
    // The position picks a letter from a to z and starts over after 26, which keeps the names
    // valid however many arguments a command takes.
    case 'n': return "#n" + std::string(1, static_cast<char>('a' + i % 26));
    case 's': return "$s[" + std::to_string(i) + "]";
    default: return "#a";
  }
}

TEST(CommandTable, HoldsTheSignaturesOf130Commands) {
  const ZCommandTable& table = CommandTable();
  int commands = 0;
  // Walks the whole code range, so a stray entry under an unknown code would upset the count as
  // well.
  for (int code = 0; code < ZCommandTable::kSize; ++code) commands += table.Exists(code);
  EXPECT_EQ(commands, 130);
  EXPECT_STREQ(table.Signature(CommandCode('C', 'E', 'D')), "");
  // The leading blank is a placeholder, so the letters of the arguments start at index 1. "A."
  // below is the exception: it has its letter at index 0 and the dot right after it.
  EXPECT_STREQ(table.Signature(CommandCode('L', 'P', 'A')), " NNNNNNNNNNN");
  EXPECT_STREQ(table.Signature(CommandCode('S', 'B', 'R')), "A.");
  EXPECT_STREQ(table.Signature(CommandCode('A', 'A', 'A')), "-");
  // A code outside the table gives the same "-" as an unused one, so callers need no range check
  // of their own.
  EXPECT_STREQ(table.Signature(-1), "-");
  EXPECT_EQ(table.Precedence('`'), 1);
  EXPECT_EQ(table.Precedence('('), -20);
  EXPECT_EQ(table.Precedence('a'), 0);
  // This char is negative where char is signed, so it must not be used as a table index as it
  // stands.
  EXPECT_EQ(table.Precedence('\x90'), 0);
}

// The letter before the dot serves for the positions after it as well: " NNSN." gives NNSN and
// then N for as long as arguments come. Without a dot, a position past the last letter gives 0 and
// a report.
TEST(CommandTable, ArgumentKindsRepeatTheLetterBeforeTheDot) {
  zvn::testing::ReportCapture capture;
  std::string kinds;
  for (int i = 0; i < 7; ++i) kinds += GetArgumentKind(" NNSN.", i);
  EXPECT_EQ(kinds, "NNSNNNN");
  EXPECT_EQ(GetArgumentKind("A.", 0), 'A');
  EXPECT_EQ(GetArgumentKind("A.", 3), 'A');
  EXPECT_TRUE(capture.lines.empty());
  EXPECT_EQ(GetArgumentKind(" NS", 2), 0);
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error(Sj(u8"引数が多すぎます."))});
}

// Every command of the table with one argument per letter (a repeated
// letter twice more) parses without a report and keeps the letters.
TEST(ParseScriptLine, SampleLineForEverySignature) {
  zvn::testing::ReportCapture capture;
  for (const char* source : ZCommandTable::Sources()) {
    int code = CommandCode(source[1], source[2], source[3]);
    const char* entry = CommandTable().Signature(code);
    std::string kinds;
    std::size_t n = std::strlen(entry);
    for (std::size_t i = 1; i < n; ++i)
      if (entry[i] != '.') kinds += entry[i];
    // For "A." the loop above skips the dot and finds nothing, so the single kind is taken from
    // index 0.
    if (n == 2 && entry[1] == '.') kinds = entry[0];
    // Two more of the repeated letter are added, so " NNSN." is tried with six arguments and "A."
    // with three.
    if (n >= 2 && entry[n - 1] == '.') kinds += std::string(2, entry[n - 2]);
    std::string text = std::string(source, 4);
    for (std::size_t i = 0; i < kinds.size(); ++i) text.append(i ? "," : " ").append(SampleArgument(kinds[i], static_cast<int>(i)));
    ZScriptLine line;
    ParseScriptLine(text, 12, line);
    EXPECT_EQ(line.m_Code, code) << text;
    ASSERT_EQ(line.m_Arguments.size(), kinds.size()) << text;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      const ZScriptArgument& arg = line.m_Arguments[i];
      EXPECT_EQ(arg.m_Kind, kinds[i]) << text;
      // Each sample is a constant or a single variable, so one token must be left after parsing.
      EXPECT_EQ(arg.m_Tokens.size(), 1u) << text;
      if (kinds[i] == 'n' || kinds[i] == 's' || kinds[i] == 'a') {
        // For a variable to be written to, the name is kept beside the token, and the two must
        // agree.
        EXPECT_EQ(arg.m_Tokens[0].text, arg.m_OutputName);
      }
    }
    EXPECT_TRUE(capture.lines.empty()) << text << ": " << (capture.lines.empty() ? "" : capture.lines[0]);
    capture.lines.clear();
  }
}

TEST(ParseScriptLine, TooFewTooManyAndWrongKinds) {
  zvn::testing::ReportCapture capture;
  for (const char* source : ZCommandTable::Sources()) {
    int code = CommandCode(source[1], source[2], source[3]);
    const char* entry = CommandTable().Signature(code);
    std::size_t n = std::strlen(entry);
    // Commands without parameters are left out, as they can have neither too few arguments nor a
    // wrong one.
    if (n <= 1) continue;
    std::string bare(source, 4);
    ZScriptLine line;
    capture.lines.clear();
    ParseScriptLine(bare, 3, line);
    // A dot right after the first letter means that the arguments may be missing altogether.
    if (entry[1] == '.')
      EXPECT_TRUE(capture.lines.empty()) << bare;
    else
      EXPECT_EQ(capture.lines, (std::vector<std::string>{Error(Sj(u8"引数が少なすぎます.")), Trace(3, bare)})) << bare;

    if (entry[n - 1] != '.') {
      std::string text = bare;
      // The signature's length counts the leading blank, so n arguments are one too many. For "
      // NS" the line gets a number and two strings, the last letter being used twice.
      for (std::size_t i = 1; i <= n; ++i) text.append(i > 1 ? "," : " ").append(SampleArgument(entry[i < n ? i : n - 1], 0));
      capture.lines.clear();
      ParseScriptLine(text, 4, line);
      EXPECT_EQ(line.m_Arguments.size(), n) << text;
      // The surplus argument is kept with kind 0, and its report comes without the trace of the
      // source line.
      EXPECT_EQ(line.m_Arguments.back().m_Kind, 0) << text;
      EXPECT_EQ(capture.lines, std::vector<std::string>{Error(Sj(u8"引数が多すぎます."))}) << text;
    }

    char first = entry[1] == '.' ? entry[0] : entry[1];
    // A string is wrong for a number and a number for a string. The small letters need a variable,
    // so they get one of the other type instead. The remaining kinds have no sample and are
    // skipped.
    const char* wrong = first == 'N' || first == 'n' ? "\"x\"" : first == 'S' || first == 's' ? "1" : nullptr;
    if (first == 'n') wrong = "$x";
    if (first == 's') wrong = "#x";
    if (!wrong) continue;
    std::string text = bare + " " + wrong;
    capture.lines.clear();
    ParseScriptLine(text, 5, line);
    EXPECT_EQ(line.m_Code, code);
    // The line has just one argument, so further reports about missing ones may follow the first
    // two.
    ASSERT_GE(capture.lines.size(), 2u) << text;
    EXPECT_EQ(capture.lines[0], Error(Sj(u8"引数が不適切です."))) << text;
    EXPECT_EQ(capture.lines[1], Trace(5, text)) << text;
  }
}

TEST(ParseScriptLine, CodesOfLabelsTextAndFailedCommands) {
  zvn::testing::ReportCapture capture;
  const std::string unknown = Error(Sj(u8"未知の命令が存在します."));
  const std::string noBlank = Error(Sj(u8"命令と引数の間に空白がありません."));
  struct Case {
    const char* text;
    int code;
    std::vector<std::string> report;
  };
  // Command names are exact: lower case and short names are unknown. A command without parameters
  // ignores whatever follows it, and a tab separates as well as a blank. A missing blank is
  // reported in another form, with the source text first and no line number.
  const Case cases[] = {
      {":12", kLineCodeLabel, {}},
      {"Hello#", kLineCodeText, {}},
      {"@CED", CommandCode('C', 'E', 'D'), {}},
      {"@CED ", CommandCode('C', 'E', 'D'), {}},
      {"@CED anything at all", CommandCode('C', 'E', 'D'), {}},
      {"@SBR", CommandCode('S', 'B', 'R'), {}},
      {"@LLD 1", CommandCode('L', 'L', 'D'), {}},
      {"@CWT\t5", CommandCode('C', 'W', 'T'), {}},
      {"@cwt 5", kLineCodeInvalid, {unknown, Trace(9, "@cwt 5")}},
      {"@AAA 5", kLineCodeInvalid, {unknown, Trace(9, "@AAA 5")}},
      {"@CW", kLineCodeInvalid, {unknown, Trace(9, "@CW")}},
      {"@CWT1", kLineCodeInvalid, {Error("@CWT1"), noBlank}},
  };
  for (const auto& c : cases) {
    capture.lines.clear();
    ZScriptLine line;
    ParseScriptLine(c.text, 9, line);
    EXPECT_EQ(line.m_Code, c.code) << c.text;
    EXPECT_EQ(line.m_Text, c.text);
    EXPECT_EQ(line.m_LineNumber, 9);
    EXPECT_EQ(capture.lines, c.report) << c.text;
    // Codes of zero and below are not commands, so such a line must carry no arguments.
    if (c.code <= 0) {
      EXPECT_TRUE(line.m_Arguments.empty()) << c.text;
    }
  }
}

TEST(ParseScriptLine, FoldsConstantsAndKeepsVariablesForRunTime) {
  zvn::testing::ReportCapture capture;
  ZScriptLine line;
  ParseScriptLine("@CWT 1+2", 1, line);
  ASSERT_EQ(line.m_Arguments.size(), 1u);
  EXPECT_EQ(line.m_Arguments[0].m_Tokens, std::vector<ZValue>{ZValue::Number(3 * kFixedOne)});

  ParseScriptLine("@CWT #abc", 1, line);
  EXPECT_EQ(line.m_Arguments[0].m_Tokens, std::vector<ZValue>{ZValue(0, "#abc")});

  ParseScriptLine("@CWT #abc+1", 1, line);
  // Two operands and one operator are kept, since the value of the variable is not known while
  // parsing.
  EXPECT_EQ(line.m_Arguments[0].m_Tokens.size(), 3u);
  ZVariableManager vars;
  vars.DefineWork("#abc", 1);
  vars.SetNumber(ZValue(0, "#abc"), 4 * kFixedOne);
  std::vector<ZValue> values;
  EvaluateLineArguments(line, vars, values);
  EXPECT_EQ(values, std::vector<ZValue>{ZValue::Number(5 * kFixedOne)});

  ParseScriptLine("@CLS #abc", 1, line);
  EXPECT_EQ(line.m_Arguments[0].m_Tokens, std::vector<ZValue>{ZValue(0, "#abc")});
  // A variable to be written to is not read but turned into its name and index. As #abc still
  // holds 4, the index 4 - 1 is worked out as 3 and stored in the number part.
  ParseScriptLine("@CLS #abc[#abc-1]", 1, line);
  EvaluateLineArguments(line, vars, values);
  EXPECT_EQ(values, std::vector<ZValue>{ZValue(3 * kFixedOne, "#abc")});
  EXPECT_TRUE(capture.lines.empty());

  ParseScriptLine("@CLS $abc", 2, line);
  // The name alone shows the wrong type, so this is reported while parsing.
  EXPECT_EQ(capture.lines, (std::vector<std::string>{Error(Sj(u8"引数が不適切です.")), Trace(2, "@CLS $abc")}));

  // A run-time value of the wrong kind is reported and kept.
  capture.lines.clear();
  vars.DefineWork("$t", 1);
  // The type of a whole expression is checked only when it is evaluated, so parsing it stays
  // silent.
  ParseScriptLine("@CWT $t+\"a\"", 3, line);
  EXPECT_TRUE(capture.lines.empty());
  EvaluateLineArguments(line, vars, values);
  EXPECT_EQ(capture.lines, (std::vector<std::string>{Error(Sj(u8"引数が不適切です.")), Trace(3, "@CWT $t+\"a\"")}));
  EXPECT_EQ(values, std::vector<ZValue>{ZValue::String("a")});
}

// The parser has to step over whole characters. If it took the trail byte for a brace or a
// backslash, it would lose the closing quote and the commas after it.
TEST(ParseScriptLine, CommaTrailBytesStayInsideStrings) {
  zvn::testing::ReportCapture capture;
  ZScriptLine line;
  // 0x81 0x7B and 0x95 0x5C are double-byte characters whose trail bytes are '{' and '\'.
  ParseScriptLine("@CSM \"\x81\x7B\x95\x5C\",\"b\",3", 1, line);
  ASSERT_EQ(line.m_Arguments.size(), 3u);
  EXPECT_EQ(line.m_Arguments[0].m_Tokens[0], ZValue::String("\x81\x7B\x95\x5C"));
  EXPECT_TRUE(capture.lines.empty());
}

TEST(ParseScriptLine, ArgumentsLargerThanAStorageChunk) {
  // Thousands of tokens in one argument and many arguments on one line:
  // each list is kept whole however the storage is cut into chunks.
  zvn::testing::ReportCapture capture;
  ZVariableManager vars;
  vars.DefineWork("#abc", 1);
  vars.SetNumber(ZValue(0, "#abc"), kFixedOne);
  std::string sum = "#abc";
  for (int i = 0; i < 3000; ++i) sum += "+#abc";
  // Declared before the lines that use it, so it is destroyed after them.
  ZScriptStorage storage;
  std::vector<ZScriptLine> lines(3);
  ParseScriptLine("@CWT " + sum, 1, lines[0], storage);
  std::string many = "@CFM 1";
  for (int i = 2; i <= 5000; ++i) many.append(",").append(std::to_string(i));
  ParseScriptLine(many, 2, lines[1], storage);
  ParseScriptLine("@CWT #abc*2", 3, lines[2], storage);
  ASSERT_EQ(lines[0].m_Arguments.size(), 1u);
  // 3001 variables and the 3000 plus signs between them make 6001 tokens. The check comes after
  // two more lines were stored, so it also shows that later parsing leaves earlier lists alone.
  EXPECT_EQ(lines[0].m_Arguments[0].m_Tokens.size(), 6001u);
  std::vector<ZValue> values;
  EvaluateLineArguments(lines[0], vars, values);
  EXPECT_EQ(values, std::vector<ZValue>{ZValue::Number(3001 * kFixedOne)});
  ASSERT_EQ(lines[1].m_Arguments.size(), 5000u);
  EXPECT_EQ(lines[1].m_Arguments[4999].m_Tokens, std::vector<ZValue>{ZValue::Number(5000 * kFixedOne)});
  EXPECT_EQ(lines[1].m_Text, many);
  // A short line stored after the two huge ones has to work as well, here 1 * 2.
  EvaluateLineArguments(lines[2], vars, values);
  EXPECT_EQ(values, std::vector<ZValue>{ZValue::Number(2 * kFixedOne)});
  EXPECT_TRUE(capture.lines.empty());
}

}  // namespace
