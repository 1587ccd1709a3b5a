/*
 * Checks the wording of the report functions and the rules that decide whether a line is shown,
 * dropped or opens the window. Reports reach a process-wide sink; RecordingSink takes the window's
 * place and keeps lines and open attempts in memory. The main fixture installs it with stderr and
 * warnings off, and detaches it after each test. The last test turns stderr on and uses a small
 * file tree to check the additional line about the places searched.
 */
#include "platform/reporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sj.h"

namespace {

// Open may fail and leave Exists false, as a real window does in full screen, so a reporter has to
// ask again after opening.
class RecordingSink : public ZReportSink {
 public:
  bool Exists() const override { return m_Open; }
  void Open() override {
    // Attempts are counted even when they fail; FullScreenDropsErrors relies on that.
    ++m_Opens;
    if (m_CanOpen) m_Open = true;
  }
  void Out(const std::string& line) override { m_Lines.push_back(line); }

  bool m_Open = false;
  bool m_CanOpen = true;  // false: full screen, the window never opens
  int m_Opens = 0;
  std::vector<std::string> m_Lines;
};

class ReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetReportSink(&m_Sink);
    SetReportStderr(false);
    SetReportShowWarning(false);
  }
  void TearDown() override {
    // The global pointer must let go of m_Sink before the fixture and its member are destroyed.
    SetReportSink(nullptr);
    SetReportShowWarning(false);
    SetReportStderr(true);
  }
  RecordingSink m_Sink;
};

TEST_F(ReporterTest, LinesAndWhenTheyShow) {
  // The lambdas capture nothing, so they convert to plain function pointers. windowOpen is the
  // state before the call, and opens tells whether the call must try to open the window.
  struct Case {
    const char* what;
    void (*report)();
    bool showWarning;
    bool windowOpen;
    const char* line;  // nullptr: nothing shown
    bool opens;
  };
  // Errors ignore the warning switch and open a closed window. Warnings and loading notices need
  // the switch. An error line needs no switch but only goes to a window that is already open, and
  // never opens one.
  const Case cases[] = {
      {"warning, switch off", [] { ReportWarning("w %d", 1); }, false, true, nullptr, false},
      {"warning, switch on", [] { ReportWarning("w %d", 1); }, true, true, "【警告】 w 1"_sj, false},
      {"error opens the window", [] { ReportError("bad"); }, false, false, "【エラー】 bad"_sj, true},
      {"formatted error", [] { ReportErrorF("%s:%d", "f", 3); }, false, false, "【エラー】 f:3"_sj, true},
      {"file not found", [] { ReportFileNotFound("a.txt"); }, false, false,
       "【エラー】 ファイル a.txt が見つかりません."_sj, true},
      {"loading notice", [] { ReportLoading("a.txt"); }, true, true, ">> a.txt を読み込んでいます."_sj, false},
      {"loading notice, switch off", [] { ReportLoading("a.txt"); }, false, true, nullptr, false},
      {"script line", [] { ReportScriptLine(7, "MOV"); }, true, true, "[007] MOV", false},
      {"error line, window open", [] { ReportErrorLine(12, "X"); }, false, true, "→ [012] X"_sj, false},
      {"error line, window closed", [] { ReportErrorLine(12, "X"); }, false, false, nullptr, false},
      {"text", [] { ReportText("t"); }, true, true, "t", false},
      {"formatted text", [] { ReportTextF("%03d", 5); }, true, true, "005", false},
  };
  for (const Case& c : cases) {
    // Assigning a fresh value clears the record but keeps the object's address, which is the one
    // the reporter holds.
    m_Sink = RecordingSink();
    m_Sink.m_Open = c.windowOpen;
    SetReportShowWarning(c.showWarning);
    c.report();
    if (c.line) {
      ASSERT_EQ(m_Sink.m_Lines.size(), 1u) << c.what;
      EXPECT_EQ(m_Sink.m_Lines[0], c.line) << c.what;
    } else {
      EXPECT_TRUE(m_Sink.m_Lines.empty()) << c.what;
    }
    EXPECT_EQ(m_Sink.m_Opens > 0, c.opens) << c.what;
  }
}

TEST_F(ReporterTest, DataTextsAreNeverFormats) {
  SetReportShowWarning(true);
  m_Sink.m_Open = true;
  // These functions take finished text, for instance a file name or script line with a percent
  // sign. Passed on as a format, %s and %n would read arguments that do not exist.
  ReportError("100% %s %n");
  ReportText("50%d");
  ReportScriptLine(1, "%s%s");
  ASSERT_EQ(m_Sink.m_Lines.size(), 3u);
  EXPECT_EQ(m_Sink.m_Lines[0], "【エラー】 100% %s %n"_sj);
  EXPECT_EQ(m_Sink.m_Lines[1], "50%d");
  EXPECT_EQ(m_Sink.m_Lines[2], "[001] %s%s");
}

TEST_F(ReporterTest, LongLinesAreCut) {
  SetReportShowWarning(true);
  m_Sink.m_Open = true;
  // 600 characters exceed the limit of 511. In the script line the prefix "[001] " counts too and
  // takes 6 of them, which leaves room for 505.
  std::string text(600, 'x');
  ReportTextF("%s", text.c_str());
  ReportScriptLine(1, text);
  ReportText(text);  // a finished text is shown as it is
  ASSERT_EQ(m_Sink.m_Lines.size(), 3u);
  EXPECT_EQ(m_Sink.m_Lines[0].size(), 511u);
  EXPECT_EQ(m_Sink.m_Lines[1].size(), 511u);
  EXPECT_EQ(m_Sink.m_Lines[2].size(), 600u);
}

TEST_F(ReporterTest, FullScreenDropsErrors) {
  m_Sink.m_CanOpen = false;
  // The error tries once to open the window, finds it still closed and drops the line.
  ReportError("lost");
  EXPECT_EQ(m_Sink.m_Opens, 1);
  EXPECT_TRUE(m_Sink.m_Lines.empty());
  SetReportSink(nullptr);
  ReportError("no window at all");  // dropped without a crash
}

}  // namespace

#include "file_fixture.h"
#include "platform/cp932.h"

namespace {

// Built on the file fixture and not on ReporterTest, so the test installs and detaches its own
// sink.
class NotFoundTest : public zvn::testing::FileFixture {};

// The window's line stays the system's own; stderr also gets it and then
// one line with the absolute places the file layer tried.
TEST_F(NotFoundTest, StderrNamesTheAbsolutePlacesLookedIn) {
  // These two make scene.dat and the directory scene exist. That is why scene.dat is listed below
  // without "(absent)", unlike scene/sub.dat and the root's own .dat.
  Put("scene.dat", "");
  Put("scene/keep", "");
  RecordingSink sink;
  SetReportSink(&sink);
  SetReportStderr(true);
  ::testing::internal::CaptureStderr();
  ReportFileNotFound("scene\\sub\\\x83\x65.zsn");
  const std::string said = ::testing::internal::GetCapturedStderr();
  SetReportSink(nullptr);
  ASSERT_EQ(sink.m_Lines.size(), 1u);
  // The window's line keeps the name as it was passed, with backslashes and CP932 bytes, while the
  // stderr line shows the translated path with slashes.
  EXPECT_EQ(sink.m_Lines[0], std::string("【エラー】 ファイル "_sj) + "scene\\sub\\\x83\x65.zsn" + " が見つかりません."_sj);
  const std::string root = m_Root;
  // stderr is UTF-8: "\xE3\x83\x86" is the CP932 "\x83\x65".
  EXPECT_EQ(said, zvn::Cp932ToUtf8(sink.m_Lines[0]) + "\n" + "zvn: looked for it as " + root +
                      "/scene/sub/\xE3\x83\x86.zsn and in " + root + "/scene/sub.dat (absent), " + root +
                      "/scene.dat, " + root + ".dat (absent)\n");
}

}  // namespace
