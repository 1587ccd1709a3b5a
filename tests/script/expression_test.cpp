/*
 * Checks how the text of a script argument becomes a value. TokenizeArgument turns one argument
 * into postfix tokens and returns where the next one starts; EvaluatePostfix computes the tokens
 * against a ZVariableManager, and EvaluateExpression does both in one call. Numbers are fixed
 * point, with kFixedOne for 1, and so are subscripts. Mistakes do not throw: they are reported and
 * a default value comes back, so the tests compare the captured messages along with the result and
 * clear them between cases.
 */
#include "script/expression.h"

#include <gtest/gtest.h>

#include "platform/sj.h"
#include "report_capture.h"
#include "script/script_line.h"
#include "script/variables.h"

namespace {

using zvn::kFixedOne;
using zvn::kFixedSaturated;

// FixedFromDouble cuts toward zero, so half a unit is added away from zero first to round to the
// nearest value. N(-3.5) computes -350000000.5, which is cut to -350000000.
ZFixed N(double v) { return zvn::FixedFromDouble(v * kFixedOne + (v < 0 ? -0.5 : 0.5)); }
std::string Error(const std::string& text) { return "【エラー】 "_sj + text; }

class ExpressionTest : public ::testing::Test {
 protected:
  // Leaves #a as 0, 10, 20, 0, with #b at 0 and both elements of $s empty. The expected values
  // below rest on these numbers.
  void SetUp() override {
    vars.DefineWork("#a", 4);
    vars.DefineWork("#b", 1);
    vars.DefineWork("$s", 2);
    // The subscript is a fixed-point number too: kFixedOne selects element 1, while a plain 1
    // would mean 0.00000001.
    vars.SetNumber(ZValue(kFixedOne, "#a"), 10 * kFixedOne);
    vars.SetNumber(ZValue(2 * kFixedOne, "#a"), 20 * kFixedOne);
  }
  ZValue Eval(const char* text) { return EvaluateExpression(text, vars); }

  zvn::testing::ReportCapture capture;
  ZVariableManager vars;
};

TEST_F(ExpressionTest, NumericOperatorsAndPrecedence) {
  struct Case {
    const char* text;
    ZFixed expected;
  };
  // Some answers differ from common habit. Powers group from the left, so 2^3^2 is 8^2 = 64, and
  // they bind tighter than the minus sign, so -2^2 is -4. Subscripts in a row add up: #a[1][1]
  // reads #a[2] = 20. In 1+7%2*3 the product comes first, giving 1 + 7%6 = 2. Of two values
  // without an operator the last one counts, and a comma or '}' ends the argument. In 1.5.5 the
  // second point is dropped and its digits go on, giving 1.55.
  const Case cases[] = {
      {"2+3*4", N(14)},          {"(2+3)*4", N(20)},       {"1+(2+3)*4", N(21)},
      {"2-3-4", N(-5)},          {"2^3^2", N(64)},         {"-2*3", N(-6)},
      {"2*-3", N(-6)},           {"(1)-2", N(-1)},         {"#a[1]-2", N(8)},
      {"#a[1]+#a[1+1]", N(30)},  {"#a[1][1]", N(20)},      {"-2^2", N(-4)},
      {"--2", N(-2)},  // the unary minus is left-associative too             {"7/2", N(3.5)},          {"1/3", 33333333},
      {"-1/3", -33333333},       {"5/0", 0},               {"0.000001/0.0000001", N(10)},
      {"1000/0.0000001", kFixedSaturated},                  {"40000*40000", kFixedSaturated},
      {"1.5*1.5", N(2.25)},      {"0.00000001*0.5", 0},    {"7\\2", N(3)},
      {"-7\\2", N(-3)},          {"7%2", N(1)},            {"-7%2", N(-1)},
      {"5.5%2", N(1.5)},         {"1+7%2*3", N(2)},  // % binds looser than *        {"8%3\\1", N(2)},
      {"1<2", N(1)},             {"2<1", 0},               {"2>=2", N(1)},
      {"3<=2", 0},               {"2==2", N(1)},           {"2!=2", 0},
      {"1+1==2", N(1)},          {"1<2&2<3", N(1)},        {"0|0", 0},
      {"0.5&1", N(1)},           {"1 2", N(2)},            {"", 0},
      {"  3  ", N(3)},           {"1,2", N(1)},            {"4}5", N(4)},
      {"1.5.5", N(1.55)},        {"12345678901234567890", zvn::kFixedMax},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), ZValue::Number(c.expected)) << c.text;
}

TEST_F(ExpressionTest, StringsAndAssignments) {
  EXPECT_EQ(Eval("\"ab\"+\"cd\""), ZValue::String("abcd"));
  // An assignment is itself a value, here the string just stored, and the next line checks that
  // the variable holds it as well.
  EXPECT_EQ(Eval("$s=\"x\"+\"y\""), ZValue::String("xy"));
  EXPECT_EQ(vars.GetString(ZValue(0, "$s")), "xy");
  EXPECT_EQ(Eval("$s==\"xy\""), ZValue::Number(1));
  EXPECT_EQ(Eval("$s!=\"xy\""), ZValue::Number(0));
  // Inside a literal two quotes stand for one. After the a come five: two pairs give two quotes
  // and the fifth closes the literal.
  EXPECT_EQ(Eval("\"a\"\"\"\"\""), ZValue::String("a\"\""));
  EXPECT_EQ(Eval("\"\"\"\""), ZValue::String("\""));
  EXPECT_EQ(Eval("#b=5"), ZValue::Number(N(5)));
  EXPECT_EQ(vars.GetNumber(ZValue(0, "#b")), N(5));
  EXPECT_EQ(Eval("#a[3]=#b+1"), ZValue::Number(N(6)));
  EXPECT_EQ(vars.GetNumber(ZValue(3 * kFixedOne, "#a")), N(6));
  // A name without a subscript means element 0, which is still 0 here.
  EXPECT_EQ(Eval("#a"), ZValue::Number(0));
  EXPECT_EQ(Eval("$s[1]"), ZValue::String(""));
  // A trail byte that looks like markup or a quote stays inside the literal.
  EXPECT_EQ(Eval("\"\x95\x5C\x83\x7D\""), ZValue::String("\x95\x5C\x83\x7D"));
  EXPECT_TRUE(capture.lines.empty());
}

// Stored lines evaluate with the codes kept beside their tokens: the
// answers, the messages and the variables after each case must be those of
// the plain token list.
TEST(StoredExpression, CodesGiveWhatTheTokensGive) {
  // The list mixes valid expressions with faulty ones, such as the undeclared #zz, the subscript 9
  // of a four-element array and an operator without its right side, because both routes must also
  // agree on errors.
  const char* cases[] = {
      "#a[1]+#a[2]*#b",  "#a[1][1]",       "#a[3]=#b+1",         "#a[1]=#a[2]=7",   "#a[#b+1]=#a[1]-1",
      "$s[1]=\"q\"",     "$s[1]+$s",       "$s[1]==\"q\"&#b",   "5[2]+#b",         "\"ab\"[1]+$s",
      "#a[9]+#b",         "#zz[1]=#b",      "#a=$s",              "$s[1]*#b",        "-#a[2]",
      "#b+",              "#a[1]<#a[2]|#zz", "(#a[1]>=2)&(#b!=0)", "$s=$s[1]+\"r\"", "#b[1]",
  };
  // Applied to two separate managers for each case. The expressions assign, so with a shared one
  // the first evaluation would change the input of the second.
  auto setUp = [](ZVariableManager& vars) {
    vars.DefineWork("#a", 4);
    vars.DefineWork("#b", 1);
    vars.DefineWork("$s", 2);
    vars.SetNumber(ZValue(kFixedOne, "#a"), 10 * kFixedOne);
    vars.SetNumber(ZValue(2 * kFixedOne, "#a"), 20 * kFixedOne);
    vars.SetNumber(ZValue(0, "#b"), kFixedOne);
    vars.SetString(ZValue(kFixedOne, "$s"), "p");
  };
  // Flattens all seven elements into one string. The comma after each value keeps neighbours
  // apart, so that 1 and 2 cannot read like 12.
  auto state = [](const ZVariableManager& vars) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += std::to_string(vars.GetNumber(ZValue(i * kFixedOne, "#a"))) + ",";
    out += std::to_string(vars.GetNumber(ZValue(0, "#b"))) + ",";
    for (int i = 0; i < 2; ++i) out += vars.GetString(ZValue(i * kFixedOne, "$s")) + ",";
    return out;
  };
  for (const char* text : cases) {
    std::vector<ZValue> tokens;
    std::string name;
    TokenizeArgument(text, 0, false, nullptr, tokens, name);
    ZScriptStorage storage;
    ZTokenList stored = storage.Tokens(tokens);

    ZVariableManager plainVars, storedVars;
    setUp(plainVars);
    setUp(storedVars);
    zvn::testing::ReportCapture capture;
    ZValue plain = EvaluatePostfix(tokens, plainVars, nullptr);
    // The messages of the first evaluation are set aside and the capture is emptied, so the second
    // one starts with none and the two lists can be compared.
    std::vector<std::string> plainLines = capture.lines;
    capture.lines.clear();
    ZValue fromCodes = EvaluatePostfix(stored, stored.Codes(), storedVars, nullptr);
    EXPECT_EQ(fromCodes, plain) << text;
    EXPECT_EQ(capture.lines, plainLines) << text;
    EXPECT_EQ(state(storedVars), state(plainVars)) << text;
  }
}

// Both operands of a string comparison are read before it, the right one
// first: its messages come first, as do those of a subscript. A true
// comparison of strings gives the smallest number, not one.
TEST_F(ExpressionTest, StringComparisonReadsTheRightOperandFirst) {
  auto undeclared = [](const char* name) {
    return Error(std::string("宣言されていない変数("_sj).append(name).append(") にアクセスした."_sj));
  };
  const std::string range = Error("変数($s) の添え字が宣言された範囲を超えた."_sj);
  struct Case {
    const char* text;
    std::vector<std::string> lines;
    ZValue expected;
  };
  // In the third case the subscript #xc is reported first, then the right operand, then the left.
  // Unreadable operands count as empty strings, which is why two undeclared names compare as
  // equal. An index out of range gives two messages, the range and then the access. In the
  // assignment the right side is read before the target is found missing.
  const Case cases[] = {
      {"$xa==$xb", {undeclared("$xb"), undeclared("$xa")}, ZValue::Number(1)},
      {"$xa!=$xb", {undeclared("$xb"), undeclared("$xa")}, ZValue::Number(0)},
      {"$xa[#xc]==$xb", {undeclared("#xc"), undeclared("$xb"), undeclared("$xa")}, ZValue::Number(1)},
      {"$s[#xc]!=$s[5]", {undeclared("#xc"), range, undeclared("$s")}, ZValue::Number(0)},
      {"\"\"==$xb", {undeclared("$xb")}, ZValue::Number(1)},
      {"$xa==\"\"", {undeclared("$xa")}, ZValue::Number(1)},
      {"$s==#b", {Error("型が一致しない."_sj)}, ZValue::Number(1)},
      {"$xa=$xb", {undeclared("$xb"), undeclared("$xa")}, ZValue::String("")},
  };
  for (const auto& c : cases) {
    capture.lines.clear();
    EXPECT_EQ(Eval(c.text), c.expected) << c.text;
    EXPECT_EQ(capture.lines, c.lines) << c.text;
  }
}

TEST_F(ExpressionTest, ShortCircuitReadsNoUndeclaredOperand) {
  EXPECT_EQ(Eval("0&#zzz"), ZValue::Number(0));
  EXPECT_EQ(Eval("1|#zzz"), ZValue::Number(kFixedOne));
  EXPECT_TRUE(capture.lines.empty());
  // Here the left side does not settle the answer, so the right one is read, reported and taken as
  // 0.
  EXPECT_EQ(Eval("1&#zzz"), ZValue::Number(0));
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error("宣言されていない変数(#zzz) にアクセスした."_sj)});
}

TEST_F(ExpressionTest, ErrorsAreReportedAndGiveTheDefault) {
  struct Case {
    const char* text;
    ZValue expected;
    std::string message;
  };
  // The result need not be 0: what was read before the mistake can survive, as in 2@3, which gives
  // 2, and in 1.2.3, which gives 1.23.
  const Case cases[] = {
      {"1+", ZValue::Number(0), "数式もしくは文字式に誤りがあります."_sj},
      {"\"a\"-\"b\"", ZValue::Number(0), "数式もしくは文字式に誤りがあります."_sj},
      {"!1", ZValue::Number(0), "数式もしくは文字式に誤りがあります."_sj},
      {"1.2.3", ZValue::Number(N(1.23)), "小数点が重複しています."_sj},
      {"#abcde", ZValue::Number(0), "変数名に問題があります."_sj},
      {"2@3", ZValue::Number(N(2)), "不適切な文字が使われています."_sj},
      {"1+\"ab", ZValue::Number(0), "数式もしくは文字式に誤りがあります."_sj},
  };
  for (const auto& c : cases) {
    capture.lines.clear();
    EXPECT_EQ(Eval(c.text), c.expected) << c.text;
    ASSERT_FALSE(capture.lines.empty()) << c.text;
    // Only the first message is compared, since one mistake may lead to further reports.
    EXPECT_EQ(capture.lines[0], Error(c.message)) << c.text;
  }
}

TEST_F(ExpressionTest, TokenizerStopsAndSkipsWholeCharacters) {
  std::vector<ZValue> tokens;
  std::string name;
  // A double-byte character that starts no token is skipped whole, so its
  // trail byte '}' does not end the next argument early.
  std::string text = "1\x81}2,3";
  // The bytes are '1', the pair 0x81 '}', '2', ',' and '3'. The first call takes the 1 and stops
  // behind the pair, at 3; the next reads the 2 and passes the comma, at 5.
  std::size_t pos = TokenizeArgument(text, 0, false, nullptr, tokens, name);
  EXPECT_EQ(pos, 3u);
  pos = TokenizeArgument(text, pos, false, nullptr, tokens, name);
  EXPECT_EQ(pos, 5u);
  EXPECT_EQ(EvaluatePostfix(tokens, vars, nullptr), ZValue::Number(N(2)));
  // A lead byte as the last byte is a single byte.
  pos = TokenizeArgument("\"\x81", 0, false, nullptr, tokens, name);
  EXPECT_EQ(pos, 2u);
  // The list still held the tokens of the argument before, so finding it empty shows that a call
  // replaces them and that an unclosed literal adds none.
  EXPECT_TRUE(tokens.empty());
}

// With the third parameter true the argument names a variable to be written: name receives it and
// the tokens hold only its subscript, which is 0 if none is given. "#a[#b]" gives 5 although #a
// has four elements, so the range is not checked at this stage. Text before the name or a second
// name costs one report but keeps the first name; empty text gives an empty name.
TEST_F(ExpressionTest, OutputModeReadsOneNameAndItsIndex) {
  struct Case {
    const char* text;
    const char* name;
    ZFixed index;
    std::size_t errors;
  };
  const Case cases[] = {
      {"#abc", "#abc", 0, 0},      {" $s [1+1] ", "$s", N(2), 0}, {"#a[#b]", "#a", N(5), 0},
      {"x#a", "#a", 0, 1},         {"", "", 0, 1},              {"#a #b", "#a", 0, 1},
  };
  vars.SetNumber(ZValue(0, "#b"), N(5));
  for (const auto& c : cases) {
    capture.lines.clear();
    std::vector<ZValue> tokens;
    std::string name;
    TokenizeArgument(c.text, 0, true, nullptr, tokens, name);
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(EvaluatePostfix(tokens, vars, nullptr).number, c.index) << c.text;
    EXPECT_EQ(capture.lines.size(), c.errors) << c.text;
  }
}

TEST_F(ExpressionTest, LongTokensAreCutNotOverrun) {
  std::string longString = "\"" + std::string(20000, 'x') + "\"";
  ZValue v = Eval(longString.c_str());
  // Of the 20000 characters 9999 are kept, and the stored text is one character longer than its
  // content.
  EXPECT_EQ(v.text.size(), 1u + 9999u);
  std::string longNumber = std::string(300, '1');
  EXPECT_EQ(Eval(longNumber.c_str()), ZValue::Number(zvn::kFixedMax));
}

}  // namespace
