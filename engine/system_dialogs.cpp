/*
 * The text speed, CD drive and font dialogs copy their values out of the config when they are
 * made, and their controls change only that copy. Ok writes it to the config before the base class
 * ends the dialog, so Cancel and the close box leave the config as it was. The volume dialog
 * differs: its moves and clicks go straight to the mixer, and cancelling takes nothing back. The
 * font preview is drawn into a plain pixel array that the view paints.
 */
#include "engine/system_dialogs.h"

#include <algorithm>
#include <cstring>

#include "engine/game_config.h"
#include "platform/cp932.h"
#include "platform/os/font_face.h"
#include "platform/os/font_library.h"
#include "platform/sj.h"

std::vector<std::string> ZFontconfigFamilies::Families() { return zvn::ListFontFamilies("ja"); }

std::string ZVersionDialog::GetCaption() const { return "バージョン情報"_sj; }

ZTextSpeedDialog::ZTextSpeedDialog(ZGameConfig& config) : m_Config(config) { MoveSlider(config.m_TextSpeed); }

std::string ZTextSpeedDialog::GetCaption() const { return "文字の表示速度"_sj; }

// The constructor passes the stored speed through here too, so an out-of-range setting is
// corrected at opening: 20 becomes 14, -3 becomes 0.
void ZTextSpeedDialog::MoveSlider(int position) { m_Position = std::clamp(position, 0, kMax); }

void ZTextSpeedDialog::Ok() {
  m_Config.m_TextSpeed = m_Position;
  ZSystemDialog::Ok();
}

ZCDDriveDialog::ZCDDriveDialog(ZGameConfig& config, ZCDDriveSource& drives) : m_Config(config) {
  // This entry keeps the list from being empty, so that m_Selected = 0 is a valid index even on a
  // machine without drives.
  m_Entries.push_back({"デフォルト"_sj, ""});
  for (char letter : drives.CDDrives()) {
    if (letter < 'a' || letter > 'z') continue;
    // The letter 'd' gives a label starting with "D" and the value "d"; only the value is compared
    // and stored.
    m_Entries.push_back({std::string(1, static_cast<char>(letter - 'a' + 'A')) + " ドライブ"_sj, std::string(1, letter)});
  }
  // A stored drive that is no longer in the list matches nothing and leaves the default entry
  // selected; Ok then stores the empty value.
  for (std::size_t i = 0; i < m_Entries.size(); ++i) {
    if (m_Entries[i].value == config.m_CDDrive) {
      m_Selected = static_cast<int>(i);
      break;
    }
  }
}

std::string ZCDDriveDialog::GetCaption() const { return "CDの再生ドライブ"_sj; }

void ZCDDriveDialog::Select(int index) {
  if (index >= 0 && index < static_cast<int>(m_Entries.size())) m_Selected = index;
}

void ZCDDriveDialog::Ok() {
  m_Config.m_CDDrive = m_Entries[static_cast<std::size_t>(m_Selected)].value;
  ZSystemDialog::Ok();
}

namespace {

// Families that are no text faces, and vertical ones.
bool IsListed(const std::string& name) {
  static const char* const kLeftOut[] = {"System", "Terminal", "FixedSys", "Small Fonts"};
  if (name.empty() || name[0] == '@') return false;
  for (const char* n : kLeftOut) {
    if (name == n) return false;
  }
  return true;
}

}  // namespace

ZFontDialog::ZFontDialog(ZGameConfig& config, ZFontFamilySource& families) : m_Config(config) {
  std::vector<std::string> names;
  for (const std::string& utf8 : families.Families()) {
    std::string name;
    // Settings and the text renderer speak CP932: a family without that form
    // could not be stored.
    if (!zvn::TryUtf8ToCp932(utf8, name) || !IsListed(name)) continue;
    names.push_back(std::move(name));
  }
  // std::unique drops only neighbouring duplicates, so the names must be sorted first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  // Added after the sort so that it stays at index 0, which Select and Ok take to mean the game's
  // font.
  m_Entries.push_back("デフォルト"_sj);
  m_Entries.insert(m_Entries.end(), names.begin(), names.end());
  if (config.m_TextFontIsDefault) {
    m_PreviewFace = config.m_GameFont;
    m_Selected = 0;
  } else {
    m_PreviewFace = config.m_TextFont;
    // The search skips entry 0, which is a label and not a face. A face that is not found gives
    // -1, yet the preview still asks for it by name.
    auto it = std::find(m_Entries.begin() + 1, m_Entries.end(), config.m_TextFont);
    m_Selected = it == m_Entries.end() ? -1 : static_cast<int>(it - m_Entries.begin());
  }
}

std::string ZFontDialog::GetCaption() const { return "フォント設定"_sj; }

void ZFontDialog::Select(int index) {
  if (index < 0 || index >= static_cast<int>(m_Entries.size())) return;
  m_Selected = index;
  m_PreviewFace = index == 0 ? m_Config.m_GameFont : m_Entries[static_cast<std::size_t>(index)];
}

void ZFontDialog::Ok() {
  // With the stored face no longer installed nothing is selected, and
  // nothing changes.
  if (m_Selected == 0) {
    m_Config.m_TextFontIsDefault = 1;
    // The game's font is stored as the text font as well; WriteUserSettings deletes the font key
    // when the two are equal.
    m_Config.m_TextFont = m_Config.m_GameFont;
  } else if (m_Selected > 0) {
    m_Config.m_TextFontIsDefault = 0;
    m_Config.m_TextFont = m_Entries[static_cast<std::size_t>(m_Selected)];
  }
  ZSystemDialog::Ok();
}

std::vector<std::uint32_t> RenderFontPreview(const std::string& faceName, int width, int height) {
  // Negative sizes count as 0 and give an empty result. The picture starts white, which is also
  // what a face that cannot be found returns.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0xFFFFFFu);
  if (pixels.empty()) return pixels;
  static zvn::ZFontLibrary library;
  const int face = library.FindFace(faceName);
  if (face < 0) return pixels;
  zvn::ZGlyphStyle style;
  style.size = 28;
  style.level = 2;
  const std::string text = "あいう 漢字"_sj;
  const int textWidth = library.Measure(face, style, text);
  std::vector<std::uint32_t> coverage(pixels.size(), 0);
  // Half of the space left over goes before the text: in a 320 x 48 picture a text 120 wide starts
  // at x 100, y 10.
  library.Render(face, style, text, coverage.data(), width, width, height, (width - textWidth) / 2,
                 (height - style.size) / 2);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Coverage is turned into darkness: 0 stays white (255), 55 gives grey 200, and 255 or more
    // gives black.
    const std::uint32_t level = 255 - std::min<std::uint32_t>(coverage[i], 255);
    pixels[i] = level << 16 | level << 8 | level;
  }
  return pixels;
}

std::string ZVolumeDialog::GetCaption() const { return "ﾎﾞﾘｭｰﾑ"_sj; }

ZVolumeDialog::ZVolumeDialog(ZAudioMixerInterface* mixer) : m_Mixer(mixer) { Refresh(); }

void ZVolumeDialog::Refresh() {
  if (!m_Mixer) return;
  for (int line = 0; line < kLines; ++line) {
    int volume = 0, balance = 0;
    // The mixer's 0 to 65535 becomes 256 slider steps, turned round because position 0 is loud:
    // 65535 gives 0, 32768 gives 127, 0 gives 255. A result of 0 from the mixer means success.
    if (m_Mixer->GetVolume(line, volume, balance) == 0) m_Position[line] = 255 - std::clamp(volume, 0, 65535) / 256;
    bool muted = false;
    if (m_Mixer->GetMute(line, muted) == 0) m_Muted[line] = muted;
  }
}

void ZVolumeDialog::MoveSlider(int line, int position) {
  if (line < 0 || line >= kLines || !m_Mixer) return;
  const int before = m_Position[line];
  m_Position[line] = std::clamp(position, 0, 255);
  for (int i = 0; i < kLines; ++i) {
    int volume = 0, balance = 0;
    // The volume is read first only to get the balance that SetVolume needs back. Position 127
    // sends 128 * 256 = 32768, which Refresh turns into 127 again; position 0 sends 65280 and also
    // reads back as 0.
    const bool set = m_Mixer->GetVolume(i, volume, balance) == 0 &&
                     m_Mixer->SetVolume(i, (255 - m_Position[i]) * 256, balance) == 0;
    // Only the moved slider has an earlier position to return to; a failure on another line leaves
    // that control alone.
    if (!set && i == line) m_Position[line] = before;
  }
  m_Mixer->StoreVolumes();
}

void ZVolumeDialog::ClickMuteBox(int line, bool checked) {
  if (line < 0 || line >= kLines || !m_Mixer) return;
  const bool before = m_Muted[line];
  m_Muted[line] = checked;
  for (int i = 0; i < kLines; ++i) {
    // As in MoveSlider, every box is sent, and only the clicked one goes back when its own line
    // refuses.
    if (m_Mixer->SetMute(i, m_Muted[i]) != 0 && i == line) m_Muted[line] = before;
  }
  m_Mixer->StoreMutes();
}
