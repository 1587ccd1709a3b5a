/*
 * Turns debug output into cells on one layer: each text row, glyph item or marker image takes one
 * of a fixed pool of slots, and the number kept for the slot says what it shows. A new item takes
 * a free slot, scrolling the oldest text row away when none is left, so text gives way to items.
 * The keys of the rows sit in a queue whose index is the row number, and scrolling has to shift
 * queue and slot numbers together. Attach comes first; until then the drawing and hiding calls do
 * nothing.
 */
#include "mahjong/match/view/debug_monitor.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "layers/draw_context.h"
#include "mahjong/match/game_host.h"
#include "mahjong/match/match_services.h"
#include "platform/cp932.h"
#include "script/services_layers.h"

namespace {

// Glyph cells of the three sheets.
constexpr int kGaugeW = 4, kGaugeH = 6;
constexpr int kSingleW = 6, kSingleH = 10;
constexpr int kDoubleW = 10, kDoubleH = 10;
constexpr int kSheetColumns = 16;
constexpr int kDoubleColumns = 94;
// The codes the gauge sheet holds: bars 0..32, then digits and signs.
constexpr int kGaugeCodes = 37;
// Glyphs are 6 high and drawn from y = 1, so 7 leaves a one-pixel margin above them.
constexpr int kItemHeight = 7;
// Item ids the slot states can tell apart.
constexpr int kMaxGlyphId = ZDebugMonitor::kImageBase - ZDebugMonitor::kGlyphBase - 2;
// These two limits keep kImageBase + itemId and kMarkerImage + n within int.
constexpr int kMaxImageId = INT_MAX - ZDebugMonitor::kImageBase;
constexpr int kMaxImage = INT_MAX - ZDebugMonitor::kMarkerImage;

// Digits share codes with the middle gauge bars: '5' gives 21, and so does a gauge value of 5 once
// ShowGaugeArray has added 16.
int NumberGlyph(char c) {
  if (c >= '0' && c <= '9') return 16 + (c - '0');
  if (c == '.') return 33;
  if (c == '+') return 34;
  if (c == '-') return 35;
  return 36;
}

}  // namespace

ZLayerInterface* ZDebugMonitor::Layer() const {
  if (m_Layer < 0 || !MJServices().layers) return nullptr;
  return MJServices().layers->GetLayer(m_Layer);
}

void ZDebugMonitor::Attach(int layer, const std::string& glyphFile) {
  if (layer < 0 || !MJServices().layers) return;
  // The new file's handles show nothing yet: nothing of an earlier file
  // stays on the books.
  m_Layer = layer;
  m_LineKeys.clear();
  m_SlotStates.fill(kFree);
  m_FreeCount = kSlotCount;
  ZMJGameHost::LoadMatchLayer(layer, glyphFile);
  // Layer() resolves through m_Layer, so the number has to be stored before this.
  ZLayerInterface& target = *Layer();
  target.DrawReserve(kSlotCount);
  target.Show();
  m_Visible = true;
}

void ZDebugMonitor::Detach() {
  // The slots are freed while the layer can still be reached; with m_Layer at -1 their cells would
  // stay on screen.
  ClearAll();
  m_Layer = -1;
}

void ZDebugMonitor::Show(bool show) {
  m_Visible = show;
  ZLayerInterface* layer = Layer();
  if (!layer) return;
  if (show)
    layer->Show();
  else
    layer->Hide();
}

void ZDebugMonitor::ClearAll() {
  ClearLines();
  HideGlyphs(-1);
  HideImage(-1);
}

// The slot must be in use, because the free count goes up unconditionally. Callers match states
// from 0 up, which kFree never meets.
void ZDebugMonitor::FreeSlot(ZLayerInterface& layer, int slot) {
  m_SlotStates[slot] = kFree;
  ++m_FreeCount;
  layer.DrawSetCell(slot, -1);
}

void ZDebugMonitor::FreeStates(ZLayerInterface& layer, int first, int last) {
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (m_SlotStates[slot] >= first && m_SlotStates[slot] <= last) FreeSlot(layer, slot);
}

void ZDebugMonitor::ClearLines() {
  ZLayerInterface* layer = Layer();
  if (!layer) return;
  FreeStates(*layer, 0, kMaxRows - 1);
  m_LineKeys.clear();
}

bool ZDebugMonitor::ScrollUp() {
  ZLayerInterface* layer = Layer();
  if (!layer) return false;
  bool freed = false;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    int& state = m_SlotStates[slot];
    if (state == 0) {
      FreeSlot(*layer, slot);
      freed = true;
    } else if (state >= 1 && state < kMaxRows) {
      // The slot keeps its drawn cell; its row number and position alone change. Row 3 moves from
      // y = 33 to y = 22.
      --state;
      layer->DrawSetCellPos(slot, slot, 0, kRowHeight * state);
    }
  }
  if (freed && !m_LineKeys.empty()) m_LineKeys.pop_front();
  return freed;
}

// The slot is found but not claimed: the caller has to set its state and lower m_FreeCount. It
// fails when items fill every slot, as there is no row to scroll away.
int ZDebugMonitor::TakeSlot() {
  if (m_FreeCount == 0 && !ScrollUp()) return -1;
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (m_SlotStates[slot] == kFree) return slot;
  return -1;
}

// Each lead byte covers two rows of 94 cells, and trails from 0x9F belong to the second. For 0x82
// 0xA0 the row is 3, raised to 4, and the cell is 2; sheet row 3 then gives 94 * 3 + 2 - 1 = 283.
int ZDebugMonitor::SjisToKutenIndex(unsigned char lead, unsigned char trail) {
  // Leads above 0xEF are code-page extras beyond the 94 JIS rows.
  if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF))) return -1;
  if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return -1;
  int row = lead <= 0x9F ? (lead - 0x81) * 2 + 1 : (lead - 0xE0) * 2 + 63;
  int cell;
  if (trail >= 0x9F) {
    ++row;
    cell = trail - 0x9E;
  } else {
    // Trail 0x7F is unused, so later trails shift down by one: 0x7E is cell 63 and 0x80 is cell
    // 64.
    cell = trail - (trail < 0x7F ? 0x3F : 0x40);
  }
  // Level-1 kanji follow the symbols directly; level-2 kanji share two
  // sheet rows without real glyphs.
  const int sheetRow = row <= 12 ? row - 1 : row <= 47 ? row - 5 : 9 + row % 2;
  return kDoubleColumns * sheetRow + cell - 1;
}

void ZDebugMonitor::TextToGlyphs(const char* text, std::vector<int>& codes) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (zvn::IsLeadByte(*p)) {
      // Testing p[1] first keeps a lead byte at the end of the text from pairing with the
      // terminator and carrying the loop past it.
      const int index = p[1] ? SjisToKutenIndex(p[0], p[1]) : -1;
      if (index >= 0) {
        codes.push_back(kDoubleCode + index);
        ++p;
      } else {
        codes.push_back(kNoGlyph);
      }
    } else {
      // Single-byte codes end at 111, well below kDoubleCode, so one list can hold both kinds.
      codes.push_back(*p >= 16 && *p <= 127 ? *p - 16 : kNoGlyph);
    }
  }
}

void ZDebugMonitor::WriteLine(const char* key, const char* text) {
  ZLayerInterface* layer = Layer();
  if (!layer) return;
  const bool keyed = key && *key;
  m_Codes.clear();
  if (keyed) {
    TextToGlyphs(key, m_Codes);
    m_Codes.push_back(':' - 16);
  }
  TextToGlyphs(text ? text : "", m_Codes);

  // Scrolling renumbers the rows, so it has to come before the key lookup. If it drops the row of
  // this very key, the lookup fails and the line is appended as new.
  if (m_FreeCount == 0 && !ScrollUp()) return;
  int row = -1;
  if (keyed) {
    const auto found = std::find(m_LineKeys.begin(), m_LineKeys.end(), key);
    if (found != m_LineKeys.end()) {
      row = static_cast<int>(found - m_LineKeys.begin());
      FreeStates(*layer, row, row);
    }
  }
  if (row < 0) {
    const int rows = static_cast<int>(m_LineKeys.size());
    // With a screen height of 600, 54 rows take 594 pixels and a 55th would need 605, so the
    // oldest row goes first.
    const bool full = kRowHeight * (rows + 1) > zvn::GetScreenHeight() || rows + 1 > kMaxRows;
    if (full && !ScrollUp()) return;
    m_LineKeys.emplace_back(keyed ? key : "");
    row = static_cast<int>(m_LineKeys.size()) - 1;
  }

  // This search cannot miss: a free slot was secured above, and the steps since then can only free
  // more.
  const int slot = static_cast<int>(std::find(m_SlotStates.begin(), m_SlotStates.end(), kFree) - m_SlotStates.begin());
  m_SlotStates[slot] = row;
  --m_FreeCount;
  int width = 1;
  for (int code : m_Codes) width += code >= kDoubleCode ? kDoubleW : kSingleW;
  layer->CellCreateFillAt(slot, 0, 0, width, kRowHeight, kFill, true);
  int x = 1;
  for (int code : m_Codes) {
    if (code >= kDoubleCode) {
      const int k = code - kDoubleCode;
      // Index 283 lies in column 1 of sheet row 3, so its source starts at (10, 30).
      const RECT source{kDoubleW * (k % kDoubleColumns), kDoubleH * (k / kDoubleColumns),
                        kDoubleW * (k % kDoubleColumns + 1), kDoubleH * (k / kDoubleColumns + 1)};
      layer->CellBltKey(kDoubleSheet, &source, slot, x, 1);
      x += kDoubleW;
    } else {
      const RECT source{kSingleW * (code % kSheetColumns), kSingleH * (code / kSheetColumns),
                        kSingleW * (code % kSheetColumns + 1), kSingleH * (code / kSheetColumns + 1)};
      layer->CellBltKey(kSingleSheet, &source, slot, x, 1);
      x += kSingleW;
    }
  }
  layer->DrawSetCellPos(slot, slot, 0, kRowHeight * row);
}

void ZDebugMonitor::ShowNumber(int itemId, int value, int x, int y) {
  char text[16];
  // The longest int, -2147483648, has 11 characters and fits the buffer.
  const int length = std::snprintf(text, sizeof text, "%d", value);
  int codes[16];
  for (int i = 0; i < length; ++i) codes[i] = NumberGlyph(text[i]);
  ShowGlyphCodes(itemId, codes, length, x, y);
}

void ZDebugMonitor::ShowGauge(int itemId, const std::vector<int>& values, int x, int y) {
  ShowGaugeArray(itemId, values.data(), static_cast<int>(values.size()), x, y);
}

void ZDebugMonitor::ShowGaugeArray(int itemId, const int* values, int count, int x, int y) {
  if (!values || count <= 0) return;
  m_Codes.assign(values, values + count);
  // The copy is clamped, so the caller's values stay as they were: -20 becomes 0, 3 becomes 19 and
  // 40 becomes 32.
  for (int& code : m_Codes) code = std::clamp(code, -16, 16) + 16;
  ShowGlyphCodes(itemId, m_Codes.data(), count, x, y);
}

void ZDebugMonitor::ShowGlyphs(int itemId, const std::vector<int>& codes, int x, int y) {
  ShowGlyphCodes(itemId, codes.data(), static_cast<int>(codes.size()), x, y);
}

void ZDebugMonitor::ShowGlyphCodes(int itemId, const int* codes, int count, int x, int y) {
  ZLayerInterface* layer = Layer();
  if (!layer || itemId < 0 || itemId > kMaxGlyphId) return;
  // Freeing the item's old slot first keeps it from holding two, and lets a redraw reuse that slot
  // without scrolling text away.
  HideGlyphs(itemId);
  const int slot = TakeSlot();
  if (slot < 0) return;
  m_SlotStates[slot] = kGlyphBase + itemId;
  --m_FreeCount;
  layer->CellCreateFillAt(slot, 0, 0, kGaugeW * count + 1, kItemHeight, kFill, true);
  for (int i = 0; i < count; ++i) {
    const int c = codes[i];
    // A code past the sheet's glyphs leaves the fill.
    if (c < 0 || c >= kGaugeCodes) continue;
    const RECT source{kGaugeW * (c % kSheetColumns), kGaugeH * (c / kSheetColumns),
                      kGaugeW * (c % kSheetColumns + 1), kGaugeH * (c / kSheetColumns + 1)};
    layer->CellBltKey(kGaugeSheet, &source, slot, 1 + kGaugeW * i, 1);
  }
  layer->DrawSetCellPos(slot, slot, x, y);
}

void ZDebugMonitor::HideGlyphs(int itemId) {
  ZLayerInterface* layer = Layer();
  if (!layer) return;
  // The range starts right after the last text row and ends at the highest glyph id, so rows and
  // images survive.
  if (itemId == -1)
    FreeStates(*layer, kMaxRows, kImageBase - 2);
  else if (itemId >= 0 && itemId <= kMaxGlyphId)
    FreeStates(*layer, kGlyphBase + itemId, kGlyphBase + itemId);
}

void ZDebugMonitor::ShowImage(int itemId, int n, int x, int y) {
  ZLayerInterface* layer = Layer();
  if (!layer || itemId < 0 || itemId > kMaxImageId || n < 0 || n > kMaxImage) return;
  HideImage(itemId);
  const int slot = TakeSlot();
  if (slot < 0) return;
  m_SlotStates[slot] = kImageBase + itemId;
  --m_FreeCount;
  // The handle shows a cell of the layer file directly, so the slot's own cell is neither drawn
  // nor needed.
  layer->DrawSetCellPos(slot, kMarkerImage + n, x, y);
}

void ZDebugMonitor::HideImage(int itemId) {
  ZLayerInterface* layer = Layer();
  if (!layer) return;
  if (itemId == -1)
    FreeStates(*layer, kImageBase - 1, INT_MAX);
  else if (itemId >= 0 && itemId <= kMaxImageId)
    FreeStates(*layer, kImageBase + itemId, kImageBase + itemId);
}
