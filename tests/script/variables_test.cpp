/*
 * Pins down how script variables are declared, found, read and written, including the error
 * reports. A test defines variables in the local, work or game scope of a fresh manager, uses them
 * through references or by name, and compares both the values and the captured report lines. Since
 * reports pile up in the capture, a test clears them before it checks the next group of calls.
 */
#include "script/variables.h"

#include <gtest/gtest.h>

#include "platform/sj.h"
#include "report_capture.h"

namespace {

using zvn::kFixedOne;

ZValue Ref(const char* name, int index = 0) { return ZValue(zvn::IntToFixed(index), name); }

std::string Error(const std::string& text) { return "【エラー】 "_sj + text; }

// The leading # or $ counts as one of the four bytes. So #abcd finds #abc, while #abc and $abc
// remain two variables.
TEST(Variables, NamesAgreeOnTheirFirstFourBytes) {
  zvn::testing::ReportCapture capture;
  ZVariableManager vars;
  vars.DefineWork("#abc", 1);
  vars.DefineWork("$abc", 1);
  vars.SetNumber(Ref("#abcd"), 7 * kFixedOne);
  vars.SetString(Ref("$abc"), "x");
  EXPECT_EQ(vars.GetNumber(Ref("#abc")), 7 * kFixedOne);
  EXPECT_EQ(vars.GetString(Ref("$abcz")), "x");
  EXPECT_TRUE(capture.lines.empty());
}

TEST(Variables, LookupGoesLocalWorkGameWithItsReports) {
  zvn::testing::ReportCapture capture;
  ZVariableManager vars;
  vars.DefineLocal("#cnt", 2);
  vars.DefineWork("#cnt", 10);
  vars.DefineGame("#g", 1);
  // The local #cnt has 2 elements, so subscript 5 is reported there, but the search goes on and
  // the write lands in the work variable of 10.
  vars.SetNumber(Ref("#cnt", 5), 55);
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0], Error("変数(#cnt) の添え字が宣言された範囲を超えた."_sj));
  EXPECT_EQ(vars.GetNumber(Ref("#cnt", 5)), 55);
  vars.SetNumber(Ref("#g"), 3);
  EXPECT_EQ(vars.GetNumberByName("#g", 0), 3);

  capture.lines.clear();
  EXPECT_EQ(vars.GetNumber(Ref("#x")), 0);
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error("宣言されていない変数(#x) にアクセスした."_sj)});

  capture.lines.clear();
  vars.DefineGame("#t", 3);
  // Subscript 3 is one past the end. The game scope reports the range, and as no further scope is
  // left, the variable is then reported as undeclared too.
  EXPECT_EQ(vars.GetNumber(Ref("#t", 3)), 0);
  EXPECT_EQ(capture.lines, (std::vector<std::string>{Error("変数(#t) の添え字が宣言された範囲を超えた."_sj),
                                                      Error("宣言されていない変数(#t) にアクセスした."_sj)}));
  capture.lines.clear();
  EXPECT_EQ(vars.GetNumber(Ref("#t", -1)), 0);
  EXPECT_EQ(capture.lines.size(), 2u);
}

TEST(Variables, DefinitionsAndShadowing) {
  zvn::testing::ReportCapture capture;
  ZVariableManager vars;
  vars.DefineWork("#v", 2);
  vars.SetNumber(Ref("#v", 1), 9);
  // A second declaration is reported and ignored: the size stays 2 and element 1 keeps its 9.
  vars.DefineWork("#v", 5);
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error("既に宣言されている変数(#v) を宣言した."_sj)});
  EXPECT_EQ(vars.WorkScope().Vars().at(MakeNameKey("#v")).numbers.size(), 2u);
  EXPECT_EQ(vars.GetNumber(Ref("#v", 1)), 9);

  vars.DefineLocal("#v", 1);
  EXPECT_EQ(vars.GetNumber(Ref("#v")), 0);
  vars.PushLocalScope();
  // Element 1 lies beyond the one-element local #v, so the 9 can come only from the work variable.
  EXPECT_EQ(vars.GetNumber(Ref("#v", 1)), 9);
  vars.PopLocalScope();
  vars.PopLocalScope();  // the bottom scope stays
  EXPECT_EQ(vars.LocalScope.size(), 1u);

  capture.logged().clear();
  // A name that begins with neither # nor $ goes to the log, as the place followed by the name.
  vars.DefineWork("xyz", 3);
  EXPECT_EQ(capture.logged(), (std::vector<std::string>{"ZScope::Define", "xyz"}));

  // A damaged subscript is cut, so that a declaration cannot take all memory.
  capture.lines.clear();
  vars.DefineGame("$huge", 2000000000);
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error(
                               "変数($huge) の要素数 2000000000 は多すぎるため 1000000 にしました."_sj)});
  EXPECT_EQ(vars.GameScope().Vars().at(MakeNameKey("$huge")).strings.size(), 1000000u);
  // Exactly the limit is still allowed, so no second report appears.
  vars.DefineGame("#most", ZScope::kMaxElements);
  EXPECT_EQ(capture.lines.size(), 1u);
}

// Values that would fall outside the array are dropped without a report. From -2, the 1 and 2 are
// lost and the 3 lands in element 0; from 8, just the 1 and 2 fit.
TEST(Variables, SetNumbersSkipsAndClips) {
  zvn::testing::ReportCapture capture;
  struct Case {
    int start;
    std::vector<ZFixed> expected;
  };
  const Case cases[] = {
      {-2, {3, 4, 5, 0, 0, 0, 0, 0, 0, 0}},
      {0, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0}},
      {8, {0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
      {10, std::vector<ZFixed>(10, 0)},
      {-7, std::vector<ZFixed>(10, 0)},
  };
  for (const auto& c : cases) {
    ZVariableManager vars;
    vars.DefineWork("#arr", 10);
    vars.SetNumbers(Ref("#arr", c.start), {1, 2, 3, 4, 5});
    EXPECT_EQ(vars.WorkScope().Vars().at(MakeNameKey("#arr")).numbers, c.expected) << c.start;
  }
  EXPECT_TRUE(capture.lines.empty());
}

TEST(Variables, KindMismatchesAndLiterals) {
  zvn::testing::ReportCapture capture;
  ZVariableManager vars;
  vars.DefineWork("$s", 1);
  vars.SetString(Ref("$s"), "abc");
  EXPECT_EQ(vars.ToLiteral(Ref("$s")), ZValue::String("abc"));
  EXPECT_EQ(vars.ToLiteral(ZValue::Number(5)), ZValue::Number(5));
  EXPECT_EQ(vars.GetString(ZValue::String("lit")), "lit");
  EXPECT_TRUE(capture.lines.empty());

  // From here on, five calls use the wrong kind, and each adds one report.
  EXPECT_EQ(vars.GetNumber(Ref("$s")), 0);
  EXPECT_EQ(vars.GetString(ZValue::Number(1)), "");
  vars.SetNumber(Ref("$s"), 1);
  // #n was never declared, yet the report is about the kind: the name's first character is judged
  // before any lookup.
  vars.SetStringByName("x", "#n", 0);
  EXPECT_EQ(vars.ToLiteral(ZValue(0, "?")), ZValue::Number(0));
  EXPECT_EQ(capture.lines, std::vector<std::string>(5, Error("型が一致しない."_sj)));
  // The rejected number write left the string untouched.
  EXPECT_EQ(vars.GetString(Ref("$s")), "abc");
}

}  // namespace
