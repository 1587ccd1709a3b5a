// The settings dialogs of the menu: each a model of its values with OK,
// cancel and the close box, drawn by its ImGui view (system_dialog_views)
// in the modal loop. What they show of the machine (the mixer, the font
// families, the CD drives) comes through interfaces.
#pragma once

#include <string>
#include <vector>

#include "platform/os/message_box.h"
#include "script/services_sound.h"

class ZGameConfig;

// Dialog numbers of the program's resources.
constexpr int kVersionDialog = 108;
constexpr int kVolumeDialog = 110;
constexpr int kTextSpeedDialog = 113;
constexpr int kCDDriveDialog = 114;
constexpr int kFontDialog = 115;

// The machine's font families for a language (UTF-8 names, as found).
class ZFontFamilySource {
 public:
  virtual ~ZFontFamilySource() = default;
  virtual std::vector<std::string> Families() = 0;
};

// The families fontconfig lists for "ja".
class ZFontconfigFamilies : public ZFontFamilySource {
 public:
  std::vector<std::string> Families() override;
};

// The drive letters ('a' to 'z') of the machine's CD-ROM drives.
class ZCDDriveSource {
 public:
  virtual ~ZCDDriveSource() = default;
  virtual std::vector<char> CDDrives() = 0;
};

// This machine plays no CD: CD music comes from track files.
class ZNoCDDrives : public ZCDDriveSource {
 public:
  std::vector<char> CDDrives() override { return {}; }
};

// What every dialog shares: OK and cancel end it, so does the close box
// (which counts as cancel).
class ZSystemDialog : public ZModalDialog {
 public:
  bool IsEnded() const override { return m_Ended; }
  void CloseBox() override { Cancel(); }
  virtual void Ok() { m_Ended = true; }
  virtual void Cancel() { m_Ended = true; }

 protected:
  bool m_Ended = false;
};

// 108: the game's about text, read-only.
class ZVersionDialog : public ZSystemDialog {
 public:
  explicit ZVersionDialog(std::string aboutText) : m_AboutText(std::move(aboutText)) {}
  int GetId() const override { return kVersionDialog; }
  std::string GetCaption() const override;
  void DrawView() override;
  const std::string& AboutText() const { return m_AboutText; }

 private:
  std::string m_AboutText;
};

// 113: the letter speed, 0 (fastest) to 14.
class ZTextSpeedDialog : public ZSystemDialog {
 public:
  static constexpr int kMax = 14;
  explicit ZTextSpeedDialog(ZGameConfig& config);
  int GetId() const override { return kTextSpeedDialog; }
  std::string GetCaption() const override;
  void DrawView() override;
  int Position() const { return m_Position; }
  // Clamped to the slider's range.
  void MoveSlider(int position);
  void Ok() override;

 private:
  ZGameConfig& m_Config;
  int m_Position = 0;
};

// 114: the CD drive, "デフォルト" (the default device) first.
class ZCDDriveDialog : public ZSystemDialog {
 public:
  struct Entry {
    std::string label;  // CP932
    std::string value;  // "" or a lower-case letter
  };
  ZCDDriveDialog(ZGameConfig& config, ZCDDriveSource& drives);
  int GetId() const override { return kCDDriveDialog; }
  std::string GetCaption() const override;
  void DrawView() override;
  const std::vector<Entry>& Entries() const { return m_Entries; }
  int Selected() const { return m_Selected; }
  // An index outside the list is ignored.
  void Select(int index);
  void Ok() override;

 private:
  ZGameConfig& m_Config;
  std::vector<Entry> m_Entries;
  int m_Selected = 0;
};

// 115: the text font, "デフォルト" (the game's font) first, then the
// Japanese families by name.
class ZFontDialog : public ZSystemDialog {
 public:
  ZFontDialog(ZGameConfig& config, ZFontFamilySource& families);
  int GetId() const override { return kFontDialog; }
  std::string GetCaption() const override;
  void DrawView() override;
  // CP932; the first is "デフォルト".
  const std::vector<std::string>& Entries() const { return m_Entries; }
  int Selected() const { return m_Selected; }
  // The face the preview shows (CP932).
  const std::string& PreviewFace() const { return m_PreviewFace; }
  void Select(int index);
  void Ok() override;

 private:
  ZGameConfig& m_Config;
  std::vector<std::string> m_Entries;
  int m_Selected = 0;
  std::string m_PreviewFace;
  // The view's picture of the preview, made again when the face changes.
  std::string m_DrawnFace;
  std::vector<std::uint32_t> m_Preview;
};

// The preview of a face: "あいう 漢字" 28 pixels high, centred on white,
// black letters; width x height pixels 0x00RRGGBB.
std::vector<std::uint32_t> RenderFontPreview(const std::string& faceName, int width, int height);

// 110: the four mixer lines as sliders (top loud) and mute boxes; every
// change goes to the mixer at once and becomes its stored baseline.
class ZVolumeDialog : public ZSystemDialog {
 public:
  static constexpr int kLines = ZAudioMixerInterface::kLines;
  // mixer may be null (every control stays as it is). A line the mixer
  // cannot read or set keeps its control as it was.
  explicit ZVolumeDialog(ZAudioMixerInterface* mixer);
  int GetId() const override { return kVolumeDialog; }
  std::string GetCaption() const override;
  void DrawView() override;
  // Reads the lines again (at opening and on the 50 ms timer); a line that
  // cannot be read keeps its control.
  void Refresh();
  int SliderPosition(int line) const { return m_Position[line]; }
  bool MuteBox(int line) const { return m_Muted[line]; }
  // The slider of one line moves (clamped to 0 to 255): every line takes
  // its slider's volume, keeping its balance, and the volumes are stored.
  void MoveSlider(int line, int position);
  // The box of one line is clicked: every line's mute follows its box.
  void ClickMuteBox(int line, bool checked);

 private:
  ZAudioMixerInterface* m_Mixer;
  int m_Position[kLines] = {};
  bool m_Muted[kLines] = {};
  double m_LastRefresh = 0;
};
