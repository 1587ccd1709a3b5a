// The on-screen debug monitor: keyed text rows, small digit and gauge
// glyphs and marker images on one layer, drawn from the glyph sheets of its
// file. A row written again under its key is redrawn in place; unkeyed lines
// and new keys are appended and scroll the rows up once the screen height
// or the row limit is reached. Draw handle n and cell n belong to slot n.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "mahjong/rules/mj_services.h"

class ZLayerInterface;

class ZDebugMonitor : public ZDebugMonitorSink {
 public:
  static constexpr int kSlotCount = 300;
  // Text rows kept at most: a row number must stay below the glyph states.
  static constexpr int kMaxRows = 100;
  static constexpr int kRowHeight = 11;
  static constexpr std::uint32_t kFill = 0xB0FFFF55;
  // Slot states: below 0 free, 0..99 the text row shown, then glyph items
  // and image items by id.
  static constexpr int kFree = -1;
  static constexpr int kGlyphBase = 101;
  static constexpr int kImageBase = 100101;
  // The glyph sheets and the first marker image of the layer file.
  static constexpr int kGaugeSheet = 300;
  static constexpr int kSingleSheet = 301;
  static constexpr int kDoubleSheet = 302;
  static constexpr int kMarkerImage = 400;
  // The glyph of every byte that has none, and of a broken double-byte pair.
  static constexpr int kNoGlyph = 8;
  // Glyph codes of a text: below this single-byte, from it double-byte.
  static constexpr int kDoubleCode = 1000;

  // Loads the glyph file into the layer, reserves the handles and shows it.
  void Attach(int layer, const std::string& glyphFile);
  void Detach();
  void Show(bool show);
  void ToggleShow() { Show(!m_Visible); }
  // Every row and item goes; the layer stays attached and as shown.
  void ClearAll();
  void ClearLines();
  // Row 0 goes and the others move up; false when no row was there.
  bool ScrollUp();

  void WriteLine(const char* key, const char* text) override;
  void ShowNumber(int itemId, int value, int x, int y) override;
  void ShowGauge(int itemId, const std::vector<int>& values, int x, int y);
  void ShowGaugeArray(int itemId, const int* values, int count, int x, int y);
  void ShowGlyphs(int itemId, const std::vector<int>& codes, int x, int y);
  void HideGlyphs(int itemId) override;
  void ShowImage(int itemId, int n, int x, int y) override;
  void HideImage(int itemId) override;

  // Appends the glyph codes of a Shift-JIS text: single-byte codes, or
  // kDoubleCode + the double-byte sheet index. A lead byte that ends the
  // text or pairs into no character gives kNoGlyph; the next byte is read
  // on its own.
  static void TextToGlyphs(const char* text, std::vector<int>& codes);
  // The double-byte sheet index of a lead and trail byte; -1 when the pair
  // is no JIS X 0208 character.
  static int SjisToKutenIndex(unsigned char lead, unsigned char trail);

  int GetLayer() const { return m_Layer; }
  bool IsVisible() const { return m_Visible; }
  int GetFreeCount() const { return m_FreeCount; }
  int GetSlotState(int slot) const { return m_SlotStates[slot]; }
  const std::deque<std::string>& GetLineKeys() const { return m_LineKeys; }

 private:
  ZLayerInterface* Layer() const;
  // The first free slot, after scrolling when none is; -1 when none.
  int TakeSlot();
  void FreeSlot(ZLayerInterface& layer, int slot);
  // Frees the slots whose states lie in [first, last].
  void FreeStates(ZLayerInterface& layer, int first, int last);
  // The glyph item: a fill with the gauge sheet's glyphs.
  void ShowGlyphCodes(int itemId, const int* codes, int count, int x, int y);

  int m_Layer = -1;
  std::deque<std::string> m_LineKeys;
  std::array<int, kSlotCount> m_SlotStates = MakeFreeSlots();
  int m_FreeCount = kSlotCount;
  bool m_Visible = true;
  // Reused by every line so that refreshing rows allocates nothing.
  std::vector<int> m_Codes;

  static std::array<int, kSlotCount> MakeFreeSlots() {
    std::array<int, kSlotCount> slots;
    slots.fill(kFree);
    return slots;
  }
};

ZDebugMonitor& MJDebugMonitor();
