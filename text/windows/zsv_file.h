// The save/load screen: pages of save slots (number, date and time, a
// thumbnail and the letters of the two save messages), tab buttons for
// the pages, a return button and a yes/no dialog. Modes 0 load, 1 save,
// 2 quick load and 3 quick save (slot 0, the dialog alone).
//
// Slot files 1 to 99 begin with the screen's header (ZSlotHeader): a
// 2048-byte area of little-endian words, the thumbnail's pixels and the
// letter images' pixels; the save archive writes header and block
// together and reads the block at the offset of word 0. The screen reads
// only headers and never writes a slot file itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "layers/button_info.h"
#include "layers/files/cell_file.h"
#include "text/text_control.h"

struct ZSlotImage {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The 2048-byte area of a slot file's header. Words: 0 the block's offset,
// 1 to 6 year, month, day, hour, minute, second, 7 and 8 the thumbnail's
// size, 9 the image count, from 16 four words (x, y, width, height) per
// image; the rest 0. The pixels (0xAARRGGBB, row by row) follow at 2048,
// the thumbnail's first.
struct ZSlotHeader {
  static constexpr int kAreaBytes = 2048;
  static constexpr int kMaxImages = 80;

  // Thumbnail and images.
  std::uint64_t PixelCount() const;
  // 4 x (512 + the pixel count): where the block begins.
  std::uint64_t BlockOffset() const { return 4 * (512 + PixelCount()); }
  // The area with every word set, word 0 the block's offset.
  std::vector<std::uint8_t> EncodeArea() const;
  // The area of a file of fileSize bytes read back; false, with this
  // header unchanged, when it is not one the screen wrote for a thumbnail
  // of thumbWidth x thumbHeight (short area, too many images, pixels or
  // block outside the file, a wrong offset, thumbnail size or date).
  bool Decode(const std::uint8_t* area, std::uint64_t fileSize, int thumbWidth, int thumbHeight);

  // Year, month, day, hour, minute, second.
  std::array<int, 6> date{};
  int thumbWidth = 0;
  int thumbHeight = 0;
  std::vector<ZSlotImage> images;
};

// The 16 date characters of a slot as animation numbers: year (4 digits),
// separator, month (2), separator, day (2), none (-1), hour (2), time
// separator, minute (2); digit d is digit + d.
std::array<int, 16> SlotDateCharacters(const std::array<int, 6>& date, int digit, int dateSeparator,
                                       int timeSeparator);

class ZZsvFile : public ZCellFile {
 public:
  // Modes.
  static constexpr int kLoad = 0;
  static constexpr int kSave = 1;
  static constexpr int kQuickLoad = 2;
  static constexpr int kQuickSave = 3;
  // States.
  static constexpr int kChoosing = 0;
  static constexpr int kConfirming = 1;
  static constexpr int kResult = 2;
  static constexpr int kCarryingOut = 3;
  // Button numbers.
  static constexpr int kReturnButton = 0;
  static constexpr int kFirstTab = 100;
  static constexpr int kFirstSlotButton = 200;
  static constexpr int kYesButton = 300;
  static constexpr int kNoButton = 301;
  // Handles of one slot's block, from its first.
  static constexpr int kSlotHandles = 100;
  static constexpr int kFirstDateHandle = 4;
  static constexpr int kFirstLetterHandle = 20;

  void Load(const std::string& fileName) override;
  bool IsWaiting() override { return m_Waiting; }
  void Update() override;
  void StartInput() override;
  void SetMode(int mode) override;

  bool IsLoaded() const { return m_Loaded; }
  int GetPage() const { return m_Page; }
  int GetState() const { return m_State; }
  int GetSlot() const { return m_Slot; }
  int GetSlotsPerPage() const { return m_SlotsPerPage; }
  int GetTabCount() const { return m_TabCount; }
  // Handles: the background, slot i's block, the marker, slot button i,
  // tab i, the return button, the dialog (its digits follow), yes and no.
  int BackgroundHandle() const { return m_BackgroundHandle; }
  int SlotHandle(int i) const { return m_FirstSlotHandle + kSlotHandles * i; }
  int MarkerHandle() const { return m_MarkerHandle; }
  int SlotButtonHandle(int i) const { return m_FirstSlotButtonHandle + i; }
  int TabHandle(int i) const { return m_FirstTabHandle + i; }
  int ReturnHandle() const { return m_ReturnHandle; }
  int DialogHandle() const { return m_DialogHandle; }
  int YesHandle() const { return m_YesHandle; }
  // Cells: slot i's thumbnail and letter j, the capture.
  int ThumbnailCell(int i) const { return m_FirstThumbnailCell + i; }
  int LetterCell(int i, int j) const { return m_FirstLetterCell + ZSlotHeader::kMaxImages * i + j; }
  int CaptureCell() const { return m_CaptureCell; }

  // The page's slots shown from their files; false, with the page shown
  // kept, when the page would reach slot 99.
  bool LoadPage(int page);
  // The save of `slot` with its header: the pixels of the capture and of
  // the save messages' letters; on success the page shows it and it is
  // the latest slot.
  bool WriteHeader(int slot);
  // The latest slot: the known one when its file exists, else the one of
  // the latest date (-1 none); -1 stays until a save.
  int FindLatestSlot();
  void ShowConfirm(int mode, int slot);
  void RestoreButtons();
  void MoveCursorTo(int button, int mode);
  void ClearPage();
  void SetNavigation(int page);

 private:
  struct Dialog {
    int width = 0;
    int height = 0;
    int anim = -1;
    int digitsX = 0;
    int digitsY = 0;
    int spacing = 0;
    int digit = -1;
  };

  bool ReadDefinitions();
  bool ReadTabs();
  bool ReadGrid();
  bool ReadSlotButtons();
  bool ReadDialogs();
  bool ReadYesNo(const char* key, int number, int target, std::array<ZButtonInfo, 4>& buttons);
  // The last slot of the last page LoadPage accepts.
  int LastSlot() const;
  // The file of a slot 1 to 99; empty for any other slot or without a place for saves.
  std::string SlotFileName(int slot);
  bool SlotExists(int slot);
  // Slot i of the page (slot number s) from its file; false when empty.
  bool ShowSlot(int i, int s);
  void ShowEmptySlot(int i);
  void ShowDate(int i, const std::array<int, 6>& date);
  void ShowDigits(int handle, int x, int y, int spacing, int digit, int number);
  void ShowMarker();
  void ClearSlot(int i);
  void PlayAnim(int handle, int anim, int x, int y);
  void SetSlotButtonLook(int i, bool empty);
  void StartResult(int anim);
  void CarryOut();
  // Waiting ends and button input goes off.
  void StopInput();

  bool m_Loaded = false;
  bool m_Waiting = false;
  int m_Page = 0;
  int m_Mode = 0;
  int m_State = kChoosing;
  int m_FadeCounter = 0;
  int m_Slot = 0;
  TextControl m_MessageControl;
  int m_BackgroundCell = 0;
  int m_FirstThumbnailCell = 0;
  int m_FirstLetterCell = 0;
  int m_CaptureCell = 0;
  int m_BackgroundHandle = 0;
  int m_FirstSlotHandle = 0;
  int m_MarkerHandle = 0;
  int m_FirstSlotButtonHandle = 0;
  int m_FirstTabHandle = 0;
  int m_ReturnHandle = 0;
  int m_DialogHandle = 0;
  int m_YesHandle = 0;
  std::array<std::string, 4> m_Backgrounds;
  std::vector<ZButtonInfo> m_Tabs;
  int m_TabCount = 0;
  bool m_VerticalTabs = false;
  ZButtonInfo m_Return;
  std::vector<std::pair<int, int>> m_SlotPositions;
  int m_SlotsPerPage = 0;
  int m_Columns = 0;
  int m_Rows = 0;
  bool m_ColumnMajor = false;
  int m_ThumbX = 0;
  int m_ThumbY = 0;
  int m_ThumbWidth = 0;
  int m_ThumbHeight = 0;
  std::vector<ZButtonInfo> m_SlotButtons;
  // Press animation and sound of a slot with data and of an empty one in
  // load mode.
  int m_PressAnim = -1;
  int m_PressSound = -1;
  int m_EmptyPressAnim = -1;
  int m_EmptyPressSound = -1;
  std::array<int, 4> m_Number{};
  std::array<int, 3> m_Marker{};
  std::array<int, 6> m_Date{};
  std::array<int, 4> m_MessagePos{};
  std::array<std::string, 2> m_MessageFormats;
  std::array<int, 3> m_NoData{};
  std::array<Dialog, 4> m_Dialogs;
  std::array<ZButtonInfo, 4> m_YesButtons;
  std::array<ZButtonInfo, 4> m_NoButtons;
  std::array<int, 4> m_ResultAnim{};
};
