// The game-state records of the two-player mahjong game: sets, hands with
// their analysis block, players, the round state, the item inventory and the
// rule block, with the small operations that keep them consistent.
//
// Conventions every caller relies on:
// - Win situation of a hand: code mod 4 = 0 is a self-draw (0 plain, 4 the
//   replacement draw after a quad); 1 to 3 a ron (the match passes 1 for a
//   win on the opponent's discard; 2 and 3 evaluate the same); 5 to 7 robbing
//   a quad (the match passes 5).
// - Dora indicators and dora kinds: -1 marks an empty entry. Readers treat
//   any entry that is not a tile (0 or below included) as empty.
// - Player rows: 0 the user, 1 the computer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mahjong/rules/mj_types.h"

// A set, a pair, or (in shanten breakdowns) a partial set or single tile.
struct ZMJMentu {
  enum Kind {
    kUndetermined = 0,
    kToitu = 1,    // pair
    kShuntu = 2,   // sequence
    kKoutu = 3,    // triplet
    kKantu = 4,    // quad
    kTanki = 5,    // single tile (breakdowns only)
    kRyanmen = 6,  // two tiles of adjacent kinds (breakdowns only)
    kKanchan = 7,  // two tiles one kind apart (breakdowns only)
  };

  // 0 concealed; a called sequence 1-3 = position of the called tile plus
  // one; 2 a called triplet or open quad (called tile second); 3 an added quad.
  int m_NakiState = 0;
  int m_AgariIndex = -1;  // position of the winning tile in m_Hai, -1 none
  std::vector<HaiID> m_Hai;
  int m_Kind = kUndetermined;
  int m_KeyKind = 0;  // kind of the first tile (a sequence's start)
  int m_AkaCnt = 0;   // red fives in the set
  std::uint32_t m_SakiMark = 0;

  void Clear();
  // Builds a set from 2 to 4 tiles. callSource 0 concealed (a concealed
  // quad too), 1 taken from a discard, 3 an added quad; calledTile is the
  // tile taken from the opponent (-1 for a concealed set). False, with the
  // record cleared, when the tiles form no set.
  bool SetMentu(int callSource, HaiID calledTile, const std::vector<HaiID>& tiles);
  // A breakdown element of the given kind, unchecked.
  void SetKindTiles(int kind, const std::vector<HaiID>& tiles);
  // The same from n tiles; the record's buffer is reused.
  void SetKindTiles(int kind, const HaiID* tiles, std::size_t n);
  // Marks the first position holding exactly this id in a concealed
  // non-quad set; false (index -1) otherwise.
  bool SetAgariIndex(HaiID tile);
};

inline constexpr int kYakuSlots = 58;

// The analysis block of a hand: shape, yaku, fu and points.
struct ZMJYakuInfo {
  // 0 not set, 1 four sets and a pair, 2 seven pairs, 3 thirteen orphans,
  // 4 its thirteen-sided form, 5 thirteen unconnected tiles, 6 thirteen
  // orphans that are also unconnected, 7 the thirteen-sided form of 6.
  int m_Shape = 0;
  std::uint8_t m_Menzen = 1;  // every set of the hand has call state 0
  int m_Yaku[kYakuSlots] = {};
  int m_Status = 0;  // 0 scoring, 1 shape out of range, 2 no yaku or below the minimum
  std::uint32_t m_FuBits = 0xFFFFFFFFu;  // nibble-packed fu items, all ones when not computed
  int m_Fu = 0;                          // before rounding
  int m_Han = 0;                         // 1000 per yakuman multiple
  int m_Limit = 0;  // 0 none, 1 mangan .. 4 sanbaiman, 5 counted yakuman, 5 + n n-fold yakuman
  int m_Tensu = 0;  // points paid to the winner before honba and deposits

  void Clear();
  // Only the yaku slots and the status.
  void ClearYaku();
  // The sum of the yaku slots (han, with 1000 per yakuman multiple). Four
  // running sums: the evaluation of a win takes it several times.
  int SlotSum() const {
    int s[4] = {};
    for (int i = 0; i + 4 <= kYakuSlots; i += 4) {
      for (int j = 0; j < 4; ++j) s[j] += m_Yaku[i + j];
    }
    for (int i = kYakuSlots / 4 * 4; i < kYakuSlots; ++i) s[0] += m_Yaku[i];
    return s[0] + s[1] + s[2] + s[3];
  }
};

// A hand, a decomposition candidate or a shanten breakdown.
struct ZMJHandInfo {
  std::vector<HaiID> m_Tehai;  // concealed tiles without the drawn tile
  HaiID m_Tumo = -1;           // drawn or winning tile
  int m_AgariType = 0;         // win situation (see the top of this file)
  std::vector<HaiID> m_Uki;    // floating tiles of a breakdown
  int m_Shanten = 99;          // 99 = not computed
  int m_ShapeType = 0;         // breakdown shape code
  std::vector<ZMJMentu> m_Mentu;
  ZMJYakuInfo m_YakuInfo;

  void Clear();
  void SortTehai();
  // The drawn tile joins the sort and the highest tile becomes the drawn tile.
  void SortTehaiWithTumo();
  // Pair first, then key kind, kind, call state ascending, red count
  // descending, winning index ascending.
  void SortMentu();
  // Takes the tiles at the positions out into out (a negative position or
  // the hand size means the drawn tile); the rest is sorted, and with
  // keepLastAsDrawn its highest tile becomes the drawn tile. False, with the
  // hand unchanged and a log line, for a missing drawn tile or a bad position.
  bool PullUp(const std::vector<int>& positions, bool keepLastAsDrawn, std::vector<HaiID>& out);
  // One tile: an added quad onto the matching triplet; three or four tiles:
  // a new set built with SetMentu(callSource, last tile, tiles). False, with
  // a log line, when nothing was added.
  bool AddMentu(int row, int callSource, const std::vector<HaiID>& tiles);
};

void SortHaiList(std::vector<HaiID>& list);

// Per-player situation of every evaluation.
struct ZMJPlayerStatus {
  int m_CharaID = 0;   // -1 the user; the opponent character for the computer
  int m_Reserved = 0;
  int m_Kaze = 0;      // seat wind 0 east (dealer) .. 3 north; -1 before the first hand
  int m_Tensu = 0;     // points
  int m_Renchan = 0;   // consecutive dealer wins
  int m_ReachPending = 0;  // 1 riichi, 2 double riichi being declared
  int m_Reach = 0;         // 0 none, 1 riichi, 2 double riichi
  std::uint8_t m_FirstTurn = 0;
  std::uint8_t m_Ippatsu = 0;
  int m_TenpaiState = 0;  // winning-tile search: 0 not tenpai, 1 just tenpai, 2 stays tenpai
  int m_SearchCnt = 0;
  int m_SearchRate = 0;   // percent
  std::uint8_t m_ReachFuriten = 0;

  // Zeroes the per-hand fields; character id, seat wind, points and dealer
  // continuations stay.
  void Clear();
};

// One discard candidate.
struct ZMJSutehaiCand {
  std::vector<int> m_Mati;     // wait kinds
  std::vector<int> m_MatiCnt;  // unseen tiles per wait
  std::uint8_t m_Furiten = 0;
  int m_Grade = 0;
  std::uint8_t m_ShantenUp = 0;  // discarding it raises the shanten
};

// Grade of one set of a breakdown, with the expected han by yaku family.
struct ZMJTatuGrade {
  int m_Grade = 0;
  double m_KitaiHan[16] = {};
};

// The discard-evaluation block of a player, also the grade record of one
// breakdown.
struct ZMJSutehaiInfo {
  std::vector<ZMJSutehaiCand> m_Cand;  // one per concealed tile, then the drawn tile
  std::vector<ZMJTatuGrade> m_TatuGrade;
  std::vector<int> m_MatiAll;     // union of the waits, in the order first found
  std::vector<int> m_MatiAllCnt;  // their unseen counts
  int m_Family[16];               // per yaku family, 9 = out of reach
  int m_Count[3] = {};
  int m_TotalGrade = 0;
  double m_KitaiHan = 0.0;  // expected han of the breakdown

  ZMJSutehaiInfo() { Clear(); }
  void Clear();
};

// One discard of a river.
struct ZMJKawaHai {
  HaiID m_Hai = -1;
  std::uint8_t m_ReachHai = 0;  // the discard that declared riichi
  std::uint8_t m_Taken = 0;     // called by the opponent
};

struct ZMJPlayerInfo {
  ZMJHandInfo m_Hand;
  ZMJPlayerStatus m_Status;
  ZMJSutehaiInfo m_Sutehai;
  std::vector<ZMJKawaHai> m_Kawa;

  ZMJPlayerInfo();
  // The tile of the last river entry; 0 for an empty river (a taken-out
  // entry, face down, is 0 too).
  HaiID GetLastSutehai() const { return m_Kawa.empty() ? 0 : m_Kawa.back().m_Hai; }
};

struct ZMJRoundInfo {
  int m_Bakaze = 0;   // prevailing wind: 0 east, 1 south
  int m_Kyoku = 1;    // hand 1 to 4 within the wind
  int m_Honba = 0;
  int m_ReachBou = 0;  // 1000-point sticks on the table
  int m_ComLevel = 3;
  HaiID m_DoraHyouji[5];  // shown indicators, -1 empty
  HaiID m_UraHyouji[5];   // the tiles under them
  int m_DoraKind[5];      // kind each shown indicator makes dora, -1 empty
  int m_UraKind[5];
  std::uint8_t m_LastTumo = 0;  // the next draw is the last tile of the wall
  std::uint8_t m_OpenCom = 0;   // item effect: the computer's hand face up
  std::uint8_t m_Renchan = 0;   // the dealer keeps the seat
  int m_AgariTensu = 0;         // last win plus the honba payment
  std::uint8_t m_ItemFlag2 = 0;  // riichi item in use
  int m_CurPlayer = 0;
  std::uint8_t m_ItemFlag3 = 0;  // the drawn tile is discarded
  std::uint8_t m_Rinshan = 0;  // the current draw is the replacement after a quad
  int m_AgariCheck = -1;       // results of the match's checks, -1 not possible
  int m_ReachCheck = -1;
  int m_PonCheck = -1;
  int m_TiiCheck = -1;
  int m_KanCheck = -1;

  ZMJRoundInfo() { Init(); }
  void Init();
  void ResetChecks();
  // Last-tile, opponent-hand, renchan and riichi-item flags and the win's points.
  void ClearHandFlags();
  // The discard-drawn-tile and replacement-draw flags.
  void ClearTurnFlags();
  // Every indicator, shown and under, and the kinds they make dora.
  void ClearDora();
  void NextKyoku();
  void SetDoraKinds();
  // winner 0 the user, 1 the computer, -1 nobody (a drawn hand).
  void UpdateComLevel(int winner, int difficulty, int pcPoints, int comPoints);
};

struct ZMJItemInfo {
  int m_ItemPoint = 0;
  std::uint8_t m_ItemUse = 0;
  int m_ItemCnt[16] = {};  // item n (1-16) at index n - 1

  void Clear();
  void LoadVar();  // from "#itm", "#iuf" and "#ipt"
  void SaveVar() const;
};

inline constexpr int kRuleSlots = 35;

struct ZMJRule {
  int m_Slot[kRuleSlots];
  int m_ScreenState = -1;  // the rule screen's step state
  int m_ScreenRow = -1;    // the row under the mouse

  ZMJRule() { SetStartValues(); }
  // The program's initial values (slot 16, red fives, off).
  void SetStartValues();
  // The 35 slots from the script array "#rul".
  void LoadVar();
  // The values the rules screen's reset button sets.
  static int DefaultValue(int slot);
  // The rules screen on layers 10 to 12 (the match library draws it):
  // opening checks the buttons of "#rul" (capture: over the other layers);
  // each frame's step returns 1 when the screen closes, having stored the
  // choices into "#rul", else 0.
  void OpenRuleScreen(bool capture);
  int ExecuteRuleScreen();
  int operator[](int slot) const { return slot >= 0 && slot < kRuleSlots ? m_Slot[slot] : 0; }
};

// The global records.
ZMJPlayerInfo& MJPlayer(int row);  // row 0 the user, 1 the computer; others clamp to 1
ZMJRoundInfo& MJRound();
ZMJItemInfo& MJItem();
ZMJRule& MJRule();
