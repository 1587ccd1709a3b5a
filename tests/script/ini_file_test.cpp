/*
 * Checks reading, writing and deleting "key=value" lines in a settings file. Put lays down exact
 * bytes, the ZIniFile functions work on them, and Bytes reads the outcome back from disk. Normally
 * each change reaches the file at once; after Hold the changes gather in memory until Flush or
 * ReleaseAll writes them. That held state belongs to no object and outlasts a single call, so a
 * test that holds a file has to end with ReleaseAll.
 */
#include "script/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sj.h"
#include "report_capture.h"

namespace {

using zvn::kFixedOne;

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number in the folder name keeps test programs running side by side out of each
    // other's files.
    m_Dir = std::filesystem::temp_directory_path() / ("zvn_ini_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
    m_Path = (m_Dir / "GAME.INI").string();
    m_File = ZPath::Absolute(m_Path);
  }
  void TearDown() override { std::filesystem::remove_all(m_Dir); }

  // Binary mode keeps CR and LF as given. The stream is a temporary, so the file is closed and
  // complete when the statement ends.
  void Put(const std::string& bytes) { std::ofstream(m_Path, std::ios::binary) << bytes; }
  // A missing file reads as an empty string.
  std::string Bytes() {
    std::ifstream in(m_Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  zvn::testing::ReportCapture capture;
  std::filesystem::path m_Dir;
  std::string m_Path;
  ZPath m_File{std::string()};
};

TEST_F(IniFileTest, ReadsTheFirstExactKey) {
  // System.TextFont is the beginning of the key asked for and comes first, so the whole name has
  // to match. The value starts after the first '=', which makes "b=c" the value of a. The line
  // "=5" does not answer to an empty key.
  Put("System.TextFont=Gothic\r\nSystem.TextFontIsDefault=1\r\n=5\r\na=b=c\r\n a=space\r\nnum=-12.75\r\nnum=3\r\n");
  std::string s = "unchanged";
  EXPECT_TRUE(ZIniFile::ReadString(m_File, "System.TextFontIsDefault", s));
  EXPECT_EQ(s, "1");
  EXPECT_TRUE(ZIniFile::ReadString(m_File, "a", s));
  EXPECT_EQ(s, "b=c");
  s = "unchanged";
  EXPECT_FALSE(ZIniFile::ReadString(m_File, "", s));
  EXPECT_FALSE(ZIniFile::ReadString(m_File, "System", s));
  EXPECT_EQ(s, "unchanged");
  ZFixed n = 1;
  // Of the two num lines the first is used. ReadInt drops the fraction of -12.75, and a missing
  // file returns false and leaves i as it was.
  EXPECT_TRUE(ZIniFile::ReadNumber(m_File, "num", n));
  EXPECT_EQ(n, -1275000000);
  int i = 0;
  EXPECT_TRUE(ZIniFile::ReadInt(m_File, "num", i));
  EXPECT_EQ(i, -12);
  EXPECT_FALSE(ZIniFile::ReadInt(ZPath::Absolute((m_Dir / "none.ini").string()), "num", i));
  EXPECT_EQ(i, -12);
}

TEST_F(IniFileTest, WritesReplaceTheFirstAndDeletesRemoveAll) {
  Put("k=1\r\nno equals here\r\nother=2\r\nk=3\r\n");
  ZIniFile::WriteString(m_File, "k", "new");
  // The second k line stays, as do the place of the first and the line without '='. New keys are
  // added at the end.
  EXPECT_EQ(Bytes(), "k=new\r\nno equals here\r\nother=2\r\nk=3\r\n");
  ZIniFile::WriteNumber(m_File, "n", 150000000);
  ZIniFile::WriteNumber(m_File, "m", -2 * kFixedOne);
  EXPECT_EQ(Bytes(), "k=new\r\nno equals here\r\nother=2\r\nk=3\r\nn=1.5\r\nm=-2\r\n");
  ZIniFile::DeleteKey(m_File, "k");
  EXPECT_EQ(Bytes(), "no equals here\r\nother=2\r\nn=1.5\r\nm=-2\r\n");
  // When the value equals the default in the last argument, the key is removed instead of written:
  // n and other vanish, while s differs from its default and is stored.
  ZIniFile::WriteNumberOrDelete(m_File, "n", 7, 7);
  ZIniFile::WriteStringOrDelete(m_File, "other", "2", "2");
  ZIniFile::WriteStringOrDelete(m_File, "s", "x", "y");
  EXPECT_EQ(Bytes(), "no equals here\r\nm=-2\r\ns=x\r\n");
}

TEST_F(IniFileTest, CreatesMissingFilesAndKeepsForeignLines) {
  std::filesystem::remove(m_Path);
  ZIniFile::DeleteKey(m_File, "k");
  // Deleting from a missing file must not create it; the write that follows does.
  EXPECT_FALSE(std::filesystem::exists(m_Path));
  ZIniFile::WriteString(m_File, "Game.x", "1");
  EXPECT_EQ(Bytes(), "Game.x=1\r\n");

  // Lines edited on Linux end in LF alone; a line far longer than 510
  // bytes is read and survives a write of another key.
  std::string longLine = "long=" + std::string(2000, 'v');
  Put("a=1\n" + longLine + "\nb=\xE3\x81\x82\r\nlast=z");
  std::string s;
  EXPECT_TRUE(ZIniFile::ReadString(m_File, "long", s));
  EXPECT_EQ(s.size(), 2000u);
  EXPECT_TRUE(ZIniFile::ReadString(m_File, "last", s));
  EXPECT_EQ(s, "z");
  ZIniFile::WriteString(m_File, "a", "2");
  // Writing ends each line in CR LF, even the last, which had no line end before. The bytes of the
  // values stay as they were.
  EXPECT_EQ(Bytes(), "a=2\r\n" + longLine + "\r\nb=\xE3\x81\x82\r\nlast=z\r\n");
  // A lone CR stays inside its line.
  Put("c=x\ry\r\n");
  EXPECT_TRUE(ZIniFile::ReadString(m_File, "c", s));
  EXPECT_EQ(s, "x\ry");
}

TEST_F(IniFileTest, LineListErrors) {
  std::vector<std::string> lines;
  // An empty path is refused, and so is a list that already has lines in it. Each refusal leaves
  // one log entry.
  EXPECT_FALSE(ZIniFile::LoadLines(ZPath(std::string()), lines));
  lines.push_back("x");
  Put("a=1\r\n");
  EXPECT_FALSE(ZIniFile::LoadLines(m_File, lines));
  EXPECT_EQ(capture.logged(), (std::vector<std::string>{"ZIniFile::ファイル名が指定されていない."_sj,
                                                         "ZIniFile::pline->sizeが不正."_sj}));
}

}  // namespace

namespace {

// A held file: every operation works on the copy, the file changes only at
// Flush, and then to the bytes the same operations write without holding.
TEST_F(IniFileTest, HeldFileIsWrittenOnlyByFlushWithTheSameBytes) {
  // The mixed line ends matter: both routes have to turn the lone LF into CR LF in the same way.
  const std::string start = "k=1\nno equals here\r\nother=2\r\n";
  Put(start);
  // Run twice on the same starting bytes, first straight to the file to get the expected result
  // and then on the held copy.
  auto operations = [this] {
    ZIniFile::WriteString(m_File, "k", "new");
    ZIniFile::WriteNumber(m_File, "n", 150000000);
    ZIniFile::DeleteKey(m_File, "other");
    for (int i = 0; i < 100; ++i) ZIniFile::WriteString(m_File, "Game.v", std::to_string(i));
  };
  operations();
  const std::string unheld = Bytes();

  Put(start);
  // 0 means that the file was there to be read; the test below gets 1 for a missing one.
  EXPECT_EQ(ZIniFile::Hold(m_File), 0);
  operations();
  std::string s;
  EXPECT_TRUE(ZIniFile::ReadString(m_File, "Game.v", s));
  EXPECT_EQ(s, "99");
  EXPECT_FALSE(ZIniFile::ReadString(m_File, "other", s));
  // Reads already see the new values while the disk still has the old bytes.
  EXPECT_EQ(Bytes(), start);
  EXPECT_TRUE(ZIniFile::Flush());
  EXPECT_EQ(Bytes(), unheld);

  // Nothing changed since the last write: nothing is written.
  std::filesystem::remove(m_Path);
  // The held copy already has this value for k, so the write changes nothing. Removing the file
  // first makes an unwanted write visible.
  ZIniFile::WriteString(m_File, "k", "new");
  EXPECT_TRUE(ZIniFile::Flush());
  EXPECT_FALSE(std::filesystem::exists(m_Path));
  ZIniFile::WriteString(m_File, "k", "newer");
  // ReleaseAll writes what is pending before it ends the hold. As the file is gone, the whole copy
  // is written anew, not just the changed line.
  EXPECT_TRUE(ZIniFile::ReleaseAll());
  EXPECT_NE(Bytes().find("k=newer\r\n"), std::string::npos);
  // Released: writes reach the file at once again.
  ZIniFile::WriteString(m_File, "k", "direct");
  EXPECT_NE(Bytes().find("k=direct\r\n"), std::string::npos);
}

TEST_F(IniFileTest, HeldMissingFileAppearsAtTheFirstFlushAfterAWrite) {
  std::filesystem::remove(m_Path);
  EXPECT_EQ(ZIniFile::Hold(m_File), 1);
  std::string s;
  EXPECT_FALSE(ZIniFile::ReadString(m_File, "k", s));
  // There is no such key, so nothing changes and the Flush below has no reason to create the file.
  ZIniFile::DeleteKey(m_File, "k");
  EXPECT_TRUE(ZIniFile::Flush());
  EXPECT_FALSE(std::filesystem::exists(m_Path));
  ZIniFile::WriteString(m_File, "Game.x", "1");
  EXPECT_TRUE(ZIniFile::ReadString(m_File, "Game.x", s));
  EXPECT_FALSE(std::filesystem::exists(m_Path));
  // A write that fails (the folder is gone) is kept and tried again.
  std::filesystem::remove_all(m_Dir);
  EXPECT_FALSE(ZIniFile::Flush());
  std::filesystem::create_directories(m_Dir);
  // The failed Flush did not discard the change, so with the folder back the value still reaches
  // the disk.
  EXPECT_TRUE(ZIniFile::ReleaseAll());
  EXPECT_EQ(Bytes(), "Game.x=1\r\n");
}

}  // namespace
