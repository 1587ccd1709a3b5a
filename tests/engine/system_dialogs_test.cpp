// The settings dialogs' models: text speed, CD drive, font (fake and real
// family lists, the preview), volume against a recording mixer.
#include "engine/system_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/game_config.h"
#include "testing/fake_channel.h"
#include "platform/cp932.h"
#include "platform/sj.h"

namespace {

// The dialog moves its own position and writes the config only on Ok; Cancel and the close box
// both drop the change.
TEST(TextSpeedDialog, CancelKeepsOkStoresAndOutOfRangeShowsClamped) {
  ZGameConfig config;
  config.m_TextSpeed = 6;
  {
    ZTextSpeedDialog d(config);
    EXPECT_EQ(d.Position(), 6);
    d.MoveSlider(11);
    d.Cancel();
    EXPECT_TRUE(d.IsEnded());
    EXPECT_EQ(config.m_TextSpeed, 6);
  }
  {
    ZTextSpeedDialog d(config);
    d.MoveSlider(2);
    d.CloseBox();
    EXPECT_EQ(config.m_TextSpeed, 6);
  }
  {
    ZTextSpeedDialog d(config);
    d.MoveSlider(12);
    d.Ok();
    EXPECT_EQ(config.m_TextSpeed, 12);
  }
  // Positions run from 0 to 14. A stored 20 shows as 14 and -3 as 0, and a slider moved to 99
  // stops at 14 too.
  for (auto [stored, shown] : {std::pair{20, 14}, std::pair{-3, 0}, std::pair{14, 14}, std::pair{0, 0}}) {
    config.m_TextSpeed = stored;
    ZTextSpeedDialog d(config);
    EXPECT_EQ(d.Position(), shown) << stored;
    d.MoveSlider(99);
    EXPECT_EQ(d.Position(), 14);
  }
}

// Gives a fixed list of lower-case drive letters; the dialog shows 'd' as a capital in the label
// but stores it as it came.
class Drives : public ZCDDriveSource {
 public:
  explicit Drives(std::vector<char> d) : m_Drives(std::move(d)) {}
  std::vector<char> CDDrives() override { return m_Drives; }

 private:
  std::vector<char> m_Drives;
};

TEST(CDDriveDialog, ListsTheDefaultThenEachDrive) {
  ZGameConfig config;
  ZNoCDDrives none;
  {
    ZCDDriveDialog d(config, none);
    ASSERT_EQ(d.Entries().size(), 1u);
    EXPECT_EQ(d.Entries()[0].label, "デフォルト"_sj);
    EXPECT_EQ(d.Entries()[0].value, "");
    EXPECT_EQ(d.Selected(), 0);
  }
  Drives two({'d', 'q'});
  config.m_CDDrive = "q";
  {
    ZCDDriveDialog d(config, two);
    ASSERT_EQ(d.Entries().size(), 3u);
    EXPECT_EQ(d.Entries()[1].label, "D ドライブ"_sj);
    EXPECT_EQ(d.Entries()[2].value, "q");
    // The default is entry 0 and the drives follow in the source's order, so "q" is entry 2.
    EXPECT_EQ(d.Selected(), 2);
    d.Select(1);
    d.Cancel();
    EXPECT_EQ(config.m_CDDrive, "q");
  }
  {
    ZCDDriveDialog d(config, two);
    d.Select(7);  // no such entry
    // An index outside the list leaves the earlier selection alone.
    EXPECT_EQ(d.Selected(), 2);
    d.Select(1);
    d.Ok();
    EXPECT_EQ(config.m_CDDrive, "d");
  }
  config.m_CDDrive = "x";  // a drive that is gone: the default is selected
  ZCDDriveDialog d(config, two);
  EXPECT_EQ(d.Selected(), 0);
  // Ok writes the selected default over the stored "x". The font dialog differs: it keeps a face
  // that is gone.
  d.Ok();
  EXPECT_EQ(config.m_CDDrive, "");
}

class FakeFamilies : public ZFontFamilySource {
 public:
  // Of these twelve names four survive. The fixed system fonts, the "@" name, the repeated name,
  // the empty name and the one without CP932 form are dropped. "Systemic" stays, which shows that
  // "System" is matched as a whole name, not as a prefix.
  std::vector<std::string> Families() override {
    // UTF-8, as fontconfig names them: "IPAゴシック" and a Korean name
    // without CP932 form among them.
    return {"IPAGothic", "System", "Terminal", "FixedSys", "Small Fonts", "@IPAGothic", zvn::Cp932ToUtf8("IPAゴシック"_sj),
            "IPAGothic", "\xEB\x82\x98\xEB\x88\x94", "Arial", "", "Systemic"};
  }
};

class FontDialogTest : public ::testing::Test {
 protected:
  FontDialogTest() {
    config.m_GameFont = "ＭＳ ゴシック"_sj;
    config.m_TextFont = config.m_GameFont;
  }
  ZGameConfig config;
  FakeFamilies families;
};

TEST_F(FontDialogTest, ListsEachJapaneseFamilyOnceByName) {
  ZFontDialog d(config, families);
  // The default stays in front and the rest are sorted by their CP932 bytes: "IPAG" comes before
  // "IPAゴ" because 'G' is 0x47 and the kana begins with 0x83.
  EXPECT_EQ(d.Entries(), (std::vector<std::string>{"デフォルト"_sj, "Arial", "IPAGothic", "IPAゴシック"_sj, "Systemic"}));
}

TEST_F(FontDialogTest, TheDefaultEntry) {
  config.m_TextFontIsDefault = 1;
  config.m_TextFont = "Arial";
  ZFontDialog d(config, families);
  // The default flag outranks the stored face, so "Arial" is neither selected nor previewed.
  EXPECT_EQ(d.Selected(), 0);
  EXPECT_EQ(d.PreviewFace(), config.m_GameFont);
  d.Select(1);
  EXPECT_EQ(d.PreviewFace(), "Arial");
  d.Select(0);
  EXPECT_EQ(d.PreviewFace(), config.m_GameFont);
  d.Ok();
  EXPECT_EQ(config.m_TextFontIsDefault, 1);
  // Ok on the default also copies the game font into the text font, replacing "Arial".
  EXPECT_EQ(config.m_TextFont, config.m_GameFont);
}

TEST_F(FontDialogTest, ANamedEntry) {
  config.m_TextFontIsDefault = 0;
  config.m_TextFont = "IPAゴシック"_sj;
  {
    ZFontDialog d(config, families);
    // Index 3 follows from the sorted list: default 0, Arial 1, IPAGothic 2, IPAゴシック 3.
    EXPECT_EQ(d.Selected(), 3);
    EXPECT_EQ(d.PreviewFace(), "IPAゴシック"_sj);
    d.Select(0);
    d.Cancel();
    EXPECT_EQ(config.m_TextFontIsDefault, 0);
    EXPECT_EQ(config.m_TextFont, "IPAゴシック"_sj);
  }
  {
    ZFontDialog d(config, families);
    d.Select(1);
    d.Ok();
    EXPECT_EQ(config.m_TextFontIsDefault, 0);
    EXPECT_EQ(config.m_TextFont, "Arial");
  }
  {
    config.m_TextFontIsDefault = 1;
    ZFontDialog d(config, families);
    d.Select(2);
    d.CloseBox();
    EXPECT_EQ(config.m_TextFontIsDefault, 1);
  }
}

TEST_F(FontDialogTest, AStoredFaceNoLongerInstalledSelectsNothing) {
  config.m_TextFontIsDefault = 0;
  config.m_TextFont = "Gone";
  ZFontDialog d(config, families);
  // -1 means no entry is selected. The preview still uses the stored face, and Ok then leaves both
  // font fields as they were.
  EXPECT_EQ(d.Selected(), -1);
  EXPECT_EQ(d.PreviewFace(), "Gone");
  d.Ok();
  EXPECT_EQ(config.m_TextFont, "Gone");
  EXPECT_EQ(config.m_TextFontIsDefault, 0);
}

// Reads the fonts of the machine through fontconfig, so it needs IPAGothic installed.
TEST(FontDialog, RealListHoldsIPAGothic) {
  ZGameConfig config;
  ZFontconfigFamilies families;
  ZFontDialog d(config, families);
  const auto& e = d.Entries();
  EXPECT_NE(std::find(e.begin(), e.end(), "IPAGothic"), e.end());
  // The default entry is skipped because it stands first whatever its bytes. In a sorted list
  // equal names are neighbours, so the next check finds any repeat.
  EXPECT_TRUE(std::is_sorted(e.begin() + 1, e.end()));
  EXPECT_EQ(std::adjacent_find(e.begin(), e.end()), e.end());
}

TEST(FontPreview, DarkLettersCentredOnWhite) {
  const int w = 320, h = 48;
  const std::vector<std::uint32_t> p = RenderFontPreview("IPAGothic", w, h);
  ASSERT_EQ(p.size(), static_cast<std::size_t>(w * h));
  // The box starts inside out: with no dark pixel, right stays -1 and the assertion below stops
  // the test before the centre is computed.
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = p[static_cast<std::size_t>(y) * w + x];
      EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF);  // grey
      // Only pixels darker than half grey count as letters, so pale smoothed edges don't widen the
      // box.
      if ((c & 0xFF) < 0x80) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  }
  ASSERT_GE(right, 0) << "no letters drawn";
  EXPECT_EQ(p[0], 0xFFFFFFu);
  EXPECT_NEAR((left + right) / 2.0, w / 2.0, 8);
  EXPECT_NEAR((top + bottom) / 2.0, h / 2.0, 6);
  EXPECT_LE(bottom - top + 1, 28);
  EXPECT_GT(right - left, 28 * 4);  // five letters and a space
}

// Lines as the stand-in keeps them; a line may be made to fail.
class RecMixer : public zvn::testing::FakeMixer {
 public:
  int GetVolume(int line, int& volume, int& balance) override {
    // A failing line returns before volume and balance are touched.
    return line == failing ? -1 : zvn::testing::FakeMixer::GetVolume(line, volume, balance);
  }
  int SetVolume(int line, int volume, int balance) override {
    if (line == failing) return -1;
    // Recorded after the failure check, so calls never lists a line made to fail.
    calls.push_back("vol " + std::to_string(line) + " " + std::to_string(volume) + " " + std::to_string(balance));
    return zvn::testing::FakeMixer::SetVolume(line, volume, balance);
  }
  int GetMute(int line, bool& muted) override { return line == failing ? -1 : zvn::testing::FakeMixer::GetMute(line, muted); }
  int SetMute(int line, bool muted) override {
    if (line == failing) return -1;
    calls.push_back("mute " + std::to_string(line) + (muted ? " on" : " off"));
    return zvn::testing::FakeMixer::SetMute(line, muted);
  }
  int StoreVolumes() override {
    calls.push_back("store volumes");
    return zvn::testing::FakeMixer::StoreVolumes();
  }
  int StoreMutes() override {
    calls.push_back("store mutes");
    return zvn::testing::FakeMixer::StoreMutes();
  }
  // No line is numbered -1, so nothing is made to fail until a test sets this.
  int failing = -1;
  std::vector<std::string> calls;
};

TEST(VolumeDialog, SlidersShowAndSetTheLines) {
  RecMixer mixer;
  mixer.current[0] = {65535, 0, false};
  mixer.current[1] = {0, -0x7FFF, true};
  mixer.current[2] = {32768, 0x8000, false};
  mixer.current[3] = {255, 100, false};
  ZVolumeDialog d(&mixer);
  // The position is 255 - volume / 256 in whole numbers: 65535 gives 0, 32768 gives 255 - 128 =
  // 127, and 255 still gives 255.
  EXPECT_EQ(d.SliderPosition(0), 0);  // top: loud
  EXPECT_EQ(d.SliderPosition(1), 255);
  EXPECT_EQ(d.SliderPosition(2), 127);
  EXPECT_EQ(d.SliderPosition(3), 255);
  EXPECT_TRUE(d.MuteBox(1));
  d.MoveSlider(2, 55);
  EXPECT_EQ(mixer.calls, (std::vector<std::string>{"vol 0 65280 0", "vol 1 0 -32767", "vol 2 51200 32768",
                                                    "vol 3 0 100", "store volumes"}));
  EXPECT_EQ(mixer.stored[2].volume, 51200);
  EXPECT_EQ(mixer.stored[2].balance, 0x8000);
  d.MoveSlider(0, 300);  // clamped to the bottom
  EXPECT_EQ(d.SliderPosition(0), 255);
  EXPECT_EQ(mixer.current[0].volume, 0);
}

TEST(VolumeDialog, MuteBoxesSetAndStoreTheMutes) {
  RecMixer mixer;
  ZVolumeDialog d(&mixer);
  d.ClickMuteBox(3, true);
  // A click writes the mutes of all four lines and stores them, without touching the volumes.
  EXPECT_EQ(mixer.calls, (std::vector<std::string>{"mute 0 off", "mute 1 off", "mute 2 off", "mute 3 on", "store mutes"}));
  EXPECT_TRUE(mixer.stored[3].muted);
  EXPECT_TRUE(d.MuteBox(3));
}

TEST(VolumeDialog, AFailingLineKeepsItsControl) {
  RecMixer mixer;
  mixer.current[1].volume = 256 * 100;
  ZVolumeDialog d(&mixer);
  EXPECT_EQ(d.SliderPosition(1), 155);
  mixer.failing = 1;
  // A readable line would now show 255, so staying at 155 proves that the refresh kept the old
  // position.
  mixer.current[1].volume = 0;
  d.Refresh();
  EXPECT_EQ(d.SliderPosition(1), 155);  // unreadable: as it was
  d.MoveSlider(1, 10);
  EXPECT_EQ(d.SliderPosition(1), 155);  // not settable: as it was
  // The store still happens although one line refused its volume.
  EXPECT_EQ(std::count(mixer.calls.begin(), mixer.calls.end(), "store volumes"), 1);
  d.ClickMuteBox(1, true);
  EXPECT_FALSE(d.MuteBox(1));
  d.MoveSlider(0, 10);
  // The failing line doesn't block the others: (255 - 10) * 256 is 245 * 256.
  EXPECT_EQ(mixer.current[0].volume, 245 * 256);
  d.CloseBox();
  EXPECT_TRUE(d.IsEnded());
}

// A null mixer is accepted; the controls keep their starting state whatever is moved or clicked.
TEST(VolumeDialog, WithoutMixerNothingMoves) {
  ZVolumeDialog d(nullptr);
  d.MoveSlider(0, 100);
  d.ClickMuteBox(0, true);
  EXPECT_EQ(d.SliderPosition(0), 0);
  EXPECT_FALSE(d.MuteBox(0));
}

TEST(StandInMixer, KeepsWhatIsSetAndStoredAndRefusesBadLines) {
  zvn::testing::FakeMixer m;
  int v = 0, b = 1;
  bool muted = true;
  EXPECT_EQ(m.GetVolume(0, v, b), 0);
  EXPECT_EQ(v, 65535);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(m.GetMute(3, muted), 0);
  EXPECT_FALSE(muted);
  EXPECT_EQ(m.SetVolume(2, 100, -5), 0);
  // Current and stored values are separate: 100 is set, but the stored volume stays 65535 until
  // StoreVolumes copies it.
  EXPECT_EQ(m.stored[2].volume, 65535);
  EXPECT_EQ(m.StoreVolumes(), 0);
  EXPECT_EQ(m.stored[2].volume, 100);
  EXPECT_EQ(m.stored[2].balance, -5);
  for (int line : {-1, 4}) {
    EXPECT_EQ(m.GetVolume(line, v, b), -1);
    EXPECT_EQ(m.SetMute(line, true), -1);
  }
  // One past each limit: volume goes up to 65535, and balance up to 0x8000, which the slider test
  // sets successfully.
  EXPECT_EQ(m.SetVolume(0, 65536, 0), -1);
  EXPECT_EQ(m.SetVolume(0, 0, 0x8001), -1);
}

TEST(VersionDialog, ShowsTheAboutTextAndEnds) {
  ZVersionDialog d("\r\nCreated by Dirireva Zeza Zovid\r\n");
  // The text is kept exactly as given, line ends included.
  EXPECT_EQ(d.AboutText(), "\r\nCreated by Dirireva Zeza Zovid\r\n");
  EXPECT_EQ(d.GetCaption(), "バージョン情報"_sj);
  d.Ok();
  EXPECT_TRUE(d.IsEnded());
}

}  // namespace
