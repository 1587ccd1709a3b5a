// The developer's test bench of the match (modes 800 to 899): a screen on
// which the wall, the user's hand, the dora indicators and the situation
// are edited with the mouse and every rules and AI analysis is run on
// them, with the results on the debug layers 3 and 4 and the debug
// monitor. From the bench the rules screen is opened, alone or for a
// capture written as a JPEG into the data folder.
//
// Screen layout: the wall cells in rows as the wall's debug view draws
// them (from the top: the user's deal, the user's draws, the computer's
// deal and draws, the exchange tiles, the ten indicators), the bench's
// buttons below, the palette of 40 cells at (10, 420), the user's hand at
// (81, 507).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mahjong/match/debug_capture.h"
#include "mahjong/rules/mj_records.h"
#include "platform/os/clock.h"

class ZMJTestBench {
 public:
  // The debug layers: 3 the wall, the palette markers and the marks over
  // the hand; 4 the situation, the page indicator, the flag row and (item
  // kWallMarker) the marker of the first wall cell chosen for a swap.
  static constexpr int kDebugLayer = 3;
  static constexpr int kSituationLayer = 4;
  static constexpr int kWallMarker = 31;
  // What a click at a point of the screen means: a bench command with its
  // argument (the palette cell for 0 to 3), a wall cell (kWallCell with
  // the cell's address), or nothing (-1). The hand is not a region: a
  // click on it with a palette tile selected is command 45.
  static constexpr int kWallCell = 1000;
  struct Hit {
    int command = -1;
    int arg = -1;
    bool operator==(const Hit&) const = default;
  };
  static Hit CommandAt(int x, int y);
  // The addresses of the wall cells: 0-30 the user's stream (0-12 the
  // deal), 100-130 the computer's, 200-213 the exchange tiles, 300-304 the
  // shown and 305-309 the hidden indicators.
  static bool IsWallCell(int cell);
  // The top-left corner of a wall cell on the screen; false for no cell.
  static bool WallCellPos(int cell, int& x, int& y);
  static constexpr int kWallCellW = 30;
  static constexpr int kWallCellH = 40;
  // The tile of a palette cell 0-36 (each suit's red five, then 1 to 9;
  // the honours east to red); -1 for the set builders 37-39 and others.
  static HaiID PaletteTile(int cell);
  // The tile of a wall cell, -1 for none; writing a cell that is not one
  // does nothing.
  static HaiID GetWallCell(int cell);
  static void SetWallCell(int cell, HaiID tile);

  // One step of the bench's modes; the next step. 800 sets the situation
  // up, 801 loads the bench's layers and templates, 802 shows them, 810
  // is the bench, 820/821 the rules screen, 830 to 832 the capture. Any
  // other step of 800 to 899 stays where it is.
  int Main(int step);
  // The frame of step 810: the next step (810, 820 or 830).
  int BenchFrame();
  // Runs one bench command as a click would; the next step.
  int Command(const Hit& hit);

  // The file name's clock of the capture.
  ZMJDebugCapture& Capture() { return m_Capture; }

  // ---- bench state ----
  int m_Page = 0;               // the analysis page shown
  int m_EditTarget = -1;        // -1 the user's hand, 0 the shown indicators, 1 the hidden ones
  int m_SelectedTile = -1;      // the selected palette cell, -1 none
  bool m_WallLoaded = false;
  int m_FirstWallCell = -1;     // the first of two wall cells to swap, -1 none
  bool m_ShowFlag = true;       // given to the wall display and the stacking-file writer
  int m_Templete[2] = {0, 0};   // the wall's template selectors: 0-10 the user's, 0-7 the computer's
  int m_Situation = 0;          // 0 none, 1 first turn, 2 ippatsu, 3 last tile
  std::vector<ZMJHandInfo> m_AgariList;    // the analysed winning breakdowns
  std::vector<ZMJHandInfo> m_ShantenList;  // the shanten breakdowns
  std::vector<ZMJSutehaiInfo> m_Grades;    // their grade records
  int m_AgariBest = -1;         // the chosen winning breakdown, -1 none
  ZMJHandInfo m_Hand2;          // the best winning breakdown of the last evaluation
  std::string m_LastCapture;    // the file the last capture wrote, empty none

 private:
  void Setup();
  void Load();
  void ResetState();
  void RightClick();
  void ClickWallCell(int cell);
  void AddTile(HaiID tile);
  void RemoveTile();
  void BuildSet();
  void Refresh();
  void DrawWall() const;
  void Analyse();
  void EvaluateWin(int agariType);
  void Deal();
  void BuildWall(int type);
  void GradeBreakdowns();
  void RunAI(int command);
  void ActionCheck(int command, int position);
  HaiID* EditedGroup();

  CStopwatch m_Stopwatch;
  ZMJDebugCapture m_Capture;
};
