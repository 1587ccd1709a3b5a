// The wall of the two-player game. Each player has a prepared stream of the
// tiles it is dealt and draws; the user also has 14 spare tiles for the tile
// exchange, and ten dora indicators complete the supply (86 of 136 tiles).
// The streams come from the plain shuffle, the stacking definition file or
// the template generator; CreateStock chooses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mahjong/rules/mj_types.h"
#include "mahjong/rules/stock_templete.h"

// One player's supply. The streams are plain tile lists: which cells are
// dealt or drawn follows from the draw positions of ZMJStock.
struct ZMJStockRow {
  std::vector<HaiID> m_Yama;  // 31 tiles: 0-12 the deal, 13-30 the draws
  std::vector<HaiID> m_Yobi;  // row 0: the 14 spare tiles; row 1: empty
};

// A prepared set or pair of the generator, by suit and number.
struct ZMJStockMentu {
  int m_Suit = -1;   // 0-2 number suits, 3 honours, -1 undecided
  int m_Number = 0;  // 1-9, 0 undecided
  int m_Shape = 0;   // 0 undecided, 1 pair, 2 sequence, 3 triplet

  int Kind() const { return m_Suit * 10 + m_Number; }
  bool IsFree() const { return m_Shape == 0 && m_Suit == -1 && m_Number == 0; }
};

// The generator's work lists of one row.
struct ZMJStockWork {
  std::vector<ZMJStockMentu> m_Mentu;  // prepared sets
  std::vector<ZMJStockMentu> m_Toitu;  // prepared pairs
  std::vector<int> m_CutHai;           // kinds cut because a fifth copy was asked for
  std::vector<ZMJStockMentu> m_Agari;  // the recommended winning shape: pair + four sets
  std::vector<int> m_YamaKind;         // the 31 stream kinds, deal first
  std::vector<int> m_YobiKind;         // the 14 spare kinds (row 0)

  void Clear();
};

// The files the match loads the templates from.
extern const char* const kStockTempleteFile;  // "Data/麻雀ツミコミ設定.csv"
extern const char* const kStockCommonFile;    // "Data/麻雀ツミコミ共通.csv"
extern const char* const kTumikomiFile;       // "ツミコミ定義ファイル.csv"

class ZMJStock {
 public:
  // Generator passes tried before the build falls back to the plain shuffle.
  static constexpr int kMaxPasses = 1000;

  ZMJStock();

  // The random source: every draw of the wall builder is one value of it.
  // An empty function restores the engine's generator.
  void SetRandom(std::function<uint32_t()> source);

  // Supply and dealing.
  bool CreateStock(int type);  // 0 normal, 1 generator only, 2 stacking file only
  void UsePrevStock();
  void ClearStock();
  int GetHaipai(int row, std::vector<HaiID>& out);
  int GetYobiHai(int row, int count, std::vector<HaiID>& out);
  int GetTumo(int row, HaiID& out, bool noCross);
  void GetTumoForLastChance(HaiID& out, const std::vector<int>& waitKinds);
  void AgariHaiSearch(int row, const std::vector<int>& kinds);
  // Reveals the next indicator pair into shown[0-4] and under[0-4] of the
  // round state: 0. -1 when all five pairs are out, -2 when the two arrays
  // are out of step (a fault of the caller); neither changes the view, so a
  // caller may take any non-zero result as "nothing revealed".
  int GetDoraView(HaiID* shown, HaiID* under);
  int GetRestTumoCnt() const;
  void ShuffleStock();
  void ShuffleList(std::vector<int>& list);

  // Templates. The template file (kStockTempleteFile) fills the table; the
  // common file (kStockCommonFile) the cross-draw values, which an empty
  // name resets to no cross draws.
  void LoadTemplete(const std::string& templeteFile, const std::string& commonFile);
  // pcBase: the difficulty (0-2); item: the number of the item spent on the
  // hand minus 1, -1 none; comLevel: the computer's level (0-6); comSpecial:
  // the computer's special template choice (0-3, -1 none), which the match
  // derives from its opponent.
  void InitTemplete(int pcBase, int item, int comLevel, int comSpecial);
  void InitTempleteDirect(int pcType, int comType);

  // The stacking definition file.
  bool ReadTumikomiFile();
  void ParseTumikomiText(const std::string& text, std::vector<HaiID>& out);
  void WriteTumikomiFile(bool disabled);

  // The cells of the supply one by one (the test bench): a stream cell of
  // row 0 or 1, column 0 to 30 (0-12 the deal, 13-30 the draws), and the
  // ten indicator cells (0-4 shown, 5-9 under). Outside them a read gives
  // -1 and a write does nothing.
  HaiID GetStreamCell(int row, int column) const;
  void SetStreamCell(int row, int column, HaiID tile);
  HaiID GetDoraCell(int index) const;
  void SetDoraCell(int index, HaiID tile);
  // Sorts the deal (cells 0-12) of a row; the draws stay where they are.
  void SortDeal(int row);

  // One generator pass: true when it failed and must be repeated.
  bool CreateStockFromTemplete();

  ZMJStockRow m_Row[2];                          // row 0 the user, 1 the computer
  HaiID m_DoraHyouji[10];                        // 0-4 shown, 5-9 under (5+i pairs with i); -1 none
  int m_TumoPos[2];                              // per row, the wall position of the next draw
  int m_YobiOut[2];                              // per row, the spare tiles handed out
  bool m_UsePrev;                                // the next normal build replays this supply
  std::vector<bool> m_CrossLog;                  // every cross-draw decision since the build
  int m_CrossReadPos;                            // replay: the next decision to reuse
  bool m_Replay;                                 // replay: decisions come from m_CrossLog
  ZMJStockTemplete m_PcTemplete, m_ComTemplete;  // in force for each row
  std::vector<ZMJStockTemplete> m_TempleteTbl;   // all templates of the file
  double m_CrossScale;                           // F: the cross-draw chance at the last draw, percent
  double m_CrossExp;                             // E: how it grows over the last 32 draws
  ZMJStockWork m_Work[2];
  int m_DoraHyoujiKind[10];  // the generator's indicator kinds; -1 outside a pass
  int m_DoraKind[10];        // the kind each indicator makes dora; -1 none

 private:
  friend struct ZMJStockTestAccess;  // tests drive single generator steps

  uint32_t Rand() { return m_Random(); }
  // g mod n for n > 0; 0 without a draw otherwise (no list to pick from).
  int RandIndex(int n);
  // A chance of p hundredths of a percent.
  bool RandChance(int p) { return static_cast<int>(Rand() % 10000) < p; }
  // min + g mod (max - min + 1); the minimum without a draw when max <= min.
  int RandRange(int min, int max);
  const ZMJStockTemplete& Templete(int row) const { return row == 0 ? m_PcTemplete : m_ComTemplete; }
  bool RowUsedUp(int row) const;
  void SetDoraKindsFromIndicators();
  bool CreateStockByGenerator();

  // Generator steps 1-11: sets, pairs and the stream lists.
  void SetMentuCount(int row);
  void SetYakuPatterns(int row);
  void SetYakuPattern(int row, int pattern, int n);
  bool SetFreeMentu(int row, int suit, int number, int shape);
  void PlantCopies(int row, const std::vector<ZMJStockMentu>& planted, int n);
  void GetUseCntTblFromMentu();
  void SetMinimumShapes(std::vector<int>& kindList);
  void SetShuntuKoutuMentu(int row, int shape);
  void SetRemainingShapes();
  bool SetLeaderMentu(int row, int category);
  bool IsEnoughMentu(const int* used, int shape, int kind);
  void SetRemainingKinds();
  bool SetLeaderToitu(int row, int index);
  void GetFullMentu(int row);
  void ConvertMentuToHai(int row);
  void PushBackMentuHai(const ZMJStockMentu& mentu, std::vector<int>& out);
  // The tiles a row holds (count) and the kinds next to or equal to them.
  struct HeldTables {
    bool mark[40] = {};
    int count[40] = {};
  };
  // Fill picks: a fourth copy of a held triplet, a tile next to or equal to
  // a held one, an isolated terminal or honour.
  enum { kFillKan, kFillAdjacent, kFillIsolated };
  void FillPick(int how, const HeldTables& held, std::vector<int>& out);
  std::vector<int> RestList();
  void FillStockKinds();
  int RoundWind() const;
  int SeatWind(int row) const;

  // Generator steps 12-14: dora, deal gathering and tile ids.
  bool ChooseDora();
  void GetUseTblForDora(int rowCnt[2][40], int total[40]);
  int GetOmoteDora(int rowCnt[2][40], int total[40]);
  int GetSubDora(int total[40]);
  bool GatherHand();
  bool GatherHandUnderLegalHai(int row, int min, int max, int reach);
  bool GatherHandUnderAgariHai(int row, bool tenpai);
  bool GatherHandUnderSpecificHai(int row, int type, int min, int max, int roundWind, int seatWind);
  void AddMentuHaiToUseTbl(const ZMJStockMentu& mentu, int* table);
  void ConvertStockIDtoStockHai();

  std::function<uint32_t()> m_Random;
  int m_Used[40] = {};  // the generator's used table: tiles placed per kind
};

// The one wall of the game.
ZMJStock& MJStock();
