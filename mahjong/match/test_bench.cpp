/*
 * Runs an interactive editor for a mahjong position and the analyses on it. Main steps through
 * loading, the bench itself, the rules screen and the capture; in the bench step BenchFrame turns
 * a click into a Hit and Command carries it out. The edits go straight into the shared round,
 * player and stock records, which the rules and AI functions then read, so what is on screen is
 * what gets analysed. Command redraws through Refresh after each command it knows. The breakdown
 * lists and grades stay in members so that their pages can be shown later.
 */
#include "mahjong/match/test_bench.h"

#include <algorithm>
#include <utility>

#include "graphics/screen.h"
#include "layers/frame_input.h"
#include "mahjong/match/game_host.h"
#include "mahjong/match/match_services.h"
#include "mahjong/match/view/debug_monitor.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"
#include "platform/file_path.h"
#include "platform/sj.h"
#include "script/services_layers.h"
#include "script/services_sound.h"

namespace {

// Layer 3: the wall cells in address order, then the three frames; the 40
// palette markers.
constexpr int kWallHandles = 300;
// The rows of kWallRows hold 14 + 17 + 14 + 17 + 14 + 10 = 86 cells, so the wall takes handles 300
// to 385 and the frames start at 386. A longer row would run into the frames.
constexpr int kFrameHandles = 386;
// One handle per palette cell, 460 to 499, which must stay below the 650 handles that Load
// reserves on layer 3.
constexpr int kPaletteMarkers = 460;
constexpr int kPaletteMarkImage = 489;
constexpr int kWallMarkImage = 16;
// Layer 4: where the checks after the draw show what is possible.
constexpr int kChecksX = 600;
constexpr int kChecksY = 345;
constexpr int kHandX = 81;
constexpr int kHandY = 507;
constexpr int kShantenLevels = 1;

// The wall rows on the screen: their first address, their cells and their y.
struct WallRow {
  int first;
  int cells;
  int y;
};
// Shared by hit testing, cell positions and drawing, so the three stay in step. A player's stream
// is split over two rows: addresses 0 to 13 and 14 to 30 for the user. The order of the rows also
// fixes the handle of each cell in DrawWall.
constexpr WallRow kWallRows[] = {
    {0, 14, 10}, {14, 17, 60}, {100, 14, 120}, {114, 17, 170}, {200, 14, 220}, {300, 10, 280},
};

// The bench's buttons: a command over a rectangle, edges included.
struct Region {
  int command;
  int left, top, right, bottom;
};
constexpr Region kRegions[] = {
    {4, 610, 456, 639, 491},   {5, 640, 456, 669, 491},   {6, 670, 456, 699, 491},   {7, 700, 456, 729, 491},
    {9, 760, 456, 789, 491},   {10, 120, 495, 169, 510},  {11, 170, 495, 219, 510},  {12, 220, 495, 269, 510},
    {13, 330, 495, 394, 510},  {14, 410, 495, 474, 510},  {15, 520, 495, 569, 510},  {16, 570, 495, 669, 510},
    {17, 670, 495, 769, 510},  {20, 10, 565, 59, 594},    {21, 10, 535, 59, 564},    {22, 10, 515, 59, 534},
    {23, 10, 495, 59, 514},    {29, 690, 404, 789, 419},  {30, 80, 404, 139, 419},   {31, 170, 404, 229, 419},
    {32, 280, 404, 339, 419},  {33, 340, 404, 399, 419},  {34, 400, 404, 459, 419},  {50, 4, 340, 86, 379},
    {51, 90, 340, 209, 379},   {52, 220, 340, 419, 379},  {53, 435, 340, 484, 379},  {54, 490, 340, 539, 379},
    {55, 540, 340, 589, 379},  {60, 610, 420, 624, 442},  {61, 625, 420, 639, 442},  {62, 640, 420, 654, 442},
    {63, 655, 420, 669, 442},  {64, 670, 420, 684, 442},  {65, 610, 443, 639, 455},
};
// The five action checks share y 404..414 over x 520..687.
constexpr int kCheckLeft = 520, kCheckRight = 687, kCheckTop = 404, kCheckBottom = 414;
// The palette: two rows of 20 cells.
constexpr int kPaletteX = 10, kPaletteY = 420, kPaletteW = 30, kPaletteH = 36, kPaletteRow = 20;

ZLayerInterface& Layer(int n) { return *MJServices().layers->GetLayer(n); }

ZMJPlayerInfo& User() { return MJPlayer(0); }

int Elapsed(const CStopwatch& watch) { return static_cast<int>(watch.GetTime()); }

}  // namespace

// ---- geometry ----

ZMJTestBench::Hit ZMJTestBench::CommandAt(int x, int y) {
  // The buttons are tried before the palette and the wall, and the first match in the table wins.
  for (const Region& r : kRegions)
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return {r.command, -1};
  // Splits the 168 pixels into five nearly equal parts: x 553 gives 33 * 5 / 168 = 0, command 40;
  // x 554 gives 1, command 41; x 687 gives 4, command 44.
  if (x >= kCheckLeft && x <= kCheckRight && y >= kCheckTop && y <= kCheckBottom)
    return {40 + (x - kCheckLeft) * 5 / (kCheckRight - kCheckLeft + 1), -1};
  if (x >= kPaletteX && x < kPaletteX + kPaletteRow * kPaletteW && y >= kPaletteY && y < kPaletteY + 2 * kPaletteH) {
    // At (45, 460) the row is 40 / 36 = 1 and the column 35 / 30 = 1, so the cell is 21. Cells 37
    // to 39 become commands 1 to 3, the others command 0 with the cell as argument.
    const int cell = (y - kPaletteY) / kPaletteH * kPaletteRow + (x - kPaletteX) / kPaletteW;
    return {cell >= 37 ? cell - 36 : 0, cell};
  }
  for (const WallRow& row : kWallRows) {
    // Right and bottom edges are excluded here, so neighbouring cells never share a pixel, unlike
    // the button rectangles, which include theirs.
    if (y < row.y || y >= row.y + kWallCellH || x < 10 || x >= 10 + row.cells * kWallCellW) continue;
    return {kWallCell, row.first + (x - 10) / kWallCellW};
  }
  return {};
}

bool ZMJTestBench::IsWallCell(int cell) {
  // The position is thrown away; only whether some row holds the address counts.
  int x = 0, y = 0;
  return WallCellPos(cell, x, y);
}

bool ZMJTestBench::WallCellPos(int cell, int& x, int& y) {
  for (const WallRow& row : kWallRows) {
    if (cell < row.first || cell >= row.first + row.cells) continue;
    x = 10 + (cell - row.first) * kWallCellW;
    y = row.y;
    return true;
  }
  return false;
}

HaiID ZMJTestBench::PaletteTile(int cell) {
  // A tile is its kind times ten, with a last digit of 1 for a red five. Cell 0 gives 51, cell 3
  // gives 30, cell 10 gives 151 and cell 30 gives 310.
  if (cell < 0 || cell > 36) return -1;
  if (cell >= 30) return (31 + cell - 30) * 10;
  const int suit = cell / 10, n = cell % 10;
  return n == 0 ? (suit * 10 + 5) * 10 + 1 : (suit * 10 + n) * 10;
}

HaiID ZMJTestBench::GetWallCell(int cell) {
  ZMJStock& stock = MJStock();
  if (cell >= 0 && cell <= 30) return stock.GetStreamCell(0, cell);
  if (cell >= 100 && cell <= 130) return stock.GetStreamCell(1, cell - 100);
  if (cell >= 200 && cell <= 213) {
    // The exchange tiles are a vector that can be shorter than the 14 cells on screen; cells past
    // its end read as -1.
    const std::vector<HaiID>& yobi = stock.m_Row[0].m_Yobi;
    return cell - 200 < static_cast<int>(yobi.size()) ? yobi[static_cast<std::size_t>(cell - 200)] : -1;
  }
  if (cell >= 300 && cell <= 309) return stock.GetDoraCell(cell - 300);
  return -1;
}

void ZMJTestBench::SetWallCell(int cell, HaiID tile) {
  ZMJStock& stock = MJStock();
  if (cell >= 0 && cell <= 30) stock.SetStreamCell(0, cell, tile);
  if (cell >= 100 && cell <= 130) stock.SetStreamCell(1, cell - 100, tile);
  if (cell >= 200 && cell <= 213) {
    std::vector<HaiID>& yobi = stock.m_Row[0].m_Yobi;
    // A write past the end is dropped; the vector is not grown.
    if (cell - 200 < static_cast<int>(yobi.size())) yobi[static_cast<std::size_t>(cell - 200)] = tile;
  }
  if (cell >= 300 && cell <= 309) stock.SetDoraCell(cell - 300, tile);
}

// ---- steps ----

int ZMJTestBench::Main(int step) {
  ZLayerBaseInterface& layers = *MJServices().layers;
  switch (step) {
    case 800:
      Setup();
      return 801;
    case 801:
      Load();
      return 802;
    case 802:
      layers.StartScreenTrans();
      return 810;
    case 810:
      return BenchFrame();
    case 820:
      MJRule().OpenRuleScreen(false);
      return 821;
    case 821:
      // Opening the rules screen without capture cleared all ready files, so the way back leads
      // through 801, which loads the bench's layers again. Step 800 is skipped, which keeps the
      // edited situation.
      return MJRule().ExecuteRuleScreen() > 0 ? 801 : 821;
    case 830:
      MJRule().OpenRuleScreen(true);
      return 831;
    case 831:
      // The band is taken before the notice picture replaces the info line on layer 12 and its
      // transition starts.
      m_Capture.CopyBand(MJServices().screen ? MJServices().screen->GetSecondary() : nullptr);
      ZMJGameHost::LoadMatchLayer(12, "MJ/麻雀デバグキャプチャ中.jpg"_sj);
      layers.StartScreenTrans();
      return 832;
    case 832:
      m_LastCapture = m_Capture.Write(MJServices().dataFolder);
      // The capture opened the rules screen without clearing the bench's layers, so removing 10 to
      // 12 uncovers them and the bench goes on at 810 without a reload.
      for (int layer : {10, 11, 12}) Layer(layer).ClearReadyFile();
      layers.StartScreenTrans();
      return 810;
    default:
      return step;
  }
}

// Runs only at step 800, so these values survive a visit to the rules screen. The two players sit
// opposite each other, at seats 0 and 2.
void ZMJTestBench::Setup() {
  m_Templete[0] = m_Templete[1] = 0;
  m_Situation = 0;
  ZMJRoundInfo& round = MJRound();
  round.m_Bakaze = 0;
  User().m_Status.m_Kaze = 0;
  MJPlayer(1).m_Status.m_Kaze = 2;
  round.ClearDora();
}

void ZMJTestBench::Load() {
  const ZGameHostServices& services = MJServices();
  if (services.se) services.se->SetFile("MJ/SE効果音.zse"_sj);
  services.layers->ClearAllReadyFiles();
  const std::pair<int, const char*> files[] = {
      {0, "MJ/麻雀背景デバグ.jpg"_sj}, {2, "MJ/麻雀牌.zan"_sj},         {3, "MJ/麻雀デバグ.zan"_sj},
      {4, "MJ/麻雀デバグ状況.zan"_sj}, {5, "MJ/麻雀ポップアップ.zan"_sj}, {8, "MJ/麻雀役表示.zan"_sj},
  };
  // Parallel to files: entry i is the number of handles reserved on the layer of files[i], 0 for
  // none. Layer 4 gets 32 because kWallMarker, 31, is its highest handle used here; a new file
  // needs an entry in both arrays.
  const int handles[] = {0, 180, 650, 32, 3, 22};
  for (std::size_t i = 0; i < std::size(files); ++i) {
    ZMJGameHost::LoadMatchLayer(files[i].first, files[i].second);
    if (handles[i] > 0) Layer(files[i].first).DrawReserve(handles[i]);
  }
  MJDebugMonitor().Attach(17, "MJ/デバグ汎用.zan"_sj);
  MJStock().LoadTemplete(kStockTempleteFile, kStockCommonFile);
  MJRule().LoadVar();
  MJAI().LoadTemplete(ZPath(ZMJAI::kTempleteFile));
  MJAI().InitTempleteDirect(0);
  // The state is reset before Refresh, since DrawWall picks a frame picture by m_ShowFlag.
  ResetState();
  ZMJGameHost::ClearBenchDisplay();
  Refresh();
}

// Drops selections and analysis results but leaves m_Templete, m_Situation and m_Hand2 alone. Used
// on loading and by the clear command.
void ZMJTestBench::ResetState() {
  m_Page = 0;
  m_EditTarget = -1;
  m_SelectedTile = -1;
  m_WallLoaded = false;
  m_FirstWallCell = -1;
  m_ShowFlag = true;
  m_AgariList.clear();
  m_ShantenList.clear();
  m_Grades.clear();
  m_AgariBest = -1;
}

int ZMJTestBench::BenchFrame() {
  ZEngineInput* input = MJServices().input;
  int x = -1, y = -1;
  if (input) input->GetMousePos(x, y);
  const int handSize = static_cast<int>(User().m_Hand.m_Tehai.size());
  // The position is relative to the hand's corner. It serves both the wait box under the pointer
  // and, further down, a click on a hand tile.
  const int handPos = ZMJDraw::GetHandHitPos(x - kHandX, y - kHandY, 0, handSize);
  MJDraw().MatiDrawLoop(handPos);
  MJDraw().ExecuteLoopYakuDraw();
  // The wait box and the yaku display have already advanced, so they keep moving even without an
  // input device.
  if (!input) return 810;
  if (input->IsRightPush()) {
    RightClick();
    return 810;
  }
  if (!input->IsLeftPush()) return 810;
  Hit hit = CommandAt(x, y);
  // The hand counts only where no region was hit and a palette tile is selected; the position then
  // chooses the chi for command 45.
  if (hit.command < 0 && m_SelectedTile >= 0 && handPos >= 0) hit = {45, handPos};
  return hit.command < 0 ? 810 : Command(hit);
}

void ZMJTestBench::RightClick() {
  // A right click first takes back the wall cell chosen for a swap.
  if (m_FirstWallCell >= 0) {
    // Returning here keeps the hand and the palette selection untouched; the next right click
    // deals with those.
    m_FirstWallCell = -1;
    Layer(kSituationLayer).AnimSet(kWallMarker, -1);
    return;
  }
  for (int i = 0; i < 40; ++i) Layer(kDebugLayer).AnimSet(kPaletteMarkers + i, -1);
  m_SelectedTile = -1;
  if (m_EditTarget < 0) {
    RemoveTile();
  } else {
    HaiID* group = EditedGroup();
    // Searching from the end takes away the indicator that was filled last, as AddTile fills from
    // the front. An empty group stays as it is.
    for (int i = 4; i >= 0; --i)
      if (group[i] != -1) {
        group[i] = -1;
        break;
      }
  }
  Refresh();
}

// Call it only while m_EditTarget is 0 or 1: with -1, the user's hand, it would return the hidden
// indicators.
HaiID* ZMJTestBench::EditedGroup() { return m_EditTarget == 0 ? MJRound().m_DoraHyouji : MJRound().m_UraHyouji; }

void ZMJTestBench::AddTile(HaiID tile) {
  if (m_EditTarget >= 0) {
    HaiID* group = EditedGroup();
    // The tile goes into the first free place; with all five filled it is dropped.
    for (int i = 0; i < 5; ++i)
      if (group[i] == -1) {
        group[i] = tile;
        break;
      }
    return;
  }
  ZMJHandInfo& hand = User().m_Hand;
  // Tiles go into the hand until GetHandSizeLooks reaches 13, the next one becomes the drawn tile,
  // and further ones are ignored until that is removed.
  if (ZMJAIAssist::GetHandSizeLooks(hand) < 13)
    hand.m_Tehai.push_back(tile);
  else if (hand.m_Tumo < 0)
    hand.m_Tumo = tile;
}

void ZMJTestBench::RemoveTile() {
  ZMJHandInfo& hand = User().m_Hand;
  // Undoes AddTile in reverse: first the drawn tile, then the hand from its end. Called sets are
  // not touched.
  if (hand.m_Tumo >= 0)
    hand.m_Tumo = -1;
  else if (!hand.m_Tehai.empty())
    hand.m_Tehai.pop_back();
}

void ZMJTestBench::BuildSet() {
  // The last three tiles put into the hand become a set called from a
  // discard, the last of them the called tile.
  ZMJHandInfo& hand = User().m_Hand;
  if (hand.m_Tehai.size() < 3) return;
  // A copy, because the hand gives up these tiles only after SetMentu has accepted them. If they
  // form no set, the hand stays unchanged.
  const std::vector<HaiID> tiles(hand.m_Tehai.end() - 3, hand.m_Tehai.end());
  ZMJMentu set;
  if (!set.SetMentu(1, tiles.back(), tiles)) return;
  hand.m_Tehai.resize(hand.m_Tehai.size() - 3);
  hand.m_Mentu.push_back(set);
}

void ZMJTestBench::ClickWallCell(int cell) {
  // The first click only remembers and marks the cell; the second one completes or cancels the
  // swap.
  if (m_FirstWallCell < 0) {
    m_FirstWallCell = cell;
    int x = 0, y = 0;
    WallCellPos(cell, x, y);
    Layer(kSituationLayer).AnimPlayAt(kWallMarker, kWallMarkImage, x, y);
    return;
  }
  // Forgets the first cell before anything else, so the next click starts a new swap however this
  // one ends. Clicking the same cell twice just cancels.
  const int first = std::exchange(m_FirstWallCell, -1);
  Layer(kSituationLayer).AnimSet(kWallMarker, -1);
  if (first == cell) return;
  // Keeps the first tile, since the next line overwrites its cell.
  const HaiID a = GetWallCell(first);
  SetWallCell(first, GetWallCell(cell));
  SetWallCell(cell, a);
}

int ZMJTestBench::Command(const Hit& hit) {
  ZMJRoundInfo& round = MJRound();
  ZMJPlayerStatus& status = User().m_Status;
  ZMJHandInfo& hand = User().m_Hand;
  ZMJStock& stock = MJStock();
  int next = 810;
  switch (hit.command) {
    case kWallCell:
      ClickWallCell(hit.arg);
      break;
    case 0:
      AddTile(PaletteTile(hit.arg));
      // The old marker goes first, so a single cell is marked at a time. Cell 25 is marked at x 10
      // + 5 * 30 = 160, y 420 + 1 * 36 = 456.
      if (m_SelectedTile >= 0) Layer(kDebugLayer).AnimSet(kPaletteMarkers + m_SelectedTile, -1);
      m_SelectedTile = hit.arg;
      Layer(kDebugLayer)
          .AnimPlayAt(kPaletteMarkers + hit.arg, kPaletteMarkImage, kPaletteX + hit.arg % kPaletteRow * kPaletteW,
                      kPaletteY + hit.arg / kPaletteRow * kPaletteH);
      break;
    case 1:
    case 2:
    case 3:
      BuildSet();
      break;
    case 4:
      RemoveTile();
      break;
    case 5:
      hand.Clear();
      // Detaches the wait box that Analyse put over the hand, as its discards are gone.
      MJDraw().MatiDrawSetHand(0, 0, nullptr);
      ResetState();
      ZMJGameHost::ClearBenchDisplay();
      break;
    case 6:
      next = 820;
      break;
    case 7:
      Analyse();
      break;
    case 9:
      // Begin gets the screen while the bench is still on it; step 830 brings up the rules screen.
      m_Capture.Begin(MJServices().screen ? MJServices().screen->GetSecondary() : nullptr);
      next = 830;
      break;
    case 10:
      round.m_Bakaze = round.m_Bakaze == 0 ? 1 : 0;
      break;
    case 11:
      status.m_Kaze = status.m_Kaze == 0 ? 2 : 0;
      MJPlayer(1).m_Status.m_Kaze = status.m_Kaze == 0 ? 2 : 0;
      break;
    case 12:
      round.m_Honba = (round.m_Honba + 1) % 10;
      break;
    case 13:
    case 14: {
      const int target = hit.command - 13;
      // Command 13 selects the shown indicators and 14 the hidden ones; pressing the active one
      // again returns to editing the hand.
      m_EditTarget = m_EditTarget == target ? -1 : target;
      break;
    }
    case 15:
      status.m_Reach = (status.m_Reach + 1) % 3;
      break;
    case 16:
      m_Situation = (m_Situation + 1) % 4;
      // All three flags are derived from the one value, so at most one of them is set and value 0
      // clears them.
      status.m_FirstTurn = m_Situation == 1;
      status.m_Ippatsu = m_Situation == 2;
      round.m_LastTumo = m_Situation == 3;
      break;
    case 17:
      status.m_Renchan = (status.m_Renchan + 1) % 10;
      break;
    case 20:
    case 21:
    case 22:
    case 23: {
      static constexpr int kAgariType[] = {1, 0, 5, 4};
      EvaluateWin(kAgariType[hit.command - 20]);
      break;
    }
    case 29: {
      const int pages = ZMJGameHost::BreakdownPageCount(static_cast<int>(m_AgariList.size()));
      // With no pages the remainder would divide by zero, so the page falls back to 0.
      m_Page = pages > 0 ? (m_Page + 1) % pages : 0;
      ZMJGameHost::ShowBreakdownPage(m_AgariList, m_Page, m_AgariBest);
      break;
    }
    case 30:
      m_Templete[0] = (m_Templete[0] + 1) % 11;
      break;
    case 31:
      m_Templete[1] = (m_Templete[1] + 1) % 8;
      break;
    case 32:
      // Hands the chosen templates to the stock before the wall is created with type 1. Command 51
      // creates one with type 2 and does not pass the selectors.
      stock.InitTempleteDirect(m_Templete[0], m_Templete[1]);
      BuildWall(1);
      break;
    case 33:
    case 34: {
      // Command 33 takes the user's row and 34 the computer's, but both fill the user's hand.
      // Cells 0 to 12 are the hand and cell 13 the drawn tile.
      const int row = hit.command - 33;
      hand.m_Tehai.clear();
      hand.m_Mentu.clear();
      // Cells without a tile (a wall never built) give none.
      for (int c = 0; c < 13; ++c)
        if (zvn::IsValidHai(stock.GetStreamCell(row, c))) hand.m_Tehai.push_back(stock.GetStreamCell(row, c));
      hand.m_Tumo = zvn::IsValidHai(stock.GetStreamCell(row, 13)) ? stock.GetStreamCell(row, 13) : -1;
      hand.SortTehai();
      // Indicator cells 0 and 5 are the first shown and the first hidden one; the other indicators
      // keep their values. SetDoraKinds has to follow, as it works from the indicators.
      round.m_DoraHyouji[0] = stock.GetDoraCell(0);
      round.m_UraHyouji[0] = stock.GetDoraCell(5);
      round.SetDoraKinds();
      break;
    }
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
      ActionCheck(hit.command, hit.arg);
      break;
    case 50:
      m_ShowFlag = !m_ShowFlag;
      break;
    case 51:
      BuildWall(2);
      break;
    case 52:
      stock.WriteTumikomiFile(m_ShowFlag);
      if (ZVoiceChannelInterface* voice = MJServices().voice) voice->Load("MJ/SE牌選択.WAV"_sj);
      PlayVoiceOnce();
      break;
    case 53:
      // Swaps all 31 cells of the two streams, deals and draws alike; the exchange tiles and
      // indicators stay where they are.
      for (int c = 0; c <= 30; ++c) {
        const HaiID a = stock.GetStreamCell(0, c);
        stock.SetStreamCell(0, c, stock.GetStreamCell(1, c));
        stock.SetStreamCell(1, c, a);
      }
      break;
    case 54:
    case 55: {
      const int row = hit.command - 54;
      // Writes the hand back into the wall. Places without a tile get -1, so no tile of the old
      // deal remains, and called sets are not written.
      for (int c = 0; c < 13; ++c)
        stock.SetStreamCell(row, c, c < static_cast<int>(hand.m_Tehai.size()) ? hand.m_Tehai[static_cast<std::size_t>(c)] : -1);
      stock.SetStreamCell(row, 13, hand.m_Tumo);
      stock.SortDeal(row);
      break;
    }
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
      RunAI(hit.command);
      break;
    default:
      // An unknown command leaves without a redraw.
      return 810;
  }
  Refresh();
  return next;
}

// ---- analyses ----

void ZMJTestBench::BuildWall(int type) {
  // Both deals are sorted only after the stock has filled them.
  ZMJStock& stock = MJStock();
  stock.CreateStock(type);
  stock.SortDeal(0);
  stock.SortDeal(1);
  m_WallLoaded = true;
}

void ZMJTestBench::GradeBreakdowns() {
  ZMJPlayerInfo& user = User();
  // Each step feeds the next: the breakdowns of the hand, a grade for them, then the averages,
  // written to the discard candidates.
  ZMJAIAssist::MakeShantenTbl(user.m_Hand, m_ShantenList, kShantenLevels);
  MJAI().SetTatuGrade(0, m_ShantenList, m_Grades);
  ZMJAI::GetTatuGradeAverage(user.m_Hand, user.m_Sutehai.m_Cand, m_ShantenList, m_Grades, 0);
}

void ZMJTestBench::Analyse() {
  m_Stopwatch.Reset();
  ZMJPlayerInfo& user = User();
  ZMJAIAssist::TenpaiCheck(0);
  GradeBreakdowns();
  ZMJAIAssist::SetNormalShantenSagariMark(user.m_Hand, user.m_Sutehai.m_Cand);
  // Printed before the results are drawn, so the time covers the analyses alone.
  DebugMonitor().Printf("", "time:%d", Elapsed(m_Stopwatch));
  // The wait box over the hand shows each discard's waits from now on.
  MJDraw().MatiDrawSetHand(kHandX, kHandY, &user);
  m_Page = 0;
  ZMJGameHost::ShowShantenPage(m_ShantenList, m_Grades, 0);
  ZMJGameHost::ShowGradeRanking();
}

void ZMJTestBench::EvaluateWin(int agariType) {
  ZMJPlayerInfo& user = User();
  // Set before the breakdowns are extracted from this hand. The old results are cleared too, so a
  // hand that does not win shows an empty page.
  user.m_Hand.m_AgariType = agariType;
  m_AgariList.clear();
  m_AgariBest = -1;
  m_Hand2.Clear();
  if (ZMJAIAssist::ExtractHeadKoutu(user.m_Hand, &user.m_Status, &m_AgariList) == 0) {
    // The order is fixed: yaku first, then the points, and only then can the best breakdown be
    // chosen and copied to m_Hand2. BenchFrame advances the yaku display started here.
    ZMJAIAssist::MakeYakuTbl(m_AgariList, user.m_Status);
    ZMJAIAssist::MakeTensuTbl(m_AgariList, user.m_Status);
    m_AgariBest = ZMJAIAssist::SelectBestAgari(m_AgariList, m_Hand2);
    if (m_AgariBest >= 0) MJDraw().InitYakuDraw(m_Hand2.m_YakuInfo, user.m_Status.m_Kaze == 0, false);
  }
  m_Page = 0;
  ZMJGameHost::ShowBreakdownPage(m_AgariList, 0, m_AgariBest);
}

void ZMJTestBench::Deal() {
  ZMJStock& stock = MJStock();
  // Both draw positions go back to the start, so dealing again from an unchanged wall gives the
  // same hands. The edited hand of the user is replaced, and only the user draws a tile.
  stock.m_TumoPos[0] = stock.m_TumoPos[1] = 0;
  for (int row = 0; row < 2; ++row) {
    MJPlayer(row).m_Hand.Clear();
    stock.GetHaipai(row, MJPlayer(row).m_Hand.m_Tehai);
    MJPlayer(row).m_Hand.SortTehai();
  }
  stock.GetTumo(0, User().m_Hand.m_Tumo, false);
}

void ZMJTestBench::RunAI(int command) {
  ZMJAI& ai = MJAI();
  int action = 0;
  std::vector<int> positions;
  // Commands 60, 63 and 64 work on the hand as it was edited; these three replace it with a new
  // deal.
  if (command == 61 || command == 62 || command == 65) Deal();
  if (command == 65) {
    // The computer's last dealt tile stands for its discard.
    const std::vector<HaiID>& com = MJPlayer(1).m_Hand.m_Tehai;
    // An empty hand gives -1 instead of reading past its end.
    const HaiID tile = com.empty() ? -1 : com.back();
    DebugMonitor().Printf("Naki", "pon:%d chi:%d", ZMJAIAssist::PonCheck(0, tile), ZMJAIAssist::TiiCheck(0, tile));
    ai.NakiPhaseBeforeTumo(0, tile, action, positions);
    ai.DebugDrawNakiTable(false);
    return;
  }
  // Runs ahead of each analysis below; only the call check of command 65 has already returned.
  ai.ReadyPhase(0, {}, action, positions);
  if (command == 61) {
    GradeBreakdowns();
    // The yaku expectation and the point multiplier are worked into the grades before the best one
    // is printed, so the page shows the adjusted grades.
    ai.SetTatuCompoYakuKitaiHansu(0, m_ShantenList, m_Grades, false);
    ZMJAI::ApplyTensuBairitu(0, m_Grades);
    DebugMonitor().Printf("Best", "grade:%d", ZMJAI::GetBestTatuCompoGrade(m_ShantenList, m_Grades));
    ZMJGameHost::ShowShantenPage(m_ShantenList, m_Grades, 0);
    return;
  }
  // The action and positions returned are not carried out; the grades are drawn instead.
  if (command == 60) ai.FarShantenPhaseAfterTumo(0, action, positions);
  if (command == 62) ai.TenpaiPhaseAfterTumo(0, action, positions);
  if (command == 63) ai.TitoiPhaseAfterTumo(0, action, positions);
  if (command == 64) ai.KokusiPhaseAfterTumo(0, action, positions);
  ai.DebugDrawGrade(0);
}

void ZMJTestBench::ActionCheck(int command, int position) {
  // Without a selected palette cell this is -1, no tile. Commands 40 and 41 do not use it.
  const HaiID tile = PaletteTile(m_SelectedTile);
  std::vector<std::uint8_t> marks;
  std::vector<int> positions;
  // A negative result means the action is not possible. The mark lists then stay empty, and
  // ShowMarks is still called with them.
  int result = -1;
  switch (command) {
    case 40:
      result = ZMJAIAssist::ReachCheck(0);
      if (result >= 0) ZMJAIAssist::ReachMark(marks, positions, 0);
      break;
    case 41:
      result = ZMJAIAssist::KanCheckAfterTumo(0);
      if (result >= 0) ZMJAIAssist::KanMarkAfterTumo(marks, positions, 0);
      break;
    case 42:
      result = ZMJAIAssist::PonCheck(0, tile);
      if (result >= 0) ZMJAIAssist::PonMark(marks, positions, 0, tile);
      break;
    case 43:
      result = ZMJAIAssist::TiiCheck(0, tile);
      if (result >= 0) ZMJAIAssist::TiiMark(marks, positions, 0, tile, -1);
      break;
    case 44:
      // Reports the result only; no tiles are marked for this check.
      result = ZMJAIAssist::KanCheckBeforeTumo(0, tile);
      break;
    default:
      result = ZMJAIAssist::TiiCheck(0, tile);
      // Passes the clicked hand position, where command 43 passes -1 for none.
      if (result >= 0) ZMJAIAssist::TiiMark(marks, positions, 0, tile, position);
      break;
  }
  DebugMonitor().Printf("Check", "%d:%d", command, result);
  ZMJGameHost::ShowMarks(marks, positions);
}

// ---- display ----

void ZMJTestBench::Refresh() {
  DrawWall();
  MJDraw().HandDraw(0, nullptr, -1);
  ZMJPlayerInfo& user = User();
  std::uint8_t flags[8] = {};
  // The checks need a full hand with a drawn tile. Otherwise all flags stay 0 and the row is still
  // drawn, which replaces the flags of an earlier hand.
  if (ZMJAIAssist::GetHandSizeLooks(user.m_Hand) == 13 && user.m_Hand.m_Tumo >= 0) {
    flags[0] = ZMJAIAssist::AgariCheckAfterTumo(0) >= 0;
    flags[1] = ZMJAIAssist::ReachCheck(0) >= 0;
    flags[2] = ZMJAIAssist::KanCheckAfterTumo(0) >= 0;
  }
  ZMJGameHost::ShowFlagRow(kChecksX, kChecksY, flags);
}

void ZMJTestBench::DrawWall() const {
  ZLayerInterface& layer = Layer(kDebugLayer);
  // The handle advances for empty cells too, so each cell keeps its own handle and a tile that was
  // removed is blanked.
  int handle = kWallHandles;
  for (const WallRow& row : kWallRows)
    for (int i = 0; i < row.cells; ++i, ++handle) {
      const int cell = row.first + i;
      const HaiID tile = GetWallCell(cell);
      int x = 0, y = 0;
      WallCellPos(cell, x, y);
      if (zvn::IsValidHai(tile))
        layer.AnimPlayAt(handle, 500 + ZMJDraw::HaiFace(tile), x, y);
      else
        layer.AnimSet(handle, -1);
    }
  layer.AnimPlayAt(kFrameHandles, 490, 0, 0);
  layer.AnimPlayAt(kFrameHandles + 1, 491, 90, 340);
  // Stands at the corner of button 50, which toggles the flag, so the picture shows its state.
  layer.AnimPlayAt(kFrameHandles + 2, m_ShowFlag ? 492 : 493, 4, 340);
}
