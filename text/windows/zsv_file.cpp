/*
 * Runs the screen that lists save slots page by page and carries out loading, saving and their
 * quick forms. Loading reads the layout from the definition file and reserves one block of handles
 * and one of cells; setting a mode then fills a page or goes straight to a confirmation. From
 * there the per-frame update drives a state machine: choosing, confirming, result animation,
 * carrying out. A slot file begins with a fixed header area, followed by the thumbnail's pixels
 * and those of each message letter, and writer and reader must keep that order.
 */
#include "text/windows/zsv_file.h"

#include <algorithm>
#include <fstream>

#include "layers/cell_control.h"
#include "layers/cell_definitions.h"
#include "layers/draw_context.h"
#include "layers/frame_input.h"
#include "platform/error_logger.h"
#include "platform/sj.h"
#include "script/engine_state.h"
#include "script/fixed.h"
#include "text/text_layout.h"

namespace {

// Holds a thumbnail to 2^28 pixels, so its four-byte pixels come to 2^30 bytes at most.
constexpr int kMaxThumbnailSide = 16384;
// The slots LoadPage ever shows: a page must end below slot 99.
constexpr int kSlotLimit = 99;
// Until the result animation has faded in, in ms.
constexpr int kFadeMs = 200;

// Builds the word from single bytes, so neither the host's byte order nor the alignment of area
// matters. Each byte is widened before its shift, since shifting a high byte by 24 as an int could
// overflow.
std::uint32_t Word(const std::uint8_t* area, int index) {
  const std::uint8_t* p = area + 4 * index;
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

int SignedWord(const std::uint8_t* area, int index) { return static_cast<std::int32_t>(Word(area, index)); }

// The index counts words, not bytes, and the vector must already reach 4 * index + 4 bytes,
// because nothing is grown here.
void PutWord(std::vector<std::uint8_t>& bytes, std::size_t index, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[4 * index + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The cell's pixels row by row as little-endian words; zeros where it has none.
void AppendPixels(std::vector<std::uint8_t>& bytes, const ZCellControl& cells, int cell, int width, int height) {
  int w = 0, h = 0;
  RECT rect{};
  // Rows of a plane follow each other without a gap.
  const std::uint32_t* bits = cells.CellGetBits(cell, &w, &h, &rect);
  const std::size_t at = bytes.size();
  // The whole block is added as zeros first, so a missing or smaller cell still takes up 4 * width
  // * height bytes and the images behind it stay where the header's pixel count puts them.
  bytes.resize(at + 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  if (bits == nullptr) return;
  std::uint8_t* out = bytes.data() + at;
  for (int y = 0; y < height; ++y) {
    const int sy = rect.top + y;
    for (int x = 0; x < width; ++x, out += 4) {
      const int sx = rect.left + x;
      // A pixel outside the cell's rectangle or plane is passed over, while the loop still moves
      // the output on by four bytes.
      if (sy >= rect.bottom || sx >= rect.right || sy >= h || sx >= w) continue;
      const std::uint32_t pixel = bits[static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + sx];
      for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(pixel >> (8 * i));
    }
  }
}

// Positions and animation numbers from the definition and the slot files
// may be anything: their sums are held to int.
int Sum(long long a, long long b, long long c = 0) { return SaturateInt(a + b + c); }

// Where a box of `size` is centred on a screen of `screen`.
int Centre(int screen, int size) { return SaturateInt((0LL + screen - size) / 2); }

// Fills out from the front and stops at the first number that cannot be read, so after false the
// earlier entries are already overwritten.
bool ReadInts(ZScriptFile& file, const char* key, int* out, int n) {
  file.SelectDefinition(key);
  for (int i = 0; i < n; ++i) {
    ZFixed v = 0;
    if (!file.NextNumber(v, 0)) return false;
    out[i] = zvn::FixedToInt(v);
  }
  return true;
}

// Returns false so that a reader can report the key and fail in one return statement.
bool Missing(const char* key) {
  ErrorLogger().Out("ZSVファイルの %s 行が定義されていないか、誤りがあります."_sj, key);
  return false;
}

// The cursor point is the middle of the button, counted from its own corner: a button 100 wide
// gets 50. MoveCursorTo adds it to the button's position.
ZButtonInfo PlainButton(int number, int x, int y, int width, int height) {
  ZButtonInfo b;
  b.m_Number = number;
  b.m_X = x;
  b.m_Y = y;
  b.m_Width = width;
  b.m_Height = height;
  b.m_CursorX = width / 2;
  b.m_CursorY = height / 2;
  return b;
}

// Entries 0 and 1 share the normal look. Entries from 4 on stay as they are, and ReadTabs fills
// some of them itself.
void SetLooks(ZButtonInfo& b, int normal, int focus, int press, int focusSound, int pressSound) {
  b.m_Images[0] = normal;
  b.m_Images[1] = normal;
  b.m_Images[2] = focus;
  b.m_Images[3] = press;
  b.m_Sounds[0] = focusSound;
  b.m_Sounds[1] = pressSound;
}

}  // namespace

// --- the header ---

std::uint64_t ZSlotHeader::PixelCount() const {
  // A negative side counts as 0 before the cast; cast as it is, it would become a huge unsigned
  // factor.
  std::uint64_t n = static_cast<std::uint64_t>(std::max(thumbWidth, 0)) * static_cast<std::uint64_t>(std::max(thumbHeight, 0));
  for (const ZSlotImage& image : images)
    n += static_cast<std::uint64_t>(std::max(image.width, 0)) * static_cast<std::uint64_t>(std::max(image.height, 0));
  return n;
}

// Word 0 is the block offset, words 1 to 6 the date, 7 and 8 the thumbnail size, 9 the image
// count, and the images start at word 16. Unused words stay zero, and images beyond kMaxImages are
// left out of both the count and the list. Decode reads the same layout.
std::vector<std::uint8_t> ZSlotHeader::EncodeArea() const {
  std::vector<std::uint8_t> area(kAreaBytes, 0);
  PutWord(area, 0, static_cast<std::uint32_t>(BlockOffset()));
  for (int i = 0; i < 6; ++i) PutWord(area, 1 + i, static_cast<std::uint32_t>(date[i]));
  PutWord(area, 7, static_cast<std::uint32_t>(thumbWidth));
  PutWord(area, 8, static_cast<std::uint32_t>(thumbHeight));
  const std::size_t n = std::min<std::size_t>(images.size(), kMaxImages);
  PutWord(area, 9, static_cast<std::uint32_t>(n));
  for (std::size_t j = 0; j < n; ++j) {
    const ZSlotImage& image = images[j];
    // Four words per image: image 2 takes words 24 to 27.
    PutWord(area, 16 + 4 * j, static_cast<std::uint32_t>(image.x));
    PutWord(area, 17 + 4 * j, static_cast<std::uint32_t>(image.y));
    PutWord(area, 18 + 4 * j, static_cast<std::uint32_t>(image.width));
    PutWord(area, 19 + 4 * j, static_cast<std::uint32_t>(image.height));
  }
  return area;
}

// Everything is read into a local header that replaces this one at the very end, so a refused area
// leaves the object unchanged. The area must hold kAreaBytes, while fileSize is the size of the
// whole file, against which the pixel counts are checked.
bool ZSlotHeader::Decode(const std::uint8_t* area, std::uint64_t fileSize, int thumbW, int thumbH) {
  if (fileSize < kAreaBytes) return false;
  ZSlotHeader h;
  for (int i = 0; i < 6; ++i) h.date[i] = SignedWord(area, 1 + i);
  h.thumbWidth = SignedWord(area, 7);
  h.thumbHeight = SignedWord(area, 8);
  const int count = SignedWord(area, 9);
  // A file whose thumbnail has another size than the current definition's is refused, since
  // ShowSlot reads the pixels with the definition's size.
  if (h.thumbWidth != thumbW || h.thumbHeight != thumbH || count < 0 || count > kMaxImages) return false;
  static constexpr int kLow[6] = {0, 1, 1, 0, 0, 0};
  static constexpr int kHigh[6] = {9999, 12, 31, 23, 59, 59};
  for (int i = 0; i < 6; ++i)
    if (h.date[i] < kLow[i] || h.date[i] > kHigh[i]) return false;
  // Every image's pixels inside the file, counted before they can overflow.
  const std::uint64_t room = (fileSize - kAreaBytes) / 4;
  std::uint64_t pixels = static_cast<std::uint64_t>(thumbW) * static_cast<std::uint64_t>(thumbH);
  if (pixels > room) return false;
  for (int j = 0; j < count; ++j) {
    ZSlotImage image{SignedWord(area, 16 + 4 * j), SignedWord(area, 17 + 4 * j), SignedWord(area, 18 + 4 * j),
                     SignedWord(area, 19 + 4 * j)};
    if (image.width < 0 || image.height < 0) return false;
    // Two sides below 2^31 give a product below 2^62, and the running count is at most room, which
    // is below 2^62 too, so the sum fits. Testing after each image keeps that true for the next.
    pixels += static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
    if (pixels > room) return false;
    h.images.push_back(image);
  }
  // The stored offset must agree with the counted pixels: a 100 by 75 thumbnail without images
  // needs 4 * (512 + 7500) = 32048.
  if (Word(area, 0) != 4 * (512 + pixels)) return false;
  *this = std::move(h);
  return true;
}

// Gives the sixteen animation numbers of a date and time without seconds, where digit is the
// animation of 0 and the others follow it. With digit 50 the year 2024 becomes 52, 50, 52, 54. The
// -1 between day and hour leaves a gap.
std::array<int, 16> SlotDateCharacters(const std::array<int, 6>& date, int digit, int dateSeparator,
                                       int timeSeparator) {
  auto d = [digit](int value, int place) { return Sum(digit, value / place % 10); };
  const int year = date[0], month = date[1], day = date[2], hour = date[3], minute = date[4];
  return {d(year, 1000), d(year, 100), d(year, 10), d(year, 1), dateSeparator, d(month, 10), d(month, 1),
          dateSeparator, d(day, 10),   d(day, 1),   -1,         d(hour, 10),   d(hour, 1),   timeSeparator,
          d(minute, 10), d(minute, 1)};
}

// --- the definition ---

void ZZsvFile::Load(const std::string& fileName) {
  // Cleared first and set as the last step, so after any early return the methods that test it do
  // nothing.
  m_Loaded = false;
  if (m_Cells == nullptr) return;
  if (!LoadFile(fileName)) return;
  LoadCellDefinitions(m_File, *m_Cells, 0);
  if (!ReadDefinitions()) return;
  const int n = m_SlotsPerPage;
  // Each slot takes kSlotHandles plus one for its button. The 8 are the background, the marker,
  // the return button, three for the dialog, and yes and no. The assignments below cut the block
  // up in order, so a new handle must be added to this sum as well.
  const int handles = n * (kSlotHandles + 1) + m_TabCount + 8;
  const int firstHandle = m_Cells->DrawAdd(handles, 0);
  if (firstHandle < 0) return;
  // One thumbnail and kMaxImages letters per slot, plus the background and the capture cell.
  const int firstCell = m_Cells->CellAdd(n * (ZSlotHeader::kMaxImages + 1) + 2, 0);
  if (firstCell < 0) return;
  m_BackgroundCell = firstCell;
  m_FirstThumbnailCell = firstCell + 1;
  m_FirstLetterCell = m_FirstThumbnailCell + n;
  m_CaptureCell = m_FirstLetterCell + ZSlotHeader::kMaxImages * n;
  m_BackgroundHandle = firstHandle;
  m_FirstSlotHandle = firstHandle + 1;
  m_MarkerHandle = m_FirstSlotHandle + kSlotHandles * n;
  m_FirstSlotButtonHandle = m_MarkerHandle + 1;
  m_FirstTabHandle = m_FirstSlotButtonHandle + n;
  m_ReturnHandle = m_FirstTabHandle + m_TabCount;
  m_DialogHandle = m_ReturnHandle + 1;
  m_YesHandle = m_DialogHandle + 3;
  ZButtonCommonInfo common;
  common.Init();
  common.m_CancelOn = true;
  m_Cells->ButtonSetCommon(common);
  m_Cells->ButtonLoadSounds(m_File);
  m_Loaded = true;
}

// The order of the readers matters: the slot buttons are placed from the positions ReadGrid makes,
// and the yes and no buttons from the dialog sizes ReadDialogs stores. The first bad line ends the
// reading, with the earlier ones already taken over.
bool ZZsvFile::ReadDefinitions() {
  m_File.SelectDefinition("$SVW");
  // A missing third or fourth name is accepted; the first two must be there.
  for (int i = 0; i < 4; ++i)
    if (!m_File.NextString(m_Backgrounds[i], std::string()) && i < 2) return Missing("$SVW");
  if (!ReadTabs()) return false;
  int r[9] = {};
  if (!ReadInts(m_File, "#SVR", r, 9)) return Missing("#SVR");
  m_Return = PlainButton(kReturnButton, r[0], r[1], r[2], r[3]);
  SetLooks(m_Return, r[4], r[5], r[6], r[7], r[8]);
  if (!ReadGrid()) return false;
  int p[4] = {};
  if (!ReadInts(m_File, "#SVP", p, 4) || p[2] < 1 || p[3] < 1 || p[2] > kMaxThumbnailSide ||
      p[3] > kMaxThumbnailSide)
    return Missing("#SVP");
  m_ThumbX = p[0];
  m_ThumbY = p[1];
  m_ThumbWidth = p[2];
  m_ThumbHeight = p[3];
  if (!ReadSlotButtons()) return false;
  if (!ReadInts(m_File, "#SVF", m_Number.data(), 4)) return Missing("#SVF");
  if (!ReadInts(m_File, "#SVN", m_Marker.data(), 3)) return Missing("#SVN");
  if (!ReadInts(m_File, "#SVD", m_Date.data(), 6)) return Missing("#SVD");
  if (!ReadInts(m_File, "#SVT", m_MessagePos.data(), 4)) return Missing("#SVT");
  m_File.SelectDefinition("$SVX");
  for (std::string& format : m_MessageFormats)
    if (!m_File.NextString(format, std::string())) return Missing("$SVX");
  if (!ReadInts(m_File, "#SVU", m_NoData.data(), 3)) return Missing("#SVU");
  if (!ReadDialogs()) return false;
  if (!ReadYesNo("#SVO", kYesButton, kNoButton, m_YesButtons)) return false;
  if (!ReadYesNo("#SVC", kNoButton, kYesButton, m_NoButtons)) return false;
  if (!ReadInts(m_File, "#SVV", m_ResultAnim.data(), 4)) return Missing("#SVV");
  return true;
}

bool ZZsvFile::ReadTabs() {
  int g[12] = {};
  // A negative count would make no page at all.
  if (!ReadInts(m_File, "#SVG", g, 12) || g[6] < 0 || g[6] > ZCellControl::kMaxDrawHandle) return Missing("#SVG");
  m_VerticalTabs = g[5] != 0;
  m_TabCount = g[6];
  m_Tabs.clear();
  for (int i = 0; i < m_TabCount; ++i) {
    // The step runs along one axis and is computed in 64 bits. Horizontal tabs starting at x 20
    // with a step of 60 put the third at 20 + 2 * 60 = 140. The looks count up from tab to tab in
    // the same way.
    const long long step = 1LL * i * g[4];
    ZButtonInfo b = PlainButton(kFirstTab + i, m_VerticalTabs ? g[0] : Sum(g[0], step),
                                m_VerticalTabs ? Sum(g[1], step) : g[1], g[2], g[3]);
    b.m_Type = 2;
    b.m_Group = 1;
    SetLooks(b, Sum(g[7], i), Sum(g[8], i), Sum(g[9], i), g[10], g[11]);
    // SetLooks stops at image 3; these three repeat the tab's press look.
    for (int k = 4; k < 7; ++k) b.m_Images[k] = Sum(g[9], i);
    m_Tabs.push_back(b);
  }
  return true;
}

bool ZZsvFile::ReadGrid() {
  int l[7] = {};
  if (!ReadInts(m_File, "#SVL", l, 7)) return Missing("#SVL");
  const std::int64_t slots = std::int64_t{l[4]} * l[5];
  // At least one slot, and no more than the control has handles for.
  if (l[4] < 1 || l[5] < 1 || slots * (kSlotHandles + 1) > ZCellControl::kMaxDrawHandle) return Missing("#SVL");
  m_Columns = l[4];
  m_Rows = l[5];
  m_ColumnMajor = l[6] != 0;
  m_SlotsPerPage = static_cast<int>(slots);
  m_SlotPositions.clear();
  for (int i = 0; i < m_SlotsPerPage; ++i) {
    // Turns the running index into a cell of the grid. By columns with 3 rows, index 4 is column
    // 1, row 1; by rows with 4 columns, index 5 is column 1, row 1. SetNavigation uses the same
    // formulas, so both must change together.
    const int column = m_ColumnMajor ? i / m_Rows : i % m_Columns;
    const int row = m_ColumnMajor ? i % m_Rows : i / m_Columns;
    m_SlotPositions.emplace_back(Sum(l[0], 1LL * column * l[2]), Sum(l[1], 1LL * row * l[3]));
  }
  return true;
}

bool ZZsvFile::ReadSlotButtons() {
  int s[10] = {};
  if (!ReadInts(m_File, "#SVS", s, 10)) return Missing("#SVS");
  // Both press looks and sounds are kept apart from the buttons, because SetSlotButtonLook
  // switches between them whenever a slot's content changes.
  m_PressAnim = s[5];
  m_PressSound = s[7];
  m_EmptyPressAnim = s[8];
  m_EmptyPressSound = s[9];
  m_SlotButtons.clear();
  for (int i = 0; i < m_SlotsPerPage; ++i) {
    const auto [x, y] = m_SlotPositions[i];
    ZButtonInfo b = PlainButton(kFirstSlotButton + i, Sum(x, s[0]), Sum(y, s[1]), s[2], s[3]);
    SetLooks(b, -1, s[4], s[5], s[6], s[7]);
    m_SlotButtons.push_back(b);
  }
  return true;
}

bool ZZsvFile::ReadDialogs() {
  int q[28] = {};
  if (!ReadInts(m_File, "#SVQ", q, 28)) return Missing("#SVQ");
  for (int m = 0; m < 4; ++m) {
    const int* v = q + 7 * m;
    m_Dialogs[m] = Dialog{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
  }
  return true;
}

// Each mode has ten numbers: the box, the looks, the sounds and one direction that leads to the
// other button. The positions kept are screen positions; ShowConfirm takes the layer's offset off,
// and MoveCursorTo uses them as they are.
bool ZZsvFile::ReadYesNo(const char* key, int number, int target, std::array<ZButtonInfo, 4>& buttons) {
  int v[40] = {};
  if (!ReadInts(m_File, key, v, 40)) return Missing(key);
  // Every mode's buttons sit on the centred quick-save dialog.
  const Dialog& d = m_Dialogs[kQuickSave];
  const int ox = Centre(zvn::GetScreenWidth(), d.width);
  const int oy = Centre(zvn::GetScreenHeight(), d.height);
  for (int m = 0; m < 4; ++m) {
    const int* t = v + 10 * m;
    ZButtonInfo b = PlainButton(number, Sum(ox, t[0]), Sum(oy, t[1]), t[2], t[3]);
    SetLooks(b, t[4], t[5], t[6], t[7], t[8]);
    // The links are indexed by direction, as SetNavigation fills them: 8 up, 2 down, 4 left, 6
    // right. Another number sets no link.
    if (t[9] == 2 || t[9] == 4 || t[9] == 6 || t[9] == 8) b.m_Links[t[9]] = target;
    buttons[m] = b;
  }
  return true;
}

// --- opening ---

void ZZsvFile::SetMode(int mode) {
  if (mode < 0 || mode > 3 || !m_Loaded) return;
  m_Mode = mode;
  m_Cells->AnimSet(m_DialogHandle, -1);
  // The screen is captured before this mode's background is put into place. WriteHeader takes the
  // thumbnail from this cell later, however many frames the choice takes.
  if (mode == kSave) {
    const ZEngineState* state = zvn::GetEngineState();
    m_Cells->CellCaptureScreen(m_CaptureCell, m_ThumbWidth, m_ThumbHeight, state ? state->SaveMosaic : 0);
  }
  // Modes 2 and 3 may have none: the game shows behind their dialog.
  if (m_Backgrounds[mode].empty())
    m_Cells->CellFree(m_BackgroundCell);
  else
    m_Cells->CellLoadSpec(m_BackgroundCell, m_Backgrounds[mode]);
  m_Cells->DrawSetCellPos(m_BackgroundHandle, m_BackgroundCell, 0, 0);
  ClearPage();
  // The quick modes have no page: they work on slot 0 and open with the question.
  if (mode == kQuickLoad || mode == kQuickSave) {
    ShowConfirm(mode, 0);
    m_State = kConfirming;
    return;
  }
  ZTextHost& host = zvn::GetTextHost();
  // The host must know the latest slot before LoadPage runs, since ShowMarker asks the host for
  // it. With 10 slots per page, slot 23 opens page 22 / 10 = 2, and in load mode the cursor goes
  // to the button with index 22 % 10 = 2.
  const int latest = FindLatestSlot();
  host.SetSaveLatest(latest);
  const int page = latest <= 0 ? 0 : (latest - 1) / m_SlotsPerPage;
  LoadPage(page);
  RestoreButtons();
  if (mode == kLoad && latest > 0)
    MoveCursorTo(kFirstSlotButton + (latest - 1) % m_SlotsPerPage, mode);
  else
    MoveCursorTo(kFirstTab + m_Page, mode);
  m_State = kChoosing;
}

void ZZsvFile::StartInput() {
  if (!m_Loaded) return;
  // Update does nothing until this is set, so setting a mode alone does not start the screen.
  m_Waiting = true;
  m_Cells->ButtonEnableInput(true);
}

void ZZsvFile::StopInput() {
  m_Waiting = false;
  m_Cells->ButtonEnableInput(false);
}

// The last slot that both the tabs and LoadPage's limit allow. With 10 slots per page 98 / 10
// gives 9 pages, so slot 90 is the last even with 12 tabs.
int ZZsvFile::LastSlot() const {
  const int pages = std::min(m_TabCount, (kSlotLimit - 1) / m_SlotsPerPage);
  return pages * m_SlotsPerPage;
}

// Slots 1 to 99 get a name and others an empty one, which the callers take as no file. The quick
// slot 0 is thus not reachable here.
std::string ZZsvFile::SlotFileName(int slot) {
  if (slot < 1 || slot >= kSlotLimit + 1) return {};
  return zvn::GetTextHost().SaveSlotFileName(slot);
}

// Tells whether the file can be opened, without looking at its header, so a slot with a damaged
// file exists here although the page shows it as empty.
bool ZZsvFile::SlotExists(int slot) {
  const std::string name = SlotFileName(slot);
  return !name.empty() && static_cast<bool>(std::ifstream(name, std::ios::binary));
}

// A negative value from the host gives -1 without a search. A slot number in range whose file
// exists is taken as it is; otherwise, as with 0, the headers of all slots are compared.
int ZZsvFile::FindLatestSlot() {
  if (!m_Loaded) return -1;
  const int latest = zvn::GetTextHost().GetSaveLatest();
  if (latest < 0) return -1;
  if (latest > 0 && latest <= LastSlot() && SlotExists(latest)) return latest;
  int found = -1;
  // Arrays compare from the first entry on, and the date runs from year to second, so comparing
  // them follows time.
  std::array<int, 6> best{};
  for (int slot = 1; slot <= LastSlot(); ++slot) {
    const std::string name = SlotFileName(slot);
    if (name.empty()) continue;
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    if (!in) continue;
    // The stream was opened at its end, so its position is the size. A failed tellg gives -1,
    // which becomes 0 and makes Decode refuse the file.
    const std::uint64_t size = static_cast<std::uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    std::uint8_t area[ZSlotHeader::kAreaBytes];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(area), sizeof area)) continue;
    ZSlotHeader header;
    if (!header.Decode(area, size, m_ThumbWidth, m_ThumbHeight)) continue;
    // Of equal dates the higher slot.
    if (found < 0 || header.date >= best) {
      found = slot;
      best = header.date;
    }
  }
  return found;
}

// --- the page ---

bool ZZsvFile::LoadPage(int page) {
  if (!m_Loaded) return false;
  // Computed in 64 bits because the page has not been checked yet.
  const std::int64_t first = std::int64_t{page} * m_SlotsPerPage + 1;
  if (page < 0 || first + m_SlotsPerPage >= kSlotLimit + 1) {
    ErrorLogger().Out("%s", "Err. ZZsvFile::LoadPage() セーブ・ファイル数が100以上"_sj);
    return false;
  }
  // Changed once the page is accepted, so a refusal leaves the shown page and its number together.
  // ShowMarker below reads it.
  m_Page = page;
  for (int i = 0; i < m_SlotsPerPage; ++i) {
    const int s = static_cast<int>(first) + i;
    const int h = SlotHandle(i);
    const auto [x, y] = m_SlotPositions[i];
    ShowDigits(h + 1, Sum(x, m_Number[0]), Sum(y, m_Number[1]), m_Number[2], m_Number[3], s);
    // A missing file and a damaged one both give false and get the empty look.
    const bool shown = ShowSlot(i, s);
    if (!shown) ShowEmptySlot(i);
    SetSlotButtonLook(i, !shown);
  }
  ShowMarker();
  // Set after the loop, since SetSlotButtonLook changes just the stored infos and the control gets
  // the new press look and sound from here.
  for (int i = 0; i < m_SlotsPerPage; ++i) m_Cells->SetButton(SlotButtonHandle(i), &m_SlotButtons[i]);
  SetNavigation(page);
  return true;
}

bool ZZsvFile::ShowSlot(int i, int s) {
  const std::string name = SlotFileName(s);
  if (name.empty()) return false;
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::uint64_t size = static_cast<std::uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
  std::uint8_t area[ZSlotHeader::kAreaBytes] = {};
  in.seekg(0);
  in.read(reinterpret_cast<char*>(area), sizeof area);
  ZSlotHeader header;
  // The stream is tested as well, because a short read leaves part of the area zero.
  if (!in || !header.Decode(area, size, m_ThumbWidth, m_ThumbHeight)) {
    ErrorLogger().Out("%s", "エラー(1)：セーブファイルが壊れています."_sj);
    return false;
  }
  const int h = SlotHandle(i);
  const auto [x, y] = m_SlotPositions[i];
  ShowDate(i, header.date);
  // The stream now stands right behind the header area. The thumbnail and then the letters are
  // read one after another, so none may be left out or moved.
  m_Cells->CellReadPixels(ThumbnailCell(i), m_ThumbWidth, m_ThumbHeight, false, in);
  m_Cells->DrawSetCellPos(h, ThumbnailCell(i), Sum(x, m_ThumbX), Sum(y, m_ThumbY));
  const int count = static_cast<int>(header.images.size());
  for (int j = 0; j < count; ++j) {
    const ZSlotImage& image = header.images[j];
    if (image.width == 0 || image.height == 0) {
      // No pixels, however long its other side.
      m_Cells->DrawSetCell(h + kFirstLetterHandle + j, -1);
      m_Cells->CellFree(LetterCell(i, j));
      continue;
    }
    m_Cells->CellReadPixels(LetterCell(i, j), image.width, image.height, true, in);
    m_Cells->DrawSetCellPos(h + kFirstLetterHandle + j, LetterCell(i, j), Sum(x, image.x), Sum(y, image.y));
  }
  // The places this file does not use are emptied, or letters of the slot shown there before would
  // remain.
  for (int j = count; j < ZSlotHeader::kMaxImages; ++j) {
    m_Cells->DrawSetCell(h + kFirstLetterHandle + j, -1);
    m_Cells->CellFree(LetterCell(i, j));
  }
  // Hides the sign that ShowEmptySlot plays on this handle.
  m_Cells->AnimSet(h + 3, -1);
  return true;
}

void ZZsvFile::ClearSlot(int i) {
  const int h = SlotHandle(i);
  // Each draw handle lets go of its cell before that cell is freed, so that it does not point to
  // an emptied cell.
  m_Cells->DrawSetCell(h, -1);
  for (int k = 1; k < kFirstLetterHandle; ++k) m_Cells->AnimSet(h + k, -1);
  for (int j = 0; j < ZSlotHeader::kMaxImages; ++j) {
    m_Cells->DrawSetCell(h + kFirstLetterHandle + j, -1);
    m_Cells->CellFree(LetterCell(i, j));
  }
  m_Cells->CellFree(ThumbnailCell(i));
}

void ZZsvFile::ShowEmptySlot(int i) {
  const int h = SlotHandle(i);
  m_Cells->DrawSetCell(h, -1);
  // Starts at the date handles, unlike ClearSlot, and so keeps the slot number that LoadPage has
  // just put on the handles before them.
  for (int k = kFirstDateHandle; k < kFirstLetterHandle; ++k) m_Cells->AnimSet(h + k, -1);
  for (int j = 0; j < ZSlotHeader::kMaxImages; ++j) {
    m_Cells->DrawSetCell(h + kFirstLetterHandle + j, -1);
    m_Cells->CellFree(LetterCell(i, j));
  }
  m_Cells->CellFree(ThumbnailCell(i));
  const auto [x, y] = m_SlotPositions[i];
  PlayAnim(h + 3, m_NoData[2], Sum(x, m_NoData[0]), Sum(y, m_NoData[1]));
}

void ZZsvFile::ShowDate(int i, const std::array<int, 6>& date) {
  const int h = SlotHandle(i) + kFirstDateHandle;
  const auto [x, y] = m_SlotPositions[i];
  const std::array<int, 16> characters = SlotDateCharacters(date, m_Date[3], m_Date[4], m_Date[5]);
  // The gap's -1 plays nothing but still takes its place in the row: with a spacing of 12 the
  // hour's first digit, k = 11, sits 132 to the right of the year's first.
  for (int k = 0; k < 16; ++k) PlayAnim(h + k, characters[k], Sum(x, m_Date[0], 1LL * k * m_Date[2]), Sum(y, m_Date[1]));
}

// Below 10 the tens handle is emptied and the units keep their place, so numbers line up. With
// digit 100 the number 42 gives animations 104 and 102.
void ZZsvFile::ShowDigits(int handle, int x, int y, int spacing, int digit, int number) {
  PlayAnim(handle, number / 10 != 0 ? Sum(digit, number / 10 % 10) : -1, x, y);
  PlayAnim(handle + 1, Sum(digit, number % 10), Sum(x, spacing), y);
}

void ZZsvFile::PlayAnim(int handle, int anim, int x, int y) {
  m_Cells->AnimSet(handle, anim);
  // A negative number just takes the animation off; position and start would have nothing to act
  // on.
  if (anim < 0) return;
  m_Cells->AnimSetPos(handle, x, y);
  m_Cells->AnimStart(handle);
}

void ZZsvFile::ShowMarker() {
  const int latest = zvn::GetTextHost().GetSaveLatest();
  const int first = m_Page * m_SlotsPerPage + 1;
  // The pages start at slot 1, so a latest of 0 or -1 falls outside and hides the marker.
  if (latest >= first && latest < first + m_SlotsPerPage) {
    const auto [x, y] = m_SlotPositions[latest - first];
    PlayAnim(m_MarkerHandle, m_Marker[2], Sum(x, m_Marker[0]), Sum(y, m_Marker[1]));
  } else {
    m_Cells->AnimSet(m_MarkerHandle, -1);
  }
}

void ZZsvFile::SetSlotButtonLook(int i, bool empty) {
  ZButtonInfo& b = m_SlotButtons[i];
  // The empty look belongs to load mode, where an empty slot cannot be chosen; when saving it is
  // as good as any other.
  const bool emptyLook = empty && m_Mode == kLoad;
  b.m_Images[3] = emptyLook ? m_EmptyPressAnim : m_PressAnim;
  b.m_Sounds[1] = emptyLook ? m_EmptyPressSound : m_PressSound;
}

void ZZsvFile::ClearPage() {
  if (!m_Loaded) return;
  // This removes the buttons from the control while their infos stay in the members, from which
  // RestoreButtons sets them again.
  m_Cells->ButtonDeleteAll();
  for (int i = 0; i < m_SlotsPerPage; ++i) ClearSlot(i);
  m_Cells->AnimSet(m_MarkerHandle, -1);
  m_Cells->AnimSet(m_ReturnHandle, -1);
  for (int i = 0; i < m_SlotsPerPage; ++i) m_Cells->AnimSet(SlotButtonHandle(i), -1);
  for (int i = 0; i < m_TabCount; ++i) m_Cells->AnimSet(TabHandle(i), -1);
  for (int k = 0; k < 3; ++k) m_Cells->AnimSet(m_DialogHandle + k, -1);
  m_Cells->AnimSet(m_YesHandle, -1);
  m_Cells->AnimSet(m_YesHandle + 1, -1);
}

void ZZsvFile::RestoreButtons() {
  if (!m_Loaded) return;
  m_Cells->SetButton(m_ReturnHandle, &m_Return);
  for (int i = 0; i < m_TabCount; ++i) m_Cells->SetButton(TabHandle(i), &m_Tabs[i]);
  for (int i = 0; i < m_SlotsPerPage; ++i) m_Cells->SetButton(SlotButtonHandle(i), &m_SlotButtons[i]);
  // The check comes after the tabs are set again, as it addresses the shown page's tab by its
  // number.
  m_Cells->ButtonSetCheck(kFirstTab + m_Page, true);
}

void ZZsvFile::SetNavigation(int page) {
  if (!m_Loaded) return;
  const int t = kFirstTab + page;
  const int last = m_TabCount > 0 ? kFirstTab + m_TabCount - 1 : -1;
  // Writes the links into the stored info as well as the control. When SetMode opens a page, the
  // tabs and the return button are set after this runs, and RestoreButtons hands them over with
  // these links.
  auto links = [this](ZButtonInfo& b, int up, int down, int left, int right) {
    b.m_Links[8] = up;
    b.m_Links[2] = down;
    b.m_Links[4] = left;
    b.m_Links[6] = right;
    m_Cells->ButtonSetNavi(b.m_Number, up, down, left, right);
  };
  // Where leaving the grid sideways and upward or downward leads.
  int sideways = -1, vertically = -1;
  // Vertical tabs are reached by leaving the grid sideways, horizontal ones by leaving it up or
  // down. The other direction keeps its -1.
  if (m_VerticalTabs) {
    links(m_Return, last, kFirstTab, kFirstSlotButton, kFirstSlotButton);
    for (int k = 0; k < m_TabCount; ++k) {
      const int up = k > 0 ? kFirstTab + k - 1 : 0;
      const int down = k + 1 < m_TabCount ? kFirstTab + k + 1 : 0;
      links(m_Tabs[k], up, down, kFirstSlotButton, kFirstSlotButton);
    }
    sideways = t;
  } else {
    links(m_Return, kFirstSlotButton, kFirstSlotButton, last, kFirstTab);
    for (int k = 0; k < m_TabCount; ++k) {
      const int left = k > 0 ? kFirstTab + k - 1 : 0;
      const int right = k + 1 < m_TabCount ? kFirstTab + k + 1 : 0;
      links(m_Tabs[k], kFirstSlotButton, kFirstSlotButton, left, right);
    }
    vertically = t;
  }
  const int n = m_SlotsPerPage;
  for (int i = 0; i < n; ++i) {
    const int column = m_ColumnMajor ? i / m_Rows : i % m_Columns;
    const int row = m_ColumnMajor ? i % m_Rows : i / m_Columns;
    const int b = kFirstSlotButton + i;
    int up, down, left, right;
    // Along the running direction the links go on from one column or row to the next: with 3
    // columns by rows, left from index 3 leads to index 2. Just the first and last slot lead out
    // that way, while across it each edge slot does.
    if (m_ColumnMajor) {
      up = i > 0 ? b - 1 : vertically;
      down = i + 1 < n ? b + 1 : vertically;
      left = column > 0 ? b - m_Rows : sideways;
      right = column + 1 < m_Columns ? b + m_Rows : sideways;
    } else {
      up = row > 0 ? b - m_Columns : vertically;
      down = row + 1 < m_Rows ? b + m_Columns : vertically;
      left = i > 0 ? b - 1 : sideways;
      right = i + 1 < n ? b + 1 : sideways;
    }
    links(m_SlotButtons[i], up, down, left, right);
  }
  // This replaces the common info set in Load, so the cancel must be switched on again.
  ZButtonCommonInfo common;
  common.Init();
  common.m_CancelOn = true;
  for (int dir : {2, 4, 6, 8}) common.m_Links[dir] = t;
  m_Cells->ButtonSetCommon(common);
}

// --- the dialog ---

void ZZsvFile::ShowConfirm(int mode, int slot) {
  if (!m_Loaded || mode < 0 || mode > 3) return;
  int ox = 0, oy = 0;
  m_Cells->GetPos(&ox, &oy);
  const Dialog& d = m_Dialogs[mode];
  const int x = Centre(zvn::GetScreenWidth(), d.width);
  const int y = Centre(zvn::GetScreenHeight(), d.height);
  // The centre is a screen position while handles are placed relative to the layer, so the layer's
  // offset is taken off. A dialog 400 wide on a screen of 800 starts at 200, and on a layer at 30
  // it is placed at 170.
  PlayAnim(m_DialogHandle, d.anim, Sum(x, -1LL * ox), Sum(y, -1LL * oy));
  if (mode == kLoad || mode == kSave) {
    ShowDigits(m_DialogHandle + 1, Sum(x, d.digitsX, -1LL * ox), Sum(y, d.digitsY, -1LL * oy), d.spacing, d.digit,
               slot);
  } else {
    m_Cells->AnimSet(m_DialogHandle + 1, -1);
    m_Cells->AnimSet(m_DialogHandle + 2, -1);
  }
  // The page's buttons go away while the question stands, and RestoreButtons brings them back
  // after a no.
  m_Cells->ButtonDeleteAll();
  // Copies are shifted, not the members: shifting those would move the buttons further with each
  // opening and break MoveCursorTo.
  ZButtonInfo yes = m_YesButtons[mode], no = m_NoButtons[mode];
  for (ZButtonInfo* b : {&yes, &no}) {
    b->m_X = Sum(b->m_X, -1LL * ox);
    b->m_Y = Sum(b->m_Y, -1LL * oy);
  }
  m_Cells->SetButton(m_YesHandle, &yes);
  m_Cells->SetButton(m_YesHandle + 1, &no);
  MoveCursorTo(kYesButton, mode);
}

// Finds the stored info by number range and aims at its cursor point. Page buttons are relative to
// the layer and need its position added; yes and no are already in screen positions. An unknown
// number or a target left of or above the screen moves nothing.
void ZZsvFile::MoveCursorTo(int button, int mode) {
  if (!m_Loaded) return;
  const ZButtonInfo* b = nullptr;
  bool relative = true;
  if (button == kReturnButton) {
    b = &m_Return;
  } else if (button >= kFirstTab && button < kFirstTab + m_TabCount) {
    b = &m_Tabs[button - kFirstTab];
  } else if (button >= kFirstSlotButton && button < kFirstSlotButton + m_SlotsPerPage) {
    b = &m_SlotButtons[button - kFirstSlotButton];
  } else if ((button == kYesButton || button == kNoButton) && mode >= 0 && mode < 4) {
    b = button == kYesButton ? &m_YesButtons[mode] : &m_NoButtons[mode];
    relative = false;
  }
  if (b == nullptr) return;
  int ox = 0, oy = 0;
  if (relative) m_Cells->GetPos(&ox, &oy);
  const int x = Sum(b->m_X, b->m_CursorX, ox), y = Sum(b->m_Y, b->m_CursorY, oy);
  if (x < 0 || y < 0) return;
  if (ZEngineInput* input = zvn::GetFrameInput()) input->MoveMouseTo(x, y, 50, 5);
}

// --- the frame step ---

void ZZsvFile::StartResult(int anim) {
  m_Cells->ButtonDeleteAll();
  m_FadeCounter = 0;
  PlayAnim(m_DialogHandle, anim, m_ResultAnim[0], m_ResultAnim[1]);
  m_Cells->DrawSetAlpha(m_DialogHandle, 0);
  m_State = kResult;
}

void ZZsvFile::Update() {
  // StopInput clears the waiting flag, which halts the state machine wherever it stands.
  if (!m_Waiting || !m_Loaded) return;
  const int r = m_Cells->GetButtonState().m_Result;
  switch (m_State) {
    case kChoosing: {
      // -2 counts as the return button here and as a no in the confirmation.
      if (r == kReturnButton || r == -2) {
        StopInput();
      } else if (r < kFirstSlotButton) {
        // With no button pressed the result stays below the slot buttons, so a change of page is
        // read from the button changed last instead.
        const int c = m_Cells->GetButtonState().m_LastChanged;
        if (c > 0 && c != kFirstTab + m_Page) {
          // A refused page leaves the page shown, its tab checked again.
          if (!LoadPage(c - kFirstTab)) m_Cells->ButtonSetCheck(kFirstTab + m_Page, true);
        }
      } else if (r < kFirstSlotButton + m_SlotsPerPage) {
        // On page 2 with 10 slots per page, the button with index 2 is slot 2 * 10 + 2 + 1 = 23.
        // In load mode an empty slot then does nothing.
        m_Slot = m_Page * m_SlotsPerPage + (r - kFirstSlotButton) + 1;
        if (SlotExists(m_Slot)) {
          ShowConfirm(m_Mode, m_Slot);
          m_State = kConfirming;
        } else if (m_Mode == kSave) {
          // Saving into an empty slot needs no confirmation.
          StartResult(m_ResultAnim[3]);
        }
      }
      break;
    }
    case kConfirming:
      if (r >= kYesButton || r == -2) {
        m_Cells->ButtonDeleteAll();
        for (int k = 0; k < 3; ++k) m_Cells->AnimSet(m_DialogHandle + k, -1);
        m_Cells->AnimSet(m_YesHandle, -1);
        m_Cells->AnimSet(m_YesHandle + 1, -1);
        if (r == kYesButton) {
          // Even modes play entry 2 and odd ones entry 3, the same entry that a save into an empty
          // slot uses.
          StartResult(m_ResultAnim[m_Mode % 2 == 0 ? 2 : 3]);
        } else if (m_Mode == kQuickLoad || m_Mode == kQuickSave) {
          // A quick mode has no page to go back to, so a no ends the screen.
          StopInput();
        } else {
          RestoreButtons();
          MoveCursorTo(kFirstSlotButton + (m_Slot - 1) % m_SlotsPerPage, m_Mode);
          m_State = kChoosing;
        }
      }
      break;
    case kResult:
      if (m_FadeCounter < kFadeMs) {
        m_FadeCounter += zvn::GetFrameTime();
        // At 2 per millisecond the alpha reaches 255 after 128 ms, well inside kFadeMs.
        m_Cells->DrawSetAlpha(m_DialogHandle, std::min(2 * m_FadeCounter, 255));
      }
      // Both the fade time and the animation must be over, and the work itself starts with the
      // next call.
      if (m_FadeCounter >= kFadeMs && !m_Cells->AnimIsPlaying(m_DialogHandle)) m_State = kCarryingOut;
      break;
    case kCarryingOut:
      CarryOut();
      // After a save the page stays open for another choice. The other modes have stopped the
      // input in CarryOut, so this state waits for the next opening.
      m_State = kChoosing;
      break;
    default:
      break;
  }
}

void ZZsvFile::CarryOut() {
  ZTextHost& host = zvn::GetTextHost();
  switch (m_Mode) {
    case kLoad:
      StopInput();
      host.LoadSlot(m_Slot);
      break;
    case kSave:
      // Comes before RestoreButtons, because a save into an empty slot changes that slot's press
      // look, which the control then takes over.
      WriteHeader(m_Slot);
      RestoreButtons();
      MoveCursorTo(kReturnButton, m_Mode);
      m_Cells->AnimSet(m_DialogHandle, -1);
      break;
    case kQuickLoad:
      StopInput();
      host.LoadSlot(0);
      break;
    default:
      // The quick slot appears on no page, so it is saved without header or thumbnail bytes.
      if (!host.SaveSlot(0, {})) ErrorLogger().Out("%s", "クイック・セーブできませんでした."_sj);
      StopInput();
      break;
  }
}

bool ZZsvFile::WriteHeader(int slot) {
  if (!m_Loaded || slot < 1 || slot > LastSlot()) return false;
  // The slot's place on its own page, which picks the letter cells even when another page is
  // shown.
  const int i = (slot - 1) % m_SlotsPerPage;
  ZTextHost& host = zvn::GetTextHost();
  ZSlotHeader header;
  const std::tm now = host.GetLocalTime();
  // tm counts years from 1900 and months from 0: 124 and 5 become 2024 and 6, as Decode's ranges
  // expect.
  header.date = {now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec};
  header.thumbWidth = m_ThumbWidth;
  header.thumbHeight = m_ThumbHeight;
  // The save messages' letters into the slot's letter cells.
  const ZEngineState* state = zvn::GetEngineState();
  m_MessageControl.ClearTextAreas();
  // The messages are laid out from the screen's corner; their place within the slot is added when
  // each letter is recorded.
  m_MessageControl.AddTextArea(0, 0, zvn::GetScreenWidth(), zvn::GetScreenHeight(), false);
  bool dropped = false;
  for (int k = 0; k < 2; ++k) {
    m_MessageControl.Clear();
    m_MessageControl.SetDefaultFormat(m_MessageFormats[k]);
    m_MessageControl.SetText(state ? state->SaveMessage[k] : std::string(), 0, false);
    for (const ZTextItem& item : m_MessageControl.Items()) {
      if (item.m_Kind == ZTextItem::kTerminator) break;
      if (item.m_Kind != ZTextItem::kLetter) continue;
      // Both messages share one list, so the first takes its places first and the second gets what
      // is left.
      const int j = static_cast<int>(header.images.size());
      if (j == ZSlotHeader::kMaxImages) {
        dropped = true;
        continue;
      }
      m_Cells->CellCreateText(LetterCell(i, j), item.m_Draw);
      int w = 0, h = 0;
      // The size is taken from the finished cell, since the header must count exactly the pixels
      // AppendPixels writes for this letter.
      m_Cells->CellGetSize(LetterCell(i, j), &w, &h);
      header.images.push_back(
          ZSlotImage{Sum(item.m_Draw.m_X, m_MessagePos[2 * k]), Sum(item.m_Draw.m_Y, m_MessagePos[2 * k + 1]), w, h});
    }
  }
  m_MessageControl.Clear();
  if (dropped)
    ErrorLogger().Out("セーブ・メッセージの文字は %d 文字までです. 残りは保存しません."_sj, ZSlotHeader::kMaxImages);
  // Header area, thumbnail, then the letters in list order, which is how ShowSlot reads them back.
  std::vector<std::uint8_t> bytes = header.EncodeArea();
  AppendPixels(bytes, *m_Cells, m_CaptureCell, m_ThumbWidth, m_ThumbHeight);
  for (std::size_t j = 0; j < header.images.size(); ++j)
    AppendPixels(bytes, *m_Cells, LetterCell(i, static_cast<int>(j)), header.images[j].width,
                 header.images[j].height);
  const int first = m_Page * m_SlotsPerPage + 1;
  const bool onPage = slot >= first && slot < first + m_SlotsPerPage;
  if (!host.SaveSlot(slot, bytes)) {
    ErrorLogger().Out("スロット %d にセーブできませんでした."_sj, slot);
    // The letter cells were written over: the slot shows its file again.
    if (onPage && !ShowSlot(i, slot)) ShowEmptySlot(i);
    return false;
  }
  // Must come before ShowMarker below, which asks the host for the latest slot.
  host.SetSaveLatest(slot);
  if (onPage) {
    const int h = SlotHandle(i);
    const auto [x, y] = m_SlotPositions[i];
    // The slot gets a copy, so the captured picture is still there for another save before the
    // screen is closed.
    m_Cells->CellCopy(ThumbnailCell(i), m_CaptureCell);
    m_Cells->DrawSetCellPos(h, ThumbnailCell(i), Sum(x, m_ThumbX), Sum(y, m_ThumbY));
    ShowDate(i, header.date);
    const int count = static_cast<int>(header.images.size());
    for (int j = 0; j < count; ++j)
      m_Cells->DrawSetCellPos(h + kFirstLetterHandle + j, LetterCell(i, j), Sum(x, header.images[j].x),
                              Sum(y, header.images[j].y));
    // A shorter message than the slot's last leaves no old letters.
    for (int j = count; j < ZSlotHeader::kMaxImages; ++j) {
      m_Cells->DrawSetCell(h + kFirstLetterHandle + j, -1);
      m_Cells->CellFree(LetterCell(i, j));
    }
    m_Cells->AnimSet(h + 3, -1);
    SetSlotButtonLook(i, false);
    ShowMarker();
  }
  return true;
}
