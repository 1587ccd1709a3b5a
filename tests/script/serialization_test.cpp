/*
 * Checks that script variables, the call stack and the proxy store survive a save and a load
 * through an in-memory serializer. FakeSerializer keeps the written groups and a trace of item
 * names, so a test can compare the exact layout and then hand the same data to a second instance.
 * Damaged or missing data is made by filling the groups by hand or leaving them empty. The stack
 * tests also need real script files, because loading a frame looks up its file again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fake_serializer.h"
#include "platform/file_path.h"
#include "platform/sj.h"
#include "report_capture.h"
#include "script/file_proxy_store.h"
#include "script/script_stack.h"
#include "script/variables.h"

namespace {

using zvn::kFixedOne;
using zvn::testing::FakeSerializer;

// Builds a reference to one element of a named variable. The subscript travels in the number part
// of the value, so it must be in fixed point.
ZValue Ref(const char* name, int index = 0) { return ZValue(zvn::IntToFixed(index), name); }

TEST(VariableState, SnapshotLayoutAndRoundTrip) {
  zvn::testing::ReportCapture capture;
  ZVariableManager vars;
  vars.DefineWork("#w", 2);
  vars.DefineWork("$w", 1);
  vars.DefineGame("#g", 1);
  vars.SetNumber(Ref("#w", 1), 5 * kFixedOne);
  vars.SetString(Ref("$w"), "text");
  vars.DefineLocal("#l", 1);
  vars.PushLocalScope();
  vars.DefineLocal("#m", 3);
  vars.SetNumber(Ref("#m", 2), -7);

  FakeSerializer s;
  // The game variable #g is defined but does not show up in the trace: SaveState writes the work
  // scope and the local scopes, and game variables go through SaveGameScope.
  vars.SaveState(s);
  EXPECT_EQ(s.trace, (std::vector<std::string>{
                         "VWD[0]", "DWORD VarData.size()", "VAR ", "vector<__int64> VarData.numbers",
                         "vector<string> VarData.strings", "VAR ", "vector<__int64> VarData.numbers",
                         "vector<string> VarData.strings", "VAR[0]", "DWORD LocalScope.size()", "VLC[0]",
                         "DWORD VarData.size()", "VAR ", "vector<__int64> VarData.numbers",
                         "vector<string> VarData.strings", "VLC[1]", "DWORD VarData.size()", "VAR ",
                         "vector<__int64> VarData.numbers", "vector<string> VarData.strings"}));
  // The keys go in ascending unsigned order: '#' (0x23) before '$' (0x24).
  EXPECT_EQ(std::get<std::uint32_t>(s.groups[0].items[1]), MakeNameKey("#w"));

  ZVariableManager loaded;
  // The target starts out different on purpose, with a foreign work variable and four local
  // scopes. Loading must replace both, leaving two scopes and no #old.
  loaded.DefineWork("#old", 1);
  loaded.PushLocalScope();
  loaded.PushLocalScope();
  loaded.PushLocalScope();
  loaded.LoadState(s);
  EXPECT_EQ(loaded.LocalScope.size(), 2u);
  EXPECT_EQ(loaded.GetNumber(Ref("#w", 1)), 5 * kFixedOne);
  EXPECT_EQ(loaded.GetString(Ref("$w")), "text");
  EXPECT_EQ(loaded.GetNumber(Ref("#m", 2)), -7);
  EXPECT_EQ(loaded.WorkScope().Vars().count(MakeNameKey("#old")), 0u);
  EXPECT_TRUE(capture.lines.empty());
}

// Loading game variables merges by name, unlike the work scope: #a is overwritten, #b is created,
// and #c, which the data lacks, keeps its 3.
TEST(VariableState, GameScopeMergesAndDamagedCountsStop) {
  ZVariableManager vars;
  vars.DefineGame("#a", 1);
  vars.DefineGame("#b", 1);
  vars.SetNumber(Ref("#a"), 1);
  vars.SetNumber(Ref("#b"), 2);
  FakeSerializer s;
  vars.SaveGameScope(s);
  EXPECT_EQ(s.trace.front(), "VGM[0]");

  ZVariableManager other;
  other.DefineGame("#a", 1);
  other.DefineGame("#c", 1);
  other.SetNumber(Ref("#c"), 3);
  other.LoadGameScope(s);
  EXPECT_EQ(other.GetNumber(Ref("#a")), 1);
  EXPECT_EQ(other.GetNumber(Ref("#b")), 2);
  EXPECT_EQ(other.GetNumber(Ref("#c")), 3);

  // Counts far beyond the data create nothing beyond the data.
  FakeSerializer damaged;
  // The count promises four billion variables, but one follows. The load has to stop where the
  // items end and keep the one it read.
  damaged.groups.push_back({"VWD", 0, {std::uint32_t{4000000000u}, MakeNameKey("#x"), std::vector<ZFixed>{9},
                                       std::vector<std::string>{}}});
  // Likewise four billion local scopes are announced and one VLC group exists, so one scope
  // results.
  damaged.groups.push_back({"VAR", 0, {std::uint32_t{4000000000u}}});
  damaged.groups.push_back({"VLC", 0, {std::uint32_t{0}}});
  ZVariableManager target;
  target.LoadState(damaged);
  EXPECT_EQ(target.WorkScope().Vars().size(), 1u);
  EXPECT_EQ(target.LocalScope.size(), 1u);

  FakeSerializer none;
  target.LoadState(none);
  EXPECT_EQ(target.LocalScope.size(), 1u);  // never empty
}

class StackStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test programs that run at the same time out of each
    // other's files.
    m_Dir = std::filesystem::temp_directory_path() / ("zvn_state_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
    SetBaseFolder(m_Dir.string() + "/");
    std::ofstream(m_Dir / "main.zsn", std::ios::binary) << "@CCP\r\n:S\r\n@CCP\r\n@CED";
    std::ofstream(m_Dir / "sub.zsn", std::ios::binary) << "@CCP\r\n:X\r\n@CCP";
  }
  void TearDown() override { std::filesystem::remove_all(m_Dir); }

  zvn::testing::ReportCapture capture;
  std::filesystem::path m_Dir;
};

TEST_F(StackStateTest, FramesAreSavedAndReadAnew) {
  ZScriptStack stack;
  stack.JumpToFile("main.zsn");
  int code;
  unsigned index;
  stack.Top().FetchNextLine(code, index);
  stack.CallSubroutine("sub.zsn", ":X");
  stack.Top().SubCallArg = {ZValue::Number(3), ZValue::String("s")};
  stack.CallSubroutine("sub.zsn", ":Q");  // a missing label: the frame has ended
  FakeSerializer s;
  stack.Save(s);
  EXPECT_EQ(std::vector<std::string>(s.trace.begin(), s.trace.begin() + 8),
            (std::vector<std::string>{"SFL[0]", "DWORD ScriptFile_size", "SCF[0]", "string m_FileName", "int m_ExecLine",
                                      "vector<ZValue> Argument", "vector<ZValue> SubCallArg",
                                      "vector<ZValue> SubCallRet"}));

  FakeSerializer again = s;  // a loaded block is used up
  ZScriptStack loaded;
  loaded.JumpToFile("sub.zsn");
  loaded.Load(s);
  ASSERT_EQ(loaded.Size(), 3);
  EXPECT_EQ(loaded.Frames()[0].GetFileName(), "main.zsn");
  EXPECT_EQ(loaded.Frames()[0].GetExecLine(), 1u);
  // Lines count from 0, so 1 is the line of the label :X in sub.zsn.
  EXPECT_EQ(loaded.Frames()[1].GetExecLine(), 1u);
  EXPECT_EQ(loaded.Frames()[1].SubCallArg, (std::vector<ZValue>{ZValue::Number(3), ZValue::String("s")}));
  EXPECT_FALSE(loaded.Top().FetchNextLine(code, index));
  EXPECT_TRUE(loaded.Top().IsEnded());

  capture.lines.clear();
  // With the file gone, both frames that run sub.zsn report it, hence two lines, yet they stay on
  // the stack and the depth is still 3.
  std::filesystem::remove(m_Dir / "sub.zsn");
  loaded.Load(again);
  EXPECT_EQ(loaded.Size(), 3);
  EXPECT_EQ(capture.lines, std::vector<std::string>(2, "【エラー】 ファイル sub.zsn が見つかりません."_sj));
}

TEST(ProxyStoreState, UnmodifiedStoreSavesNothing) {
  ZFileProxyStore store;
  FakeSerializer s;
  store.Save(s);
  ASSERT_EQ(s.groups.size(), 1u);
  EXPECT_EQ(s.groups[0].tag, "FPX");
  EXPECT_EQ(s.groups[0].items.size(), 1u);
  std::size_t count = store.Proxies().size();
  store.Load(s);
  EXPECT_EQ(store.Proxies().size(), count);

  // Adding a proxy makes the store write its contents, and the new entry arrives last in the other
  // store.
  store.AddLine(store.AddProxy(":extra.zsn"), "@CED");
  FakeSerializer t;
  store.Save(t);
  ZFileProxyStore other;
  other.Load(t);
  ASSERT_EQ(other.Proxies().size(), count + 1);
  EXPECT_EQ(other.Proxies().back().Lines, std::vector<std::string>{"@CED"});
}

}  // namespace
