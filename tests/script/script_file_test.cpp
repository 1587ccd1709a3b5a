/*
 * Exercises the loading and running of script files: text lines are joined into blocks, labels and
 * definition lines are indexed, and commands are fetched one at a time. The tests write small
 * files into a temporary base folder, load them and compare line texts, codes, numbers and
 * captured reports. Others run the built-in files whose names start with a colon, the marks for
 * lines already read, and the stack of files used for jumps and subroutine calls. Loading comes
 * first in each case; fetching then moves a position that jumps, rewinds and yields change.
 */
#include "script/script_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "platform/file_path.h"
#include "platform/sj.h"
#include "report_capture.h"
#include "script/command_table.h"
#include "script/file_proxy_store.h"
#include "script/passed_line_marks.h"
#include "script/script_dump.h"
#include "script/script_stack.h"
#include "script/variables.h"

namespace {

using zvn::kFixedOne;

// Builds the line the reporter makes of an error, prefix included, so that expected messages
// compare byte for byte in CP932.
std::string Error(const std::string& text) { return "【エラー】 "_sj + text; }

// A folder of script files, the base folder while the test runs.
class ScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep the folders apart when several test processes
    // run at once.
    m_Dir = std::filesystem::temp_directory_path() /
            ("zvn_script_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_Dir);
    SetBaseFolder(m_Dir.string() + "/");
  }
  void TearDown() override { std::filesystem::remove_all(m_Dir); }

  // Lines joined with CR LF, the last one without.
  void Write(const std::string& name, const std::vector<std::string>& lines) {
    // Binary mode keeps the CR LF pairs and the double-byte characters exactly as given. Since the
    // last line has no line end, each load also covers a file that stops without one.
    std::ofstream out(m_Dir / name, std::ios::binary);
    for (std::size_t i = 0; i < lines.size(); ++i) out << lines[i] << (i + 1 < lines.size() ? "\r\n" : "");
  }

  std::vector<std::string> Texts(const ZScriptFile& f) {
    std::vector<std::string> out;
    for (int i = 0; i < f.GetLineCount(); ++i) out.push_back(f.GetLineText(i));
    return out;
  }

  // GoogleTest builds a new fixture for each test, so the captured lines start empty every time.
  zvn::testing::ReportCapture capture;
  std::filesystem::path m_Dir;
};

TEST_F(ScriptFileTest, ClassifiesLinesAndJoinsTextBlocks) {
  Write("a.zsn", {"; comment", "abc", "#XYZ=1", "", "def#", "ghi", ":1", "jkl&", "mno?", "@CWT 5", "lone", "#", "tail"});
  ZScriptFile f;
  ASSERT_TRUE(f.Load("a.zsn", -1));
  EXPECT_EQ(Texts(f), (std::vector<std::string>{"abcdef#", "ghi", ":1", "jkl&", "mno?", "@CWT 5", "lone#", "tail"}));
  // A joined block carries the number of its last file line, so "abcdef#" is 5 and "lone#" is 12.
  const int numbers[] = {5, 6, 7, 8, 9, 10, 12, 13};
  const int codes[] = {0, 0, -1, 0, 0, CommandCode('C', 'W', 'T'), 0, 0};
  for (int i = 0; i < f.GetLineCount(); ++i) {
    EXPECT_EQ(f.GetLineNumber(i), numbers[i]) << i;
    EXPECT_EQ(f.GetLineCode(i), codes[i]) << i;
  }
  // Eight lines are stored, so index 8 is the first one past the end. Indexes outside the range
  // give -2 or an empty text instead of failing.
  EXPECT_EQ(f.GetLineCode(8), -2);
  EXPECT_EQ(f.GetLineNumber(-1), -2);
  EXPECT_EQ(f.GetLineText(99), "");
  EXPECT_TRUE(capture.lines.empty());
}

TEST_F(ScriptFileTest, EmptyFilesAndMissingFiles) {
  Write("empty.zsn", {});
  Write("defs.zsn", {";x", "#ABC=1", "$ABC=\"a\""});
  // The built-in name is stored as ":null.zan", so this also shows that letter case does not
  // matter in the lookup.
  for (const char* name : {"empty.zsn", "defs.zsn", ":Null.zan"}) {
    ZScriptFile f;
    ASSERT_TRUE(f.Load(name, -1)) << name;
    int code;
    unsigned index;
    // A false fetch alone may be just a pause, so IsEnded has to confirm that nothing is left to
    // run.
    EXPECT_FALSE(f.FetchNextLine(code, index));
    EXPECT_TRUE(f.IsEnded()) << name;
  }
  ZScriptFile f;
  EXPECT_FALSE(f.Load("sub/missing.zsn", -1));
  // A failed load still records the name and folder it was asked for.
  EXPECT_EQ(f.GetFileName(), "sub/missing.zsn");
  EXPECT_EQ(f.GetFolder(), "sub/");
  EXPECT_FALSE(f.Load(":nothing.zsn", -1));
  EXPECT_TRUE(capture.lines.empty());  // a missing file is a normal answer here
}

// Every label of files of 0 to 40 labels is found, and no name before,
// between or after them.
TEST_F(ScriptFileTest, EveryLabelIsFoundAndNothingBetween) {
  const auto label = [](int n) { return std::string(":").append(std::to_string(n)); };
  // Trying each count from 0 to 40 covers odd, even, empty and single-entry tables, where a search
  // that halves its range tends to go wrong at the edges. Each label is followed by a command, so
  // label number i sits at line index 2 * i.
  for (int count = 0; count <= 40; ++count) {
    std::vector<std::string> lines;
    // Even numbers from 10, so that odd ones fall between them.
    for (int i = 0; i < count; ++i) lines.insert(lines.end(), {label(10 + 2 * i), "@CED"});
    Write("n.zsn", lines);
    ZScriptFile f;
    ASSERT_TRUE(f.Load("n.zsn", -1));
    for (int i = 0; i < count; ++i) EXPECT_EQ(f.FindLabel(label(10 + 2 * i)), 2 * i) << count;
    // Running to i == count adds one name past the last label: with 3 labels, 10, 12 and 14, the
    // misses are 9, 11, 13 and 15.
    for (int i = 0; i <= count; ++i) EXPECT_EQ(f.FindLabel(label(9 + 2 * i)), -1) << count;
    // ":0" sorts before the labels and ":~" after them, as '~' is higher than any digit in byte
    // order.
    EXPECT_EQ(f.FindLabel(":0"), -1) << count;
    EXPECT_EQ(f.FindLabel(":~"), -1) << count;
  }
}

TEST_F(ScriptFileTest, LabelsFirstWinsLongOnesAreDropped) {
  Write("l.zsn", {":A", "one", ":A", "two", ":ABCD", ":0", ":05", ":5", ":999", ":A00", ":Z99", ":B01"});
  ZScriptFile f;
  ASSERT_TRUE(f.Load("l.zsn", -1));
  // The overlong label is reported and its line is dropped altogether, so ":0", sixth in the file,
  // gets index 4.
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error("長すぎるラベル(:ABCD)が定義されている."_sj)});
  EXPECT_EQ(f.FindLabel(":A"), 0);
  EXPECT_EQ(f.FindLabel(":ABCD"), -1);
  // An empty label name stands for the start of the file.
  EXPECT_EQ(f.FindLabel(""), 0);
  EXPECT_EQ(f.FindLabel(":Q"), -1);
  struct Case {
    int n, index;
  };
  // A number of 1000 or more is looked up with a letter for its hundreds, A for 10 up to Z for 35:
  // 1101 is ":B01" and 3599 is ":Z99", the highest possible. Below that the plain digits are used
  // without leading zeros, so 5 finds ":5" at index 6 and not ":05" at 5.
  const Case cases[] = {{0, 4}, {5, 6}, {999, 7}, {1000, 8}, {3599, 9}, {1101, 10}, {1099, -1}, {3600, -1}, {-1, -1}, {50, -1}};
  for (const auto& c : cases) EXPECT_EQ(f.FindNumberedLabel(c.n), c.index) << c.n;

  int code;
  unsigned index;
  // A failed jump leaves the file at its end instead of where it was, so that execution cannot run
  // on from the old place.
  EXPECT_EQ(f.JumpToLabel(":Q"), -1);
  EXPECT_FALSE(f.FetchNextLine(code, index));
  EXPECT_TRUE(f.IsEnded());
  f.Rewind();
  EXPECT_EQ(f.JumpToLabel(":5"), 6);
  ASSERT_TRUE(f.FetchNextLine(code, index));
  // The jump lands on the label line itself, which is fetched like any other line.
  EXPECT_EQ(index, 6u);
  EXPECT_EQ(code, kLineCodeLabel);
}

TEST_F(ScriptFileTest, DefinitionLinesCollectValues) {
  Write("d.zdf", {"#ABC=1.5,-2, 007", "#ABC=1", "#EMP=", "$STR=x", "$QQQ=\"a\"\"b\",  \"c\" \"d\" , ,\"e,f\"",
                  "#AB=1", "#NOEQUALS", "#TUP=1,2,3,4,5", "$T2=\"\x95\x5C\""});
  ZScriptFile f;
  ASSERT_TRUE(f.Load("d.zdf", -1));
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error("等号 = のない定義行があります."_sj)});
  // at() throws when a key is missing, so a lost definition fails the test here instead of
  // comparing as an empty list.
  auto numbers = [&](const char* key) { return f.Definitions().at(MakeNameKey(key)).Numbers; };
  auto strings = [&](const char* key) { return f.Definitions().at(MakeNameKey(key)).Strings; };
  // Two lines with the same key add up to one list, the values of the second after those of the
  // first.
  EXPECT_EQ(numbers("#ABC"), (std::vector<ZFixed>{150000000, -2 * kFixedOne, 7 * kFixedOne, kFixedOne}));
  EXPECT_EQ(numbers("#EMP"), std::vector<ZFixed>{0});
  EXPECT_EQ(strings("$STR"), std::vector<std::string>{""});
  // A doubled quote stands for one quote, neighbouring strings are joined, a blank place between
  // commas gives an empty string, and a comma inside quotes does not separate.
  EXPECT_EQ(strings("$QQQ"), (std::vector<std::string>{"a\"b", "cd", "", "e,f"}));
  EXPECT_EQ(strings("$T2="), std::vector<std::string>{"\x95\x5C"});

  ZFixed v = 0;
  // The key is four characters long, so the short name "#AB" has to be asked for with its equals
  // sign. When nothing is found the default is still stored.
  EXPECT_FALSE(f.GetNumber("#AB", v, -5));
  EXPECT_EQ(v, -5);
  EXPECT_TRUE(f.GetNumber("#AB=", v, 0));
  EXPECT_EQ(v, kFixedOne);

  ZFixed tuple[2];
  // Selecting a definition sets a read position that each Next call moves on. Taking 1,2,3,4,5 in
  // pairs gives 0 for the two full pairs, -1 for the pair that gets the 5 and a filler 0, and 1
  // once no value is left.
  f.SelectDefinition("#TUP");
  EXPECT_EQ(f.NextNumbers(tuple, 2), 0);
  EXPECT_EQ(f.NextNumbers(tuple, 2), 0);
  EXPECT_EQ(tuple[1], 4 * kFixedOne);
  EXPECT_EQ(f.NextNumbers(tuple, 2), -1);
  EXPECT_EQ(tuple[0], 5 * kFixedOne);
  EXPECT_EQ(tuple[1], 0);
  // The short pair is logged with the file and key, and the two full ones before it log nothing.
  EXPECT_EQ(capture.logged(), std::vector<std::string>{"d.zdf の定義行 #TUP の引数の個数が不正."_sj});
  EXPECT_EQ(f.NextNumbers(tuple, 2), 1);
  std::string s;
  f.SelectDefinition("$QQQ");
  EXPECT_TRUE(f.NextString(s, "?"));
  EXPECT_EQ(s, "a\"b");
  std::string pair[3];
  // One string was taken already, so the three left fill the request exactly.
  EXPECT_EQ(f.NextStrings(pair, 3), 0);
  EXPECT_EQ(pair[2], "e,f");
}

// A long run of commands is broken off after 999 fetches so that a script loop gives control back
// to its caller. The false result is a pause and not the end: the next fetch carries on at index
// 999, and a Yield makes the following fetch pause in the same way.
TEST_F(ScriptFileTest, FetchYieldsAfter999Lines) {
  std::vector<std::string> lines(1500, "@CCP");
  Write("loop.zsn", lines);
  ZScriptFile f;
  ASSERT_TRUE(f.Load("loop.zsn", -1));
  int code;
  unsigned index = 0;
  int fetched = 0;
  while (f.FetchNextLine(code, index)) ++fetched;
  EXPECT_EQ(fetched, 999);
  ASSERT_TRUE(f.FetchNextLine(code, index));
  EXPECT_EQ(index, 999u);
  f.Yield();
  EXPECT_FALSE(f.FetchNextLine(code, index));
  ASSERT_TRUE(f.FetchNextLine(code, index));
  EXPECT_EQ(index, 1000u);

  ZScriptFile late;
  // A start line equal to the number of lines counts as past the end, so the file is ended right
  // after loading.
  ASSERT_TRUE(late.Load("loop.zsn", 1500));
  EXPECT_TRUE(late.IsEnded());
  ZScriptFile copy;
  // The copy starts at the line given here, not at the position the original had reached.
  copy.CopyFrom(f, 1499);
  ASSERT_TRUE(copy.FetchNextLine(code, index));
  EXPECT_EQ(index, 1499u);
  EXPECT_FALSE(copy.FetchNextLine(code, index));
}

// A copy has to keep the parsed arguments as well as the line texts. Evaluating them after the
// original has been reloaded and destroyed would expose any list or string still held in the
// original's storage.
TEST_F(ScriptFileTest, CopiesKeepTheirLinesWhenTheOriginalGoes) {
  Write("a.zsn", {":1", "@CWT #v+1", "@CSA $s,\"a text longer than a short string\"", "Text line#"});
  Write("b.zsn", {"@CED"});
  ZVariableManager vars;
  vars.DefineWork("#v", 1);
  vars.DefineWork("$s", 1);
  ZScriptFile copy;
  {
    ZScriptFile original;
    ASSERT_TRUE(original.Load("a.zsn", -1));
    copy.CopyFrom(original, 1);
    ASSERT_TRUE(original.Load("b.zsn", -1));  // the original's lines are replaced, then destroyed
  }
  ASSERT_EQ(copy.GetLineCount(), 4);
  EXPECT_EQ(copy.GetLineText(2), "@CSA $s,\"a text longer than a short string\"");
  EXPECT_EQ(copy.GetLineText(3), "Text line#");
  EXPECT_EQ(copy.FindLabel(":1"), 0);
  copy.EvaluateArguments(1, vars);
  // #v was defined but never set, so it counts as 0 and "#v+1" gives 1.
  EXPECT_EQ(copy.Argument, std::vector<ZValue>{ZValue::Number(kFixedOne)});
  // Each evaluation replaces the values of the one before, which is why the list is checked
  // between the calls.
  copy.EvaluateArguments(2, vars);
  ASSERT_EQ(copy.Argument.size(), 2u);
  EXPECT_EQ(copy.Argument[1], ZValue::String("a text longer than a short string"));
}

TEST_F(ScriptFileTest, ReloadingStoresTheSameLines) {
  // A file loaded again fills its storage anew: what a fresh load stores.
  std::vector<std::string> a = {":1", "@CWT #v*2+1", "@CSA $s,\"a text longer than a short string\"", "Text#"};
  std::vector<std::string> b = {":2", "@CSS $s,\"another text, longer than the first one\"", "@CIF #v>3,\":2\""};
  // The extra lines make this file far larger than the other, so switching between them makes the
  // reused storage both shrink and grow.
  for (int i = 0; i < 300; ++i) b.push_back("@CSS #v,#v+" + std::to_string(i));
  Write("a.zsn", a);
  Write("b.zsn", b);
  // Each reference listing comes from a new object, so it cannot carry anything over from an
  // earlier load.
  auto dump = [](const char* name) {
    ZScriptFile f;
    EXPECT_TRUE(f.Load(name, -1));
    return DumpScriptFile(f, {});
  };
  const std::string wantA = dump("a.zsn"), wantB = dump("b.zsn");
  ZScriptFile f;
  for (const char* name : {"b.zsn", "a.zsn", "b.zsn", "a.zsn"}) {
    ASSERT_TRUE(f.Load(name, -1));
    EXPECT_EQ(DumpScriptFile(f, {}), name[0] == 'a' ? wantA : wantB) << name;
  }
}

TEST_F(ScriptFileTest, LongLinesAndLongTextBlocks) {
  std::string longText(60000, 'x');
  Write("long.zsn", {"@CCP", longText, longText + "#", "@CED", std::string(150000, 'y'), "@CCP"});
  ZScriptFile f;
  ASSERT_TRUE(f.Load("long.zsn", -1));
  ASSERT_EQ(f.GetLineCount(), 3);
  EXPECT_EQ(f.GetLineText(1).size(), ZScriptFile::kTextBlockLimit);
  EXPECT_EQ(f.GetLineCode(2), CommandCode('C', 'E', 'D'));
  ASSERT_EQ(capture.lines.size(), 2u);
  EXPECT_EQ(capture.lines[0], Error("ファイル long.zsn の 3 行目で文章が長すぎるため、切り詰めました."_sj));
  EXPECT_EQ(capture.lines[1], Error("ファイル long.zsn の 5 行目が長すぎるため、そこで読み込みを終えました."_sj));

  // A text block is cut at a character boundary, never inside a double-byte character.
  std::string kanji;
  while (kanji.size() < 50000) kanji += "\x88\x9F";
  Write("kanji.zsn", {"ab" + kanji, kanji + "?"});
  ASSERT_TRUE(f.Load("kanji.zsn", -1));
  // The joined text would have 100003 bytes. The cut falls after byte 99998, which leaves the
  // final two bytes as one whole character and drops the closing "?".
  EXPECT_EQ(f.GetLineText(0).size(), 99998u);
  EXPECT_EQ(f.GetLineText(0).substr(99996), "\x88\x9F");
}

TEST_F(ScriptFileTest, InMemoryFilesByteForByte) {
  const ZFileProxyStore& store = FileProxyStore();
  std::vector<std::string> names;
  for (const auto& e : store.Proxies()) names.push_back(e.FileName);
  EXPECT_EQ(names, (std::vector<std::string>{":null.zan", ":default.zsn", ":default.zmn", ":normal.zmn", ":two.zdg",
                                             ":twosel.zdg", ":threesel.zdg", ":four.zdg"}));
  // The tests that add and restore entries use a store of their own, so the one returned here
  // still holds its built-in contents.
  EXPECT_FALSE(store.IsModified());
  // The index from Find goes straight into the vector, so the names asked for must exist. The
  // lines are returned as a copy.
  auto lines = [&](const char* name) { return store.Proxies()[static_cast<std::size_t>(store.Find(name))].Lines; };
  EXPECT_EQ(lines(":Default.zsn"), (std::vector<std::string>{"@CIP 100", "@CED"}));
  EXPECT_EQ(lines(":Default.zmn"),
            (std::vector<std::string>{
                "$MNS = \"\xCC\xA7\xB2\xD9(&F)\",     \".\x8F\x49\x97\xB9(&Q)\"",
                "$MNS = \"\x89\xE6\x96\xCA\x95\x5C\x8E\xA6(&V)\", \".\xB3\xA8\xDD\xC4\xDE\xB3(&W)\", \".\xCC\xD9\xBD\xB8\xD8\xB0\xDD(&F)\"",
                "$MNS = \"\xBB\xB3\xDD\xC4\xDE(&S)\",    \".\xCE\xDE\xD8\xAD\xB0\xD1(&V)...\"",
                "$MNS = \"\xCD\xD9\xCC\xDF(&H)\",     \".\xCD\xD9\xCC\xDF(&H)\", \".\", \".\xCE\xB0\xD1\xCD\xDF\xB0\xBC\xDE\x82\xF0\x95\x5C\x8E\xA6(&U)\", \".\xCA\xDE\xB0\xBC\xDE\xAE\xDD\x8F\xEE\x95\xF1(&U)\", \".\", \".\xBC\xBD\xC3\xD1\x82\xCC\xCA\xDE\xB0\xBC\xDE\xAE\xDD(&S)\"",
                "#MNF = 0,15,  0,22,23,  0,41,  0,51,0,52,53,0,54,"}));
  // This tail is shared by the dialogs below: a label, four rounds of four commands and an end, 18
  // lines in all.
  const std::vector<std::string> animation = {":2",         "@ADR 2,0,0", "@CWT 100", "@AER", "@CWT 80",    "@ADR 2,0,0",
                                              "@CWT 100",   "@AER",       "@CWT 80",  "@ADR 2,0,0", "@CWT 100", "@AER",
                                              "@CWT 80",    "@ADR 2,0,0", "@CWT 100", "@AER",       "@CWT 80",  "@CED"};
  std::vector<std::string> four = {"#TFC=0,1,100,101,102,103",
                                   "#TXA=5,5,180,90",
                                   "$TDF=\"<FONT=0><SIZE=20><TRACK=-3><FEED=0><S><ALIGN=center>\"",
                                   "#TBP=0,0,0,0",
                                   "$CGF=\"<190*96:0000FF:150>\"",
                                   "#ALL=0,0",
                                   "#EFC=1,10,10,3,0,0,0,0",
                                   "#EFC=2,10,10,1,0,200,0,0",
                                   "#POS=0,0,0",
                                   "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2, 102,-1,-1,1,2, 103,-1,-1,1,2",
                                   "#BTR=100,2, 101,2, 102,2, 103,2",
                                   "#BCP=1"};
  four.insert(four.end(), animation.begin(), animation.end());
  EXPECT_EQ(lines(":FOUR.zdg"), four);
  // The 12 definitions before the tail are part of the stored text but not of the script lines.
  EXPECT_EQ(lines(":TWO.zdg").size(), 12u + animation.size());
  EXPECT_EQ(lines(":TwoSel.zdg")[0], "#TFC=0,1,100,101,102");
  EXPECT_EQ(lines(":ThreeSel.zdg").size(), 11u + animation.size());
  EXPECT_EQ(lines(":Normal.zmn")[5], "#MNF = 0,11,12,0,15,  0,22,23,  0,31,32,0,33,34,35,  0,41,42,  0,51,0,52,53,0,54,");

  ZScriptFile f;
  ASSERT_TRUE(f.Load(":DEFAULT.ZSN", -1));
  EXPECT_EQ(f.GetFolder(), "");
  EXPECT_EQ(f.GetLineCode(0), CommandCode('C', 'I', 'P'));
  ASSERT_TRUE(f.Load(":two.zdg", -1));
  ZFixed v;
  EXPECT_TRUE(f.GetNumber("#BCP", v, 0));
  // With the definitions taken out, the label comes first and 18 lines are left.
  EXPECT_EQ(f.FindLabel(":2"), 0);
  EXPECT_EQ(f.GetLineCount(), 18);
  EXPECT_TRUE(capture.lines.empty());
}

// Register returns 0 for each file, and the marks ignore the file number, so all files share one
// set of lines. Within a test, line marks can therefore be checked for one file only.
class RecordingMarks : public ZPassedLineMarks {
 public:
  int Register(const std::string& name, int count) override {
    registered.push_back(name + ":" + std::to_string(count));
    return 0;
  }
  bool IsPassed(int, int line) override { return passed.count(line) != 0; }
  void SetPassed(int, int line) override { passed.insert(line); }
  std::vector<std::string> registered;
  std::set<int> passed;
};

TEST_F(ScriptFileTest, ScenarioFilesRegisterForAlreadyReadMarks) {
  RecordingMarks marks;
  // Files register while they load, so the marks have to be in place before the first Load.
  SetPassedLineMarks(&marks);
  Write("s.ZSN", {"a#", "b#"});
  Write("s.zdf", {"a#"});
  ZScriptFile f, g, d;
  ASSERT_TRUE(f.Load("s.ZSN", -1));
  ASSERT_TRUE(g.Load(":Default.zsn", -1));
  ASSERT_TRUE(d.Load("s.zdf", -1));
  // The scenario extension counts in either letter case and for built-in files too, while the
  // definition file stays unregistered and has the index -1.
  EXPECT_EQ(marks.registered, (std::vector<std::string>{"s.ZSN:2", ":Default.zsn:2"}));
  EXPECT_EQ(d.GetPassedLineIndex(), -1);
  int code;
  unsigned index;
  // Starting from true shows that the first fetch really writes false. A fetch with this pointer
  // first reports the mark and then sets it, so the same line reads true after the rewind.
  bool read = true;
  ASSERT_TRUE(f.FetchNextLine(code, index, &read));
  EXPECT_FALSE(read);
  f.Rewind();
  ASSERT_TRUE(f.FetchNextLine(code, index, &read));
  EXPECT_TRUE(read);
  ASSERT_TRUE(f.FetchNextLine(code, index));
  f.Rewind();
  f.FetchNextLine(code, index);
  ASSERT_TRUE(f.FetchNextLine(code, index, &read));
  EXPECT_FALSE(read);  // a fetch without the request leaves no mark
  // The marks object is local, so it has to be taken out again before it goes away.
  SetPassedLineMarks(nullptr);
}

TEST_F(ScriptFileTest, StackJumpsCallsAndReturns) {
  // The progress messages that start with ">>>" count as warnings, so they have to be switched on
  // for the comparisons below and off again at the end.
  SetReportShowWarning(true);
  Write("main.zsn", {"@CCP", ":S", "@CED"});
  Write("sub.zsn", {"@CCP", ":X", "@CCP"});
  ZScriptStack stack;
  // An empty name on an empty stack brings in the built-in default script as the first frame.
  stack.JumpToFile("");
  ASSERT_EQ(stack.Size(), 1);
  EXPECT_EQ(stack.Top().GetFileName(), ":Default.zsn");
  EXPECT_EQ(stack.Top().GetLineCount(), 2);

  stack.JumpToFile("main.zsn");
  EXPECT_EQ(stack.Size(), 1);
  int code;
  unsigned index;
  // Moves off the first line, so that the fetch after the next jump can prove the rewind.
  stack.Top().FetchNextLine(code, index);
  capture.lines.clear();
  // A jump to the file already on top, whatever its letter case, rewinds it instead of adding a
  // frame.
  stack.JumpToFile("MAIN.zsn");
  EXPECT_EQ(capture.lines, std::vector<std::string>{">>> main.zsn を初期化しています."_sj});
  ASSERT_TRUE(stack.Top().FetchNextLine(code, index));
  EXPECT_EQ(index, 0u);

  stack.CallSubroutine("sub.zsn", ":X");
  ASSERT_EQ(stack.Size(), 2);
  ASSERT_TRUE(stack.Top().FetchNextLine(code, index));
  EXPECT_EQ(index, 1u);
  // A call into a file lower on the stack copies that frame instead of reading the file.
  std::filesystem::remove(m_Dir / "main.zsn");
  stack.CallSubroutine("main.zsn", ":S");
  ASSERT_EQ(stack.Size(), 3);
  EXPECT_EQ(stack.Top().GetLineCount(), 3);
  // The copied frame starts at ":S", index 1, and takes no position from the frame it came from.
  EXPECT_EQ(stack.Top().GetExecLine(), 1u);
  capture.lines.clear();
  // The message names the file being left, here the copy of main.zsn, and sub.zsn is on top again.
  stack.ReturnFromSubroutine();
  EXPECT_EQ(capture.lines, std::vector<std::string>{">>> ファイル main.zsn で定義されたサブルーチンから復帰しています."_sj});
  stack.JumpToFile("main.zsn");  // copied from the bottom frame
  EXPECT_EQ(stack.Top().GetLineCount(), 3);
  stack.ReturnFromSubroutine();
  capture.lines.clear();
  // Only the bottom frame is left, so this return is reported and the frame stays.
  stack.ReturnFromSubroutine();
  EXPECT_EQ(stack.Size(), 1);
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error("サブルーチンを呼び出していないのに、サブルーチンから戻ろうとしています."_sj)});
  SetReportShowWarning(false);
}

TEST_F(ScriptFileTest, MissingFilesAndLabelsOfTheStackAreReported) {
  Write("sub.zsn", {"@CCP"});
  ZScriptStack stack;
  // A file that cannot be loaded still takes a frame, one that is already ended, so a later fetch
  // just returns false. The same goes for a missing label, and the two failed calls below bring
  // the stack to three frames.
  stack.JumpToFile("none.zsn");
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error("ファイル none.zsn が見つかりません."_sj)});
  int code;
  unsigned index;
  EXPECT_FALSE(stack.Top().FetchNextLine(code, index));
  capture.lines.clear();
  stack.CallSubroutine("sub.zsn", ":Q");
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error("ファイル sub.zsn にラベル :Q がありません."_sj)});
  EXPECT_FALSE(stack.Top().FetchNextLine(code, index));
  capture.lines.clear();
  stack.CallSubroutine("gone.zsn", ":Q");
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error("ファイル gone.zsn が見つかりません."_sj)});
  EXPECT_EQ(stack.Size(), 3);
}

}  // namespace

namespace {

TEST(FileProxyStore, AddingRestoringAndNames) {
  ZFileProxyStore store;
  EXPECT_FALSE(store.IsModified());
  // An empty name and a name without the leading colon are refused with different negative codes.
  EXPECT_EQ(store.AddProxy(""), -1);
  EXPECT_EQ(store.AddProxy("x.zsn"), -2);
  int index = store.AddProxy(":Mine.ZSN");
  EXPECT_TRUE(store.IsModified());
  store.AddLine(index, "@CED");
  // A line for an index that does not exist is dropped without an error.
  store.AddLine(99, "ignored");
  EXPECT_EQ(store.Find(":mine.zsn"), index);
  // Adding a name that exists in another letter case returns the same index and empties its lines,
  // ready to be filled anew.
  EXPECT_EQ(store.AddProxy(":MINE.zsn"), index);
  EXPECT_TRUE(store.Proxies()[static_cast<std::size_t>(index)].Lines.empty());
  // A trail byte of a double-byte character is not lower-cased.
  int kanji = store.AddProxy(":\x83\x41.zsn");
  EXPECT_EQ(store.Proxies()[static_cast<std::size_t>(kanji)].FileName, ":\x83\x41.zsn");

  std::size_t count = store.Proxies().size();
  // An empty list leaves the store as it is, whereas a filled one replaces all entries, the
  // built-in ones included.
  store.RestoreEntries({});
  EXPECT_EQ(store.Proxies().size(), count);
  store.RestoreEntries({{":a.zsn", {"@CED"}}});
  ASSERT_EQ(store.Proxies().size(), 1u);
  EXPECT_EQ(store.Find(":A.zsn"), 0);
}

}  // namespace
