/*
 * Carries the match settings between the script variables and the fields the match reads, and
 * works out the start points of both players. Loading clamps difficulty and progress, because both
 * later index the start tables. The start points depend on those fields, so options and progress
 * have to be loaded first. All users share one settings object.
 */
#include "mahjong/match/meta_ctrl.h"

#include <algorithm>

#include "platform/csv_table.h"
#include "platform/error_logger.h"
#include "platform/memory_file.h"
#include "platform/sj.h"

namespace {

// Script variables hold whole numbers scaled by this factor: 2 is stored as 200000000. ReadInt
// drops a fraction, and WriteInt multiplies in long long, so the product does not overflow int.
constexpr long long kOne = 100000000;

// The row is the difficulty and the column the progress. Column 5 is the one free play uses.
constexpr int kPcStart[3][6] = {
    {28000, 30000, 32000, 34000, 36000, 40000},
    {24000, 26000, 28000, 30000, 32000, 40000},
    {19000, 21000, 23000, 25000, 27000, 40000},
};
constexpr int kComStart[6] = {20000, 24000, 28000, 32000, 36000, 40000};

int ReadInt(const char* name, int index) { return static_cast<int>(MJVariables().GetNumberByName(name, index) / kOne); }

void WriteInt(const char* name, int index, int value) { MJVariables().SetNumberByName(value * kOne, name, index); }

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

void ZMJMetaCtrl::LoadOptions() {
  int v[4];
  for (int i = 0; i < 4; ++i) v[i] = ReadInt("#opt", i);
  // In a story match the first two options come from "#sop", while the assist option keeps its
  // "#opt" value.
  if (!FreePlay && !AutoPlay && !Debug) {
    for (int i = 0; i < 2; ++i) v[i] = ReadInt("#sop", i);
  }
  // The difficulty indexes the start table.
  Difficulty = std::clamp(2 - v[0], 0, 2);
  NoStack = v[1] != 0;
  Assist = v[2] != 0;
  MouseMove = false;
}

void ZMJMetaCtrl::SaveOptions() const {
  // Difficulty is stored reversed, as LoadOptions expects: 2 is written as 0 and read back as 2 -
  // 0 = 2.
  WriteInt("#opt", 0, 2 - Difficulty);
  WriteInt("#opt", 1, NoStack ? 1 : 0);
  WriteInt("#opt", 2, Assist ? 1 : 0);
  WriteInt("#opt", 3, MouseMove ? 1 : 0);
}

void ZMJMetaCtrl::LoadProgress() {
  // A count outside 0..5 would index the start table out of range.
  for (int i = 0; i < kGirls; ++i) HeartCnt[i] = std::clamp(ReadInt("#lvg", i), 0, kMaxHeart);
}

void ZMJMetaCtrl::SaveProgress() const {
  for (int i = 0; i < kGirls; ++i) WriteInt("#lvg", i, HeartCnt[i]);
}

void ZMJMetaCtrl::GetStartTensu(int& pcTensu, int& comTensu) const {
  int h = kMaxHeart;
  if (!FreePlay) {
    if (Girl < 0 || Girl >= kGirls) {
      ErrorLogger().Out("ZMJMetaCtrl::GetStartTensu() Girl(%d)が範囲外."_sj, Girl);
      h = 0;
    } else {
      h = HeartCnt[Girl];
      if (h < 0 || h >= kMaxHeart) {
        ErrorLogger().Out("%s", "ZMJMetaCtrl::GetStartTensu() HeartCnt[]が規定数を超えている."_sj);
        h = 0;
      }
    }
  }
  // NoStack fixes the middle row whatever the difficulty. Example: difficulty 2 with progress 3
  // gives 25000 against 32000, and with NoStack 30000 against 32000.
  const int row = NoStack ? 1 : std::clamp(Difficulty, 0, 2);
  pcTensu = kPcStart[row][h];
  comTensu = kComStart[h];

  static const char* const kOverrideFile = "原点定義ファイル.csv"_sj;
  if (!Debug || CMemoryFile().Exists(ZPath(kOverrideFile)) != 0) return;
  ZCsvTable table;
  int values[4][4] = {};
  bool complete = table.Load(ZPath(kOverrideFile), 0, 1, 1);
  for (int line = 0; complete && line < 4; ++line) {
    complete = table.SelectRow(static_cast<std::uint32_t>(line));
    for (int k = 0; complete && k < 4; ++k) complete = table.ReadInt(values[line][k]);
  }
  if (!complete) {
    ErrorLogger().Out("ZMJMetaCtrl::GetStartTensu(L0)");
    return;
  }
  // The file gives progress 0 to 3 only; beyond, the table's values stay.
  if (h < 4) {
    pcTensu = values[row][h];
    comTensu = values[3][h];
  }
}

void ZMJMetaCtrl::DebugDraw() const {
  ZDebugMonitorSink& monitor = DebugMonitor();
  monitor.Printf("Meta1", "HeartCnt:%d,%d,%d,%d Girl:%d", HeartCnt[0], HeartCnt[1], Girl, Reserved, Girl);
  monitor.Printf("Meta2", "AutoPlay:%s FreePlay:%s Debug:%s", OnOff(AutoPlay), OnOff(FreePlay), OnOff(Debug));
  monitor.Printf("Meta3", "難易度:%d サマ無し:%s お助け:%s マウス移動:%s"_sj, Difficulty, OnOff(NoStack), OnOff(Assist),
                 OnOff(MouseMove));
}

ZMJMetaCtrl& MJMetaCtrl() {
  static ZMJMetaCtrl meta;
  return meta;
}
