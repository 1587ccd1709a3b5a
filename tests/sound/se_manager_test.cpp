// The channel list of the sound-effect manager: from a definition file,
// from one sound file, and nothing while disabled.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_path.h"
#include "sound/se_manager.h"

namespace {

class SeManager : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Old = GetBaseFolder();
    m_Dir = std::filesystem::temp_directory_path() / ("zvn_se_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir / "se");
    SetBaseFolder(m_Dir.string() + "/");
    // Not loaded in advance: the files need not exist.
    std::ofstream(m_Dir / "se" / "set.zse") << "$SEF = \"a.wav\",\"\",\"c.ogg\"\r\n#SEP = 0, 1, 2\r\n";
  }
  void TearDown() override {
    SetBaseFolder(m_Old);
    std::filesystem::remove_all(m_Dir);
  }
  std::filesystem::path m_Dir;
  std::string m_Old;
};

TEST_F(SeManager, ChannelsFromEachKindOfName) {
  struct Case {
    std::string name;
    bool enabled;
    std::vector<std::string> files;
    std::string kept;
  };
  const Case cases[] = {
      {"se/set.zse", true, {"se/a.wav", "", "se/c.ogg"}, "se/set.zse"},
      {"se/set.zse", false, {}, ""},
      {"one.WAV", true, {"one.WAV"}, "one.WAV"},
      {"one.mp3", true, {"one.mp3"}, "one.mp3"},
      {"one.mid", true, {}, ""},
      {"", true, {}, ""},
  };
  for (const Case& c : cases) {
    ZSeManager se;
    se.SetEnabled(c.enabled);
    se.SetFile(c.name);
    std::vector<std::string> files;
    for (int n = 0; n < se.GetChannelCount(); ++n) files.push_back(se.GetChannel(n)->GetFileName());
    EXPECT_EQ(files, c.files) << c.name;
    EXPECT_EQ(se.GetFileName(), c.kept) << c.name;
    EXPECT_EQ(se.GetChannel(-1), nullptr);
    EXPECT_EQ(se.GetChannel(se.GetChannelCount()), nullptr);
  }
  // A new file replaces the channels; an empty name keeps them.
  ZSeManager se;
  se.SetFile("se/set.zse");
  se.SetFile("");
  EXPECT_EQ(se.GetChannelCount(), 3);
  se.SetFile("x.ogg");
  EXPECT_EQ(se.GetChannelCount(), 1);
  EXPECT_EQ(se.GetFileName(), "x.ogg");
}

}  // namespace
