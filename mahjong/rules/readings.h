// Winning-hand readings as the yaku, fu and point rules see them: fixed-size
// records with no tile buffers, so that every reading of a hand is scored
// without building a hand record, and only the chosen one becomes one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mahjong/rules/mj_records.h"

namespace zvn {

// One set of a reading.
struct ReadingSet {
  int kind;       // ZMJMentu::Kind
  int key;        // key kind
  int naki;       // call state
  int agari;      // position of the winning tile, -1 none
  int aka;        // red fives
  bool holdsWin;  // agari names one of the set's tiles
  int won;        // then the number of that tile
};

// The tiles of a reading's sets: valid tiles by kind and their red fives
// (dora), and every tile by suit and number (nine gates).
struct ReadingTiles {
  std::uint8_t kind[kKindCount];
  std::uint8_t number[kSuitCount][10];  // index suit * 10 + number, as kind
  int red;

  void Clear();
  void Add(HaiID h);
};

struct Reading {
  const ReadingSet* sets;
  int nSets;
  int agariType;  // win situation
  const ReadingTiles* tiles;
};

// The reading of a hand record's sets; buffer holds them.
Reading ReadingOf(const ZMJHandInfo& hand, std::vector<ReadingSet>& buffer, ReadingTiles& tiles);
// The same, in buffers of the thread kept from call to call.
Reading ReadingOfRecord(const ZMJHandInfo& hand);

// The yaku slots and status of info (whose shape and closed flag are set);
// returns the slots' sum.
int EvaluateYaku(const Reading& r, const ZMJPlayerStatus& status, ZMJYakuInfo& info);
// The fu with its item word of a reading.
void EvaluateFu(const Reading& r, const ZMJPlayerStatus& status, ZMJYakuInfo& info);
// Fu and points from the yaku slots (han their sum), as the candidate list
// is scored.
void ScoreReading(const Reading& r, const ZMJPlayerStatus& status, ZMJYakuInfo& info, int han);
// Han and points from fu and han.
void ScorePoints(int fu, int han, bool dealer, ZMJYakuInfo& info);

// Every distinct reading of a winning hand, in the order ExtractHeadKoutu
// lists them, found without allocating once the buffers have grown.
class WinReadings {
 public:
  static constexpr int kMaxTiles = 14;
  static constexpr int kMaxBuiltSets = 7;  // seven pairs
  static constexpr int kMaxSets = 7;       // called and built

  // A concealed set built by the search; tiles ascending.
  struct BuiltSet {
    int kind;
    int n;
    int red;  // red fives
    HaiID hai[3];
  };
  // The sets of a reading, complete or in progress.
  struct Partial {
    BuiltSet sets[kMaxBuiltSets];
    int nSets = 0;
    bool hasPair = false;

    void Add(int kind, const HaiID* hai, int n);
  };

  // ExtractHeadKoutu's codes; without list only the code is found.
  int Find(const ZMJHandInfo& hand, const ZMJPlayerStatus* status, bool list);
  int Count() const { return static_cast<int>(nCands_); }
  int Shape(int i) const { return cands_[static_cast<size_t>(i)].shape; }
  bool Closed() const { return closed_; }
  Reading Get(int i) const;
  // The reading as ExtractHeadKoutu's candidate record with the given yaku
  // block (its shape and closed flag the reading's); dst's buffers are
  // reused.
  void Materialize(int i, const ZMJYakuInfo& yaku, ZMJHandInfo& dst) const;

 private:
  // The sets in the result's order, each with its sort key (the order of
  // ZMJHandInfo::SortMentu with the source position last, which makes it
  // stable) and its source: a called set's index, or the called count plus
  // a built set's index.
  struct Cand {
    std::uint64_t keys[kMaxSets];
    ReadingSet sets[kMaxSets];
    int n;
    int shape;
    int partial;  // -1 the thirteen-tile shapes
    int winSource;
  };
  void AddCand(const Partial& p, int partial, int winSource);

  const ZMJHandInfo* hand_ = nullptr;
  bool closed_ = true;
  HaiID winTile_ = -1;
  std::vector<Partial> partials_;
  std::vector<Cand> cands_;
  std::size_t nCands_ = 0;
  ReadingTiles tiles_;
  HaiID sorted_[kMaxTiles];
};

// Whether a reading is all pairs and sequences, its pair unvalued and not
// the winning set, and its winning sequence won neither in the middle nor
// on an edge.
bool IsPinfuReading(const Reading& r, const ZMJPlayerStatus& status);
// The reading of one set record, its winning tile as the record says.
ReadingSet ReadingSetOf(const ZMJMentu& m);

}  // namespace zvn
