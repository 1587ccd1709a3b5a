// The game host: runs the engine's native modes. Once per frame, while the
// layer manager is idle, it steps the mode chosen by the engine's
// SystemMode (the mahjong match, the options screen or the maker logo),
// writes a positive result into InnerResult and hands the script back; a
// click interrupt ends any mode at once with -1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mahjong/match/match_services.h"
#include "mahjong/match/option_screen.h"
#include "mahjong/match/test_bench.h"
#include "mahjong/rules/mj_records.h"
#include "script/services_host.h"

class ZMJGameHost : public ZGameHostInterface {
 public:
  // The result of the rules-screen mode 980.
  static constexpr int kRuleScreenResult = 98;

  // Installs the engine's components, its variables, the match settings
  // and the debug monitor for the match code until the host is destroyed.
  explicit ZMJGameHost(const ZGameHostServices& services);
  ~ZMJGameHost() override;
  ZMJGameHost(const ZMJGameHost&) = delete;
  ZMJGameHost& operator=(const ZMJGameHost&) = delete;

  void ResetNativeMode() override;
  void NativeModeStep() override;
  void SetRandomSeed(std::uint32_t seed) override;
  void SetAutoPlayHands(int hands) override;
  int GetAutoPlayHands() const { return m_AutoPlayHands; }

  // The flags of the match settings and the first step for a mahjong mode.
  void SetupMatchMode(int mode);
  // One frame of the match's step machine: 0 while it runs, else its result.
  int Main();
  int GetStep() const { return m_Step; }
  // The test bench and the tests start the machine at a step.
  void SetStep(int step) { m_Step = step; }
  // The drawn tile between the draw and its showing (step 250); -1 none.
  HaiID GetDrawnTile() const { return m_Step == 250 ? m_TumoHai : -1; }
  // The called discard while the call's tiles move out (steps 191 and 201):
  // marked taken in the river, not yet in its set; -1 none.
  HaiID GetCalledTile() const { return (m_Step == 191 || m_Step == 201) && !m_SelList.empty() ? m_SuteHai : -1; }
  int GetWinner() const { return m_Winner; }
  int GetLoser() const { return m_Loser; }
  // The evaluation of the last win, with the honba payment in its points.
  const ZMJHandInfo& GetAgariHand() const { return m_AgariHand; }
  // Hands settled under automatic play since the mode started, and the
  // count that ends the match (0 none).
  int GetHandCount() const { return m_HandCount; }
  int GetHandLimit() const { return m_HandLimit; }
  // Bench displays. The rank of each grade, smallest first; on equal
  // grades the later candidate ranks first.
  static std::vector<int> RankByGrade(const std::vector<int>& grades);
  // Pages of the winning breakdowns (5 a page) and of the shanten ones (24).
  static int BreakdownPageCount(int count) { return (count + 4) / 5; }
  static int ShantenPageCount(int count) { return (count + 23) / 24; }
  // Over each of the user's hand tiles, on the debug monitor: its discard
  // candidate's grade, its rank, and a mark when discarding it raises the
  // shanten.
  static void ShowGradeRanking();
  // Layer 3 items 0-499 and 550-649, the page indicator, layer 4's wall
  // marker and the debug monitor's numbers and images cleared.
  static void ClearBenchDisplay();
  // The winning breakdowns, 5 a page, the selected one marked; the
  // shanten breakdowns with their grade records, 24 a page in two columns.
  static void ShowBreakdownPage(const std::vector<ZMJHandInfo>& list, int page, int selected);
  static void ShowShantenPage(const std::vector<ZMJHandInfo>& list, const std::vector<ZMJSutehaiInfo>& grades,
                              int page);
  // Layer 4 items 23-30: image 107 + i for each set byte i, 28 pixels apart.
  static void ShowFlagRow(int x, int y, const std::uint8_t flags[8]);
  // Over the user's hand on layer 3: image 540 on each position that takes
  // part (mark 0), image 541 on each listed position (-1 the drawn tile).
  static void ShowMarks(const std::vector<std::uint8_t>& marks, const std::vector<int>& positions);
  ZMJTestBench& Bench() { return m_Bench; }
  // The one loader of the match's layer files, into the ready slot of a
  // layer: a file that does not exist gets one error line and leaves the
  // layer's next page empty (false).
  static bool LoadMatchLayer(int layer, const std::string& fileName);

 private:
  using State = void (ZMJGameHost::*)();
  // The step machine: the prologue of every frame, then the step of its
  // phase (false: not a step of that phase).
  void MainPrologue();
  void Caption() const;
  void EndByKey(int key);
  bool StepStart(int& result);
  bool StepTurn();
  bool StepSettle(int& result);
  bool StepDraw();
  bool StepMatchEnd(int& result);
  void NewMatch();
  void StartHand();
  void Deal();
  void HandChange();
  void DrawWithSearch();
  void DrawForRiichiItem();
  // A call or an own kan forms its set once the tiles have moved out;
  // true when the step may go on.
  bool CallCompletion(bool fromDiscard, bool keepLastAsDrawn);
  // A riichi whose discard has passed takes effect: the stick, sound and
  // the 1000 points; false when the discarder had none pending.
  bool RiichiTakesEffect(int discarder);
  void UseItem(int answer);
  void SaveSnapshot();
  void LoadSnapshot();
  int Other() const;
  void NativeModeIdle();
  void StartMatch();
  void RunMatch();
  void StartOptions();
  void RunOptions();
  void StartLogo();
  void RunLogo();
  void EndNativeMode();
  // Turns on again the channels an automatic match turned off.
  void RestoreSound();

  ZGameHostServices m_Services;
  ZMJScriptVariables m_Variables;
  int m_Step = 0;
  // Negative: the matches play as their modes say.
  int m_AutoPlayHands = -1;
  // Which of BGM, voice and sound effects the automatic mode turned off.
  bool m_SoundOff[3] = {false, false, false};
  // The step machine's work: the action word and positions of the last
  // decision, the moved tiles, the drawn tile, the discard answered.
  int m_Act = 0;
  std::vector<int> m_SelList;
  std::vector<HaiID> m_WorkList;
  HaiID m_TumoHai = -1;
  HaiID m_SuteHai = 0;
  int m_Winner = -1;
  int m_Loser = -1;
  // What step 400 changed, for a win that does not evaluate.
  int m_PreWinRenchan[2] = {0, 0};
  std::uint8_t m_PreWinRoundRenchan = 0;
  ZMJHandInfo m_AgariHand;
  std::uint8_t m_Tenpai[2] = {0, 0};
  int m_HandCount = 0;
  int m_HandLimit = 0;
  // The continue screen's button page was found.
  bool m_ContinueLoaded = false;
  int m_ItemAnswer = -1;
  int m_PreItem = -1;
  bool m_Replay = false;
  int m_WaitTimer = 0;
  int m_RandomGirl = 0;
  // Where step 142 goes once the riichi stick is placed.
  int m_AfterRiichi = 145;
  // The hand a replay starts from.
  ZMJRoundInfo m_SnapRound;
  ZMJPlayerInfo m_SnapPlayer[2];
  ZMJItemInfo m_SnapItem;
  ZMJOptionScreen m_OptionScreen;
  ZMJLogoScreen m_LogoScreen;
  ZMJTestBench m_Bench;
  State m_State = &ZMJGameHost::NativeModeIdle;
};
