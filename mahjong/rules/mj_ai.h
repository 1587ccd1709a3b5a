// The computer player: one global object that decides every action of a
// player of the two-player match. Row 0 takes its recommendations from the
// user's template, row 1 (the computer) from the computer's template; both
// go through the same code. The player draws no random numbers, so a
// decision depends on the game state alone.
//
// Decisions write the match's selection record: an action word (0 pass,
// 1 win, 2 pon, 3 chi, 4 kan, 5 riichi, 6 discard) and a list of hand
// positions (an index into the concealed tiles; -1 the drawn tile).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/mj_records.h"
#include "platform/file_path.h"

// One column of the template table.
struct ZMJAITemplete {
  char name[16] = {};
  int type = 0;  // 0 the user's recommendations; 10 + d the computer at difficulty d
  int gradeRate[6] = {};
  int yakuWeight[12] = {};
  int tenpaiRateWeight = 0;
  int tenpaiPointWeight = 0;
  int titoiMargin = 0;
  int kokusiLimit = 0;
  int someteLimit = 0;
  int reachMaxDamaTensu = 0;
  int damaMinTensu = 0;
  int noYakuReachRate = 0;
  int foldTenpaiRate = 0;
  int foldSafeCount = 0;
  int foldTenpaiTensu = 0;
  int foldShanten = 0;
  int spare[5] = {};
  double reachHan[2] = {};
  double ippatsuHan = 0.0;
  double uraHan = 0.0;
  double kanShantenLimit[2] = {};
};

// Per-player state of one hand.
struct ZMJAIState {
  int decidedHand = -1;  // -1 none, 0 seven pairs, 1 thirteen orphans, 2 one suit
  int foldState = -1;    // -1 undecided, 0 push on, 1 full fold
  std::uint8_t damaFlag = 0;
  int minShanten = 6;
  int prevMinShanten = 6;
  int oppNakiCount = 0;
  int prevOppNakiCount = 0;
  int oppTenpaiRate = 0;  // percent; never falls within a hand
  int mainAI = 0;         // the sub-decision that decided last

  void Reset() { *this = ZMJAIState(); }
};

// One way of answering a discard: none, chi low, chi middle, chi high, pon,
// open kan.
struct ZMJNakiOption {
  int reason = -1;
  int action = 0;
  std::vector<int> positions;
  std::vector<HaiID> callTiles;
  ZMJHandInfo hand;
  int shanten = 8;
  std::vector<ZMJHandInfo> breakdowns;
  std::vector<ZMJSutehaiInfo> grades;
  std::vector<std::uint8_t> kuikaeMarks;
  double kitaiHansu = 0.0;
  int handValue = 0;
  double agariRate = 0.0;
  double tensuRate = 0.0;

  void Reset();
};

// Where the table view draws a hand tile; the match installs its view.
class ZMJHandDrawPos {
 public:
  virtual ~ZMJHandDrawPos() = default;
  // layout 0 the user's hand, 1 the computer's; drawn: the drawn tile's place.
  virtual void GetHandDrawPos(int& x, int& y, int layout, bool drawn, int index) const {
    x = 0;
    y = 0;
  }
};
const ZMJHandDrawPos& MJHandDrawPos();
void SetMJHandDrawPos(const ZMJHandDrawPos* source);  // nullptr restores the null object

class ZMJAI {
 public:
  static constexpr int kOptionCount = 6;
  static const char* const kTempleteFile;  // "Data/麻雀ＡＩ設定.csv"

  ZMJAI() = default;

  // ---- templates and state ----
  void LoadTemplete(const ZPath& fileName);
  void LoadTempleteFromMemory(const char* data, std::size_t size);
  // The user's template is of type 0, the computer's of type 10 + the
  // opponent character the match passes (0 in the test modes).
  void InitTempleteDirect(int girl);
  const ZMJAITemplete& Templete(int row) const { return row == 0 ? pcTemplete : comTemplete; }
  void ResetState(int row) { state[row == 0 ? 0 : 1].Reset(); }

  // ---- entry points ----
  void AIOsusumeActAfterTumo(int row, const std::vector<HaiID>& calledSet, int& action, std::vector<int>& positions);
  void AIActBeforeTumo(int row, HaiID tile, int& action, std::vector<int>& positions);
  void AIKokusiAnkanRon(int row, int& action, std::vector<int>& positions);
  bool AIKyushuKyuhai(int row);

  // ---- preparation ----
  void ReadyPhase(int row, const std::vector<HaiID>& calledSet, int& action, std::vector<int>& positions);
  void UpdateHandState(int row);
  void UpdateNakiTenpaiRate(int row);

  // ---- discard ----
  void TenpaiPhaseAfterTumo(int row, int& action, std::vector<int>& positions);
  void TitoiPhaseAfterTumo(int row, int& action, std::vector<int>& positions);
  void KokusiPhaseAfterTumo(int row, int& action, std::vector<int>& positions);
  void NearShantenPhaseAfterTumo(int row, int& action, std::vector<int>& positions);
  void FarShantenPhaseAfterTumo(int row, int& action, std::vector<int>& positions);
  static int PickMinGrade(const ZMJHandInfo& hand, const std::vector<ZMJSutehaiCand>& cands);
  void GetTenpaiGrade(int row);
  double CalcAgariRate(int row, int cand);
  double CalcAverageAgariTensu(int row, int cand, double* han = nullptr, bool* noYaku = nullptr);
  void TrimBreakdowns();
  // The arithmetic of the two above, on plain numbers.
  static int TenpaiGradeValue(double rate, double points, double avgRate, double avgPoints, int rateWeight,
                              int pointWeight);
  static double AgariRateValue(double hits, double pool, int draws);
  // The chance an average tile of the kind comes out.
  static double MatiWeight(int kind);
  static double ProgressChance(int draws, int shanten);

  // ---- partial-set grades ----
  static void PrepareTatuCompo(const std::vector<ZMJHandInfo>& owner, std::vector<ZMJSutehaiInfo>& records);
  void SetTatuGrade(int row, const std::vector<ZMJHandInfo>& owner, std::vector<ZMJSutehaiInfo>& records);
  void SetTatuKokusiGrade(int row, const std::vector<ZMJHandInfo>& owner, std::vector<ZMJSutehaiInfo>& records);
  static int CountTatuAcceptance(int kind, int type, const int* unseen, int pairs);
  static void GetTatuGradeAverage(const ZMJHandInfo& hand, std::vector<ZMJSutehaiCand>& cands,
                                  const std::vector<ZMJHandInfo>& owner, const std::vector<ZMJSutehaiInfo>& records,
                                  int limit);
  static void ScaleTatuGradeOverShanten(const std::vector<ZMJHandInfo>& owner, std::vector<ZMJSutehaiInfo>& records,
                                        int limit, double factor);
  static int GetBestTatuCompoGrade(const std::vector<ZMJHandInfo>& owner, const std::vector<ZMJSutehaiInfo>& records);

  // ---- expected han ----
  void SetTatuCompoYakuKitaiHansu(int row, const std::vector<ZMJHandInfo>& owner, std::vector<ZMJSutehaiInfo>& records,
                                  bool somete);
  static void ApplyTensuBairitu(int row, std::vector<ZMJSutehaiInfo>& records);
  static double GetTensuBairitu(double han);
  static double GetKitaiHansu(std::vector<ZMJSutehaiInfo>& records);

  // ---- win, riichi, kan, abortive draws ----
  bool AgariPhaseCommon(int row, HaiID tile, int& action, std::vector<int>& positions);
  bool ReachPhaseAfterTumo(int row, int& action, std::vector<int>& positions);
  bool KanPhaseAfterTumo(int row, int& action, std::vector<int>& positions);
  bool KanCommonCheck(int row, int kind);
  double GetReachKitaiHansu(int row) const;
  // The riichi choice on plain numbers: 1 riichi, 0 refused; reason gets the
  // refusal text (CP932) and gain the value gained by riichi.
  struct ReachJudge {
    bool reach = false;
    const char* reason = "";
    double gain = 0.0;
  };
  static ReachJudge JudgeReach(const ZMJAITemplete& t, double rate, double points, double han, double reachHan,
                               bool noYaku, bool dealer);
  static double ProgressAllowance(int draws);

  // ---- calls ----
  bool NakiPhaseBeforeTumo(int row, HaiID tile, int& action, std::vector<int>& positions);
  bool GetSelHaiFromNakiAct(int row, int option, HaiID tile, ZMJNakiOption& rec);
  static double NakiAgariRate(int draws, int shanten);
  // No call, then the valid options in order, each replacing the best when
  // its expected points factor is greater, or equal with a greater hand value.
  static int PickBestNakiOption(const ZMJNakiOption (&options)[kOptionCount]);

  // ---- fold ----
  bool BetaoriPhase(int row, HaiID tile, int& action, std::vector<int>& positions);
  void MakeDangerTbl(int row);
  static int GetDangerGrade(HaiID tile, int row, const int* unseen, const int* closed, const bool* safe,
                            const bool* early, HaiID riichiTile, HaiID beforeTile);
  double CalcTenpaiAverageTensu(int row);
  static int NakiTenpaiRate(int calls, int drawsMade);

  // ---- debug panels ----
  void DebugDrawAIState(int row);
  void DebugDrawNakiTable(bool blank);
  void DebugDrawGrade(int row);

  std::vector<ZMJHandInfo> breakdowns;
  std::vector<ZMJSutehaiInfo> m_TatuCompo;
  std::vector<std::uint8_t> kuikaeMarks;
  ZMJNakiOption nakiOptions[kOptionCount];
  std::vector<ZMJAITemplete> templates;
  ZMJAITemplete pcTemplete;
  ZMJAITemplete comTemplete;
  ZMJAIState state[2];

 private:
  void ReadTemplete(class ZCsvTable& table);
  ZMJAIState& State(int row) { return state[row == 0 ? 0 : 1]; }
  // The remaining draws, kept inside the rows of the tables.
  static int RestRow();
  // Steps F1 to F4 of every discard strategy: shape 1 normal, 2 seven
  // pairs, 3 thirteen orphans.
  void MarkRaisingDiscards(int row, int shape);
  void AddKuikaePenalty(int row);
  void FinishDiscard(int row, std::vector<int>& positions);
  void SetGrades(int row, const std::vector<ZMJHandInfo>& owner, std::vector<ZMJSutehaiInfo>& records, bool kokusi);
  void EstimateBreakdown(int row, const ZMJHandInfo& b, ZMJSutehaiInfo& rec, bool closed, bool somete, int target);
};

// The one computer player.
ZMJAI& MJAI();
