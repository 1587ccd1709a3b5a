// Arbitrary keys, texts, gauges, numbers and items written into the debug
// monitor on a recording layer, on a screen of any height. After every
// operation the monitor's books must hold: the free count matches the free
// slots, every text row is shown by exactly one slot, no state lies between
// the kinds, the rows fit the screen and the row limit, and every glyph is
// copied from inside its sheet.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "fuzz/quiet_logger.h"
#include "layers/draw_context.h"
#include "layers/layer_base.h"
#include "mahjong/match/match_services.h"
#include "mahjong/match/view/debug_monitor.h"
#include "platform/cp932.h"
#include "platform/sj.h"
#include "tests/testing/recording_layer_files.h"

namespace {

// Hands out the input as operation arguments. Past the end Byte() gives 0, so an operation cut
// short still gets all its arguments.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
  bool More() const { return m_Pos < m_Size; }
  int Byte() { return More() ? m_Data[m_Pos++] : 0; }
  int Int16() {
    // The low byte is read in its own statement because the operands of | have no fixed order.
    // Bytes FE FF give -2.
    const int low = Byte();
    return static_cast<std::int16_t>(low | Byte() << 8);
  }
  int Int32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return static_cast<int>(v);
  }
  // May come back shorter than asked when the input runs out, and may hold NULs, at which callers
  // using c_str() cut it.
  std::string Text(int length) {
    std::string s;
    for (int i = 0; i < length && More(); ++i) s += static_cast<char>(Byte());
    return s;
  }
  // Mostly a few small ids, so that items replace each other.
  int Id() {
    const int b = Byte();
    // With the top bit set, the next four bytes give any int; otherwise the id is -1 to 6, so byte
    // 0x0A gives 10 % 8 - 1 = 1.
    return b & 0x80 ? Int32() : b % 8 - 1;
  }
  std::vector<int> Values() {
    // 0 to 11 values, so empty lists are tried too.
    std::vector<int> values(static_cast<std::size_t>(Byte() % 12));
    for (int& v : values) v = Int16();
    return values;
  }

 private:
  const std::uint8_t* m_Data;
  std::size_t m_Size;
  std::size_t m_Pos = 0;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// Recounts the slots through the monitor's getters. A slot's state doubles as its row number when
// it lies from 0 to kMaxRows - 1.
void CheckBooks(const ZDebugMonitor& monitor, int height) {
  const int rows = static_cast<int>(monitor.GetLineKeys().size());
  Check(rows <= ZDebugMonitor::kMaxRows);
  Check(rows == 0 || ZDebugMonitor::kRowHeight * rows <= height);
  std::vector<int> shown(static_cast<std::size_t>(rows), 0);
  int free = 0;
  for (int slot = 0; slot < ZDebugMonitor::kSlotCount; ++slot) {
    const int state = monitor.GetSlotState(slot);
    if (state == ZDebugMonitor::kFree) {
      ++free;
    } else if (state >= 0 && state < ZDebugMonitor::kMaxRows) {
      // Must come before the count: shown has only rows elements, and a larger state would write
      // past them.
      Check(state < rows);
      ++shown[static_cast<std::size_t>(state)];
    } else {
      Check(state >= ZDebugMonitor::kGlyphBase && state != ZDebugMonitor::kImageBase - 1);
    }
  }
  Check(free == monitor.GetFreeCount());
  // 0 means a row that no slot shows, 2 a row shown twice.
  for (int n : shown) Check(n == 1);
}

// Every copy names a glyph sheet and a glyph-sized rectangle inside it.
void CheckCopies(const std::vector<std::string>& log) {
  for (const std::string& line : log) {
    const std::size_t at = line.find(".CellBltKey(");
    if (at == std::string::npos) continue;
    int v[8];
    // The 12 skips ".CellBltKey(" itself. Fewer than eight numbers abort here, before an unset v
    // is used.
    Check(std::sscanf(line.c_str() + at + 12, "%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                      &v[6], &v[7]) == 8);
    int w, h, sheetW, sheetH;
    // The glyph sizes divide their sheets evenly: 16 by 3 gauge glyphs, 16 by 7 single ones and 94
    // by 43 double ones.
    switch (v[0]) {
      case ZDebugMonitor::kGaugeSheet:
        w = 4, h = 6, sheetW = 64, sheetH = 18;
        break;
      case ZDebugMonitor::kSingleSheet:
        w = 6, h = 10, sheetW = 96, sheetH = 70;
        break;
      case ZDebugMonitor::kDoubleSheet:
        w = 10, h = 10, sheetW = 940, sheetH = 430;
        break;
      default:
        std::abort();
    }
    // Right and bottom are exclusive, so the last gauge glyph, 60,12 to 64,18, passes. v[1] to
    // v[3] are not checked.
    Check(v[4] >= 0 && v[5] >= 0 && v[6] == v[4] + w && v[7] == v[5] + h && v[6] <= sheetW && v[7] <= sheetH);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietReports quiet;
  static zvn::testing::RecordingLayerFiles files;
  static ZLayerBase layers;
  static ZGameHostServices services;
  static const std::string glyphFile = "MJ/デバグ汎用.zan"_sj;
  // Runs once per process; the glyph file and the services then serve every run, while the monitor
  // is made anew each time.
  static const bool ready = [] {
    static const std::uint8_t text[] = "; glyphs\r\n";
    PutFuzzFile(zvn::Cp932ToUtf8(glyphFile), text, sizeof text - 1);
    services.layers = &layers;
    SetMJServices(&services);
    return true;
  }();
  (void)ready;

  Reader in(data, size);
  const int low = in.Byte();
  // Gives 0 to 1399; bytes 58 02 make 600.
  const int height = (low | in.Byte() << 8) % 1400;
  zvn::SetScreenSize(800, height);
  ZDebugMonitor monitor;
  monitor.Attach(17, glyphFile);
  files.log.clear();
  // Ends because each round takes at least the byte that picks the operation.
  while (in.More()) {
    switch (in.Byte() % 12) {
      case 0: {
        const std::string key = in.Text(in.Byte() % 4);
        const std::string text = in.Text(in.Byte());
        monitor.WriteLine(key.c_str(), text.c_str());
        break;
      }
      case 1: {
        const std::string key = in.Text(in.Byte() % 4);
        monitor.WriteInt(key.c_str(), in.Int32());
        break;
      }
      case 2: {
        const std::string key = in.Text(in.Byte() % 4);
        monitor.WriteDouble(key.c_str(), in.Int32() / 7.0);
        break;
      }
      case 3: {
        // Declarators are evaluated in order, but call arguments are not. Only the last read may
        // stand inside the call, or one input could mean different things under different
        // compilers.
        const int id = in.Id(), value = in.Int32(), x = in.Int16();
        monitor.ShowNumber(id, value, x, in.Int16());
        break;
      }
      case 4: {
        const int id = in.Id();
        const std::vector<int> values = in.Values();
        const int x = in.Int16();
        monitor.ShowGauge(id, values, x, in.Int16());
        break;
      }
      case 5: {
        const int id = in.Id();
        const std::vector<int> values = in.Values();
        const int x = in.Int16();
        monitor.ShowGaugeArray(id, values.data(), static_cast<int>(values.size()), x, in.Int16());
        break;
      }
      case 6: {
        const int id = in.Id();
        const std::vector<int> codes = in.Values();
        const int x = in.Int16();
        monitor.ShowGlyphs(id, codes, x, in.Int16());
        break;
      }
      case 7:
        monitor.HideGlyphs(in.Id());
        break;
      case 8: {
        const int id = in.Id();
        // The tested byte is used up; the number comes from the bytes after it.
        const int n = in.Byte() & 0x80 ? in.Int32() : in.Byte() % 16;
        const int x = in.Int16();
        monitor.ShowImage(id, n, x, in.Int16());
        break;
      }
      case 9:
        monitor.HideImage(in.Id());
        break;
      // Up to 510 items, with the books checked only after the whole run.
      case 10:
        // A run of image items, enough to fill every slot.
        for (int id = 0, n = in.Byte() * 2; id < n; ++id) monitor.ShowImage(id, 0, id, id);
        break;
      default:
        switch (in.Byte() % 5) {
          case 0:
            monitor.ScrollUp();
            break;
          case 1:
            monitor.ClearLines();
            break;
          case 2:
            monitor.ClearAll();
            break;
          case 3:
            monitor.ToggleShow();
            break;
          default:
            // The input is passed as an argument, not as the format, so its percent signs stay
            // plain text.
            monitor.Printf("", "%s", in.Text(in.Byte() * 8).c_str());
            break;
        }
        break;
    }
    CheckBooks(monitor, height);
    CheckCopies(files.log);
    // Each copy is checked once, right after the operation that made it.
    files.log.clear();
  }
  monitor.Detach();
  // Detaching must free every slot and drop all rows, whatever was shown before.
  Check(monitor.GetFreeCount() == ZDebugMonitor::kSlotCount && monitor.GetLineKeys().empty());
  files.log.clear();
  return 0;
}
