// Whether the 136 tiles add up: four of every kind between the hands with
// their sets, the rivers (a called tile once, in its set), the undrawn
// wall, the ten indicator cells, the spares not handed out, a tile on its
// way and the tiles the wall was not built from. Header only.
#pragma once

#include <array>
#include <vector>

#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/mj_types.h"
#include "mahjong/rules/stock.h"

namespace zvn::testing {

using KindCounts = std::array<int, kKindCount>;

inline void AddTile(KindCounts& count, HaiID tile) {
  if (tile >= 0 && IsKindIndex(HaiKind(tile))) ++count[HaiKind(tile)];
}

// The tiles the records and the wall hold now, by kind.
inline KindCounts PlacedTiles() {
  KindCounts count{};
  const ZMJStock& stock = MJStock();
  for (int row = 0; row < 2; ++row) {
    const ZMJPlayerInfo& player = MJPlayer(row);
    for (HaiID tile : player.m_Hand.m_Tehai) AddTile(count, tile);
    AddTile(count, player.m_Hand.m_Tumo);
    for (const ZMJMentu& set : player.m_Hand.m_Mentu)
      for (HaiID tile : set.m_Hai) AddTile(count, tile);
    for (const ZMJKawaHai& entry : player.m_Kawa)
      if (!entry.m_Taken) AddTile(count, entry.m_Hai);
    const ZMJStockRow& supply = stock.m_Row[row];
    for (std::size_t i = static_cast<std::size_t>(stock.m_TumoPos[row]); i < supply.m_Yama.size(); ++i)
      AddTile(count, supply.m_Yama[i]);
    for (std::size_t i = static_cast<std::size_t>(stock.m_YobiOut[row]); i < supply.m_Yobi.size(); ++i)
      AddTile(count, supply.m_Yobi[i]);
  }
  for (HaiID tile : stock.m_DoraHyouji) AddTile(count, tile);
  return count;
}

// The tiles the wall was not built from: four of each kind less every cell
// of the streams, the spares and the indicators, drawn or not.
inline std::vector<HaiID> TilesOutsideTheWall() {
  KindCounts count{};
  const ZMJStock& stock = MJStock();
  for (const ZMJStockRow& supply : stock.m_Row) {
    for (HaiID tile : supply.m_Yama) AddTile(count, tile);
    for (HaiID tile : supply.m_Yobi) AddTile(count, tile);
  }
  for (HaiID tile : stock.m_DoraHyouji) AddTile(count, tile);
  std::vector<HaiID> outside;
  for (int kind = 0; kind < kKindCount; ++kind)
    for (int n = count[kind]; n < (IsTileKind(kind) ? 4 : 0); ++n) outside.push_back(kind * 10);
  return outside;
}

// True when the placed tiles, the ones in flight and the ones outside make
// four of every kind and nothing else.
inline bool TilesAddUp(const std::vector<HaiID>& outside, const std::vector<HaiID>& inFlight = {}) {
  KindCounts count = PlacedTiles();
  for (HaiID tile : outside) AddTile(count, tile);
  for (HaiID tile : inFlight) AddTile(count, tile);
  for (int kind = 0; kind < kKindCount; ++kind)
    if (count[kind] != (IsTileKind(kind) ? 4 : 0)) return false;
  return true;
}

}  // namespace zvn::testing
