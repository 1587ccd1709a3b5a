// The rule functions of the mahjong game. ZMJAIAssist has no state: every
// function takes hand records and a player status, reads the round state and
// the rule block (MJRound(), MJRule()) directly, answers an int code and logs
// inconsistent input to the error logger with texts that begin with the
// function's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mahjong/rules/mj_records.h"

// Yaku slots of ZMJYakuInfo::m_Yaku.
enum ZMJYakuSlot {
  kYakuPinfu = 0,
  kYakuTanyao = 1,
  kYakuIipeikou = 2,
  kYakuHaku = 3,
  kYakuHatsu = 4,
  kYakuChun = 5,
  kYakuJikaze = 6,
  kYakuBakaze = 7,
  kYakuChanta = 8,
  kYakuHonroutou = 9,
  kYakuSanshoku = 10,
  kYakuIttsu = 11,
  kYakuToitoi = 12,
  kYakuSanshokuDoukou = 13,
  kYakuSanankou = 14,
  kYakuSankantsu = 15,
  kYakuShousangen = 16,
  kYakuChiitoitsu = 17,
  kYakuIsshokuSanjun = 18,
  kYakuSanrenkou = 19,
  kYakuRyanpeikou = 20,
  kYakuJunchan = 21,
  kYakuHonitsu = 22,
  kYakuChinitsu = 23,
  kYakuSuuankou = 24,
  kYakuSuuankouTanki = 25,
  kYakuDaisangen = 26,
  kYakuTsuuiisou = 27,
  kYakuShousuushii = 28,
  kYakuDaisuushii = 29,
  kYakuRyuuiisou = 30,
  kYakuChuuren = 31,
  kYakuJunseiChuuren = 32,
  kYakuChinroutou = 33,
  kYakuSuukantsu = 34,
  kYakuSuurenkou = 35,
  kYakuDaisharin = 36,
  kYakuKokushi = 37,
  kYakuKokushi13 = 38,
  kYakuDora = 39,
  kYakuUraDora = 40,
  kYakuKanDora = 41,
  kYakuKanUraDora = 42,
  kYakuAkaDora = 43,
  kYakuReach = 44,
  kYakuDoubleReach = 45,
  kYakuIppatsu = 46,
  kYakuMenzenTsumo = 47,
  kYakuRinshan = 48,
  kYakuChankan = 49,
  kYakuHaitei = 50,
  kYakuHoutei = 51,
  kYakuTenhou = 52,
  kYakuChiihou = 53,
  kYakuRenhou = 54,
  kYakuPaarenchan = 55,
  kYakuShiisanPuutaa = 56,
  kYakuNone = 57,
};

// Items of the fu breakdown word: the form in bits 0-3, the win type in
// 4-7, the wait in 8-11, then one nibble per set from bit 12.
enum ZMJFuItem {
  kFuFormSets = 0,
  kFuFormTitoi25 = 1,
  kFuFormTitoi50 = 2,
  kFuFormThirteen = 3,
  kFuWinClosedRon = 0,
  kFuWinOpenRon = 1,
  kFuWinOpenPinfuRon = 2,
  kFuWinTumo = 3,
  kFuWinPinfuTumo = 4,
  kFuWaitRyanmen = 0,
  kFuWaitKanchan = 1,
  kFuWaitPenchan = 2,
  kFuWaitTanki = 3,
  kFuWaitShanpon = 4,
  kFuSetPlainPair = 0,
  kFuSetYakuhaiPair = 1,
  kFuSetDoubleWindPair = 2,
  kFuSetOpenTriplet = 5,  // + 1 terminal or honour, + 2 concealed
  kFuSetOpenQuad = 9,     // + 1 terminal or honour, + 2 concealed
  kFuSetSequence = 13,
};

struct ZMJAITemplete;

class ZMJAIAssist {
 public:
  // ---- partial-set grades ----
  // One set's grade under the player's template (no other state): the
  // normal table with acceptance and multipliers, and the thirteen-orphans
  // table. A set of type 0 or below logs and grades 0.
  static int GetTatuGrade(const ZMJAITemplete& t, const ZMJMentu& set, const ZMJPlayerStatus& status,
                          const int* unseen, int pairs, int someteSuit);
  static int GetTatuKokusiGradeUnder(const ZMJAITemplete& t, const ZMJMentu& set, const ZMJPlayerStatus& status);

  // ---- decomposition ----
  // Is the hand (concealed tiles, drawn tile, sets; 14 tiles) a winning
  // shape, and with out given every distinct reading of it. 0 a winning
  // shape (out then holds at least one candidate), 1 a set of undetermined
  // kind, 2 not fourteen tiles, 3 no winning shape (out empty). status is
  // needed only for the thirteen-unconnected form and may be null. The hand
  // is not changed. Once out has held as many readings before, the search
  // allocates nothing.
  static int ExtractHeadKoutu(const ZMJHandInfo& hand, const ZMJPlayerStatus* status,
                              std::vector<ZMJHandInfo>* out);
  // Moves the set records of sets (left empty) to the search's spare
  // records, whose tile buffers later readings reuse.
  static void RecycleSets(std::vector<ZMJMentu>& sets);
  // Concealed tiles plus 2 per pair and 3 per sequence, triplet or quad;
  // -1 (logged) when a set is of another kind. The drawn tile is not counted.
  static int GetHandSizeLooks(const ZMJHandInfo& hand);

  // ---- yaku ----
  static void MakeYakuTbl(std::vector<ZMJHandInfo>& cands, const ZMJPlayerStatus& status);
  // 0 to 2: prevailing wind, seat wind and dragon, one each.
  static int GetYakuhaiCount(int kind, const ZMJPlayerStatus& status);
  static bool IsYaochuKind(int kind);
  // Dora by the current indicators (refreshed first), or a counted red five.
  static bool IsDoraTile(HaiID tile);

  // ---- fu and points ----
  static void MakeTensuTbl(std::vector<ZMJHandInfo>& cands, const ZMJPlayerStatus& status);
  static void MakeHuTbl(ZMJHandInfo& cand, const ZMJPlayerStatus& status);
  static void CalcTensu(int fu, int han, bool dealer, ZMJHandInfo& cand);
  // Index of the best scoring candidate, copied into out; -1 no candidates,
  // -2 none scores, -3 the best has no points (out cleared on failure).
  static int SelectBestAgari(const std::vector<ZMJHandInfo>& cands, ZMJHandInfo& out);
  // Decomposition, yaku, fu and points: 0 with the best reading in out;
  // the decomposition's 1 to 3; 4 when no reading scores.
  static int CalcBestAgari(const ZMJHandInfo& hand, const ZMJPlayerStatus& status, ZMJHandInfo& out);

  // ---- shanten ----
  // The normal shape: 1 undetermined set, 2 fewer than 13 tiles, else 0
  // with the minimum written and, with a list, the breakdowns of the levels
  // + 1 lowest shanten values (the list is emptied first).
  static int GetNormalShanten(const ZMJHandInfo& hand, std::vector<ZMJHandInfo>* list, int levels, int* minimum);
  static void CalcNormalShanten(const ZMJHandInfo& hand, std::vector<ZMJHandInfo>* list, int levels, int* minimum);
  // Seven pairs and thirteen orphans: 1 or 2 as above, -1 for a hand that
  // is open or holds a quad, else 0 with the breakdown (its m_Shanten).
  static int GetTitoiShanten(const ZMJHandInfo& hand, ZMJHandInfo& breakdown);
  static int GetKokusiShanten(const ZMJHandInfo& hand, ZMJHandInfo& breakdown);
  static void CalcTitoiShanten(const ZMJHandInfo& hand, ZMJHandInfo& breakdown);
  static void CalcKokusiShanten(const ZMJHandInfo& hand, ZMJHandInfo& breakdown);
  // Normal breakdowns, then the seven-pairs and thirteen-orphans ones that
  // apply; 0, the normal shape's 1 or 2, or 3 for an empty list.
  static int MakeShantenTbl(const ZMJHandInfo& hand, std::vector<ZMJHandInfo>& list, int levels);
  // Cuts or extends a breakdown list; records cut off keep their buffers
  // for the next list that grows.
  static void ResizeBreakdowns(std::vector<ZMJHandInfo>& list, std::size_t size);
  // The hand stripped to one suit and the honours; -1 without a target.
  static int GetSometeShanten(const ZMJHandInfo& hand, std::vector<ZMJHandInfo>* list, int levels, int* minimum);
  // 0-2 the suit to aim at; -1 calls of mixed suits; -2 too many others.
  static int GetSometeSuit(const ZMJHandInfo& hand);
  // Shanten after each discard of a hand with a drawn tile; marks the
  // discards that raise it and returns the minimum, 14 on failure.
  static int SetNormalShantenSagariMark(const ZMJHandInfo& hand, std::vector<ZMJSutehaiCand>& cands);
  static int SetTitoiShantenSagariMark(const ZMJHandInfo& hand, std::vector<ZMJSutehaiCand>& cands);
  static int SetKokusiShantenSagariMark(const ZMJHandInfo& hand, std::vector<ZMJSutehaiCand>& cands);

  // ---- tenpai, waits and furiten ----
  // Refills the player's discard candidates (waits, unseen counts, furiten);
  // true when some discard, or the hand without a drawn tile, is tenpai.
  static bool TenpaiCheck(int row);
  // The waits of one candidate: index below the concealed count discards
  // that tile (the drawn tile takes its place), otherwise the drawn tile.
  static bool MakeMatiTbl(const ZMJHandInfo& hand, int index, ZMJSutehaiInfo& block, bool reachFuriten,
                          const std::vector<ZMJKawaHai>* river, const int* unseen);
  static bool IsFuriten(const std::vector<ZMJKawaHai>& river, HaiID tile, const std::vector<int>& waits);
  // Waits after discarding the position (-1 or the hand size: the drawn
  // tile), without kinds the hand itself holds four of.
  static bool GetMatiHaiList(const ZMJHandInfo& hand, int position, std::vector<int>& out);
  static void GetRestCntTbl(int row, int* table);    // int[40]
  static void GetClosedCntTbl(int row, int* table);  // int[40]
  static bool IsKyushuKyuhai(const ZMJHandInfo& hand, const ZMJPlayerStatus& status);
  static bool IsSukaikan();
  static int GetNagashiManganMask();
  static bool IsRyukyokuRenchan(const std::uint8_t tenpai[2]);

  // ---- action legality and marks ----
  // The win checks answer the player's win situation code or -1. The match
  // never asks AgariCheckAfterTumo right after a call: the drawn-tile slot
  // then holds a tile that was not drawn.
  static bool IsLegalHandSize(const ZMJHandInfo& hand);
  static int AgariCheckAfterTumo(int row);
  static int ReachCheck(int row);
  static int KanCheckAfterTumo(int row);  // -1, 1 concealed, 2 added, 3 both
  static int IsCanAnKanAfterReach(int row);
  static int AgariCheckBeforeTumo(int row, HaiID tile);
  static int AgariCheckKokusiAnkanRon(int row, HaiID tile);
  static int PonCheck(int row, HaiID tile);
  static int TiiCheck(int row, HaiID tile);
  static int KanCheckBeforeTumo(int row, HaiID tile);
  // Marks: one byte per hand position, 0 takes part; the result is 0 when
  // the choice is fixed (positions listed, -1 the drawn tile), 1 when the
  // user must choose.
  static int ReachMark(std::vector<std::uint8_t>& marks, std::vector<int>& positions, int row);
  static int KanMarkAfterTumo(std::vector<std::uint8_t>& marks, std::vector<int>& positions, int row);
  static int PonMark(std::vector<std::uint8_t>& marks, std::vector<int>& positions, int row, HaiID tile);
  static int TiiMark(std::vector<std::uint8_t>& marks, std::vector<int>& positions, int row, HaiID tile,
                     int fixed);
  // Discards forbidden right after a call (1), by rule slot 1.
  static void KuikaeMark(std::vector<std::uint8_t>& marks, int row, const std::vector<HaiID>& called);
  static void KuikaeMarkHand(std::vector<std::uint8_t>& marks, const ZMJHandInfo& hand,
                             const std::vector<HaiID>& called);
  static bool GetKuikaeKinds(HaiID tile, HaiID a, HaiID b, std::vector<int>& out);
  // 0 a legal chi with concealed tiles i and j; 1 no sequence; 2 nothing
  // left to discard.
  static int CheckTiiPair(int row, HaiID tile, int i, int j);

  // ---- yaku-first check ----
  static int SakidukeCheck(const ZMJHandInfo& hand, const ZMJPlayerStatus& status, ZMJHandInfo& reading);
  static int GetNakiMentuIndex(const ZMJHandInfo& reading, const ZMJHandInfo& hand, std::vector<int>& marks);
  static void SetSakiMark(ZMJHandInfo& reading, const ZMJPlayerStatus& status);
  static void SakiMarkSanshoku(ZMJHandInfo& reading);
  static void SakiMarkIttu(ZMJHandInfo& reading);
  static void SakiMarkSanshokudoko(ZMJHandInfo& reading);
  static void SakiMarkIsosanshun(ZMJHandInfo& reading);
  static void SakiMarkSanrenko(ZMJHandInfo& reading);
  // Class of a yaku slot: 0 none, 1 situational, 2 closed-hand, 3 whole-hand,
  // 4 set-bound.
  static int GetYakuClass(int slot);

  // ---- tile text ----
  // One diagnostic line to the error log; level -1 won, 0 tenpai, 1-13
  // shanten; other levels print no label.
  static void DumpHandAnalysis(const ZMJHandInfo& hand, const char* prefix, int level);
  static std::string HandToText(const ZMJHandInfo& hand);
  static std::string HaiListToText(const std::vector<HaiID>& tiles);
};
