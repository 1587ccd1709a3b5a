// Tile ids and the small arithmetic every mahjong routine shares.
//   kind = suit * 10 + number; id = kind * 10 + red flag; -1 is no tile.
//   Suits 0 characters (kinds 1-9), 1 circles (11-19), 2 bamboo (21-29),
//   3 honours (31 east .. 34 north, 35 white, 36 green, 37 red).
// Kinds 0, 10, 20, 30, 38 and 39 are never tiles, so every table indexed by
// kind has 40 entries; an int[4] table is indexed by suit.
#pragma once

using HaiID = int;

namespace zvn {

inline constexpr int kKindCount = 40;  // entries of a table indexed by kind
inline constexpr int kSuitCount = 4;
inline constexpr HaiID kNoHai = -1;

constexpr int HaiKind(HaiID id) { return id / 10; }
constexpr int HaiSuit(HaiID id) { return id / 100; }
constexpr int HaiNumber(HaiID id) { return (id / 10) % 10; }
constexpr bool IsRedHai(HaiID id) { return id >= 0 && id % 10 == 1; }
constexpr int KindSuit(int kind) { return kind / 10; }
constexpr int KindNumber(int kind) { return kind % 10; }

// A kind that names a real tile: 1-9, 11-19, 21-29 or 31-37.
constexpr bool IsTileKind(int kind) {
  if (kind <= 0 || kind >= 38) return false;
  int n = kind % 10;
  return kind < 30 ? n != 0 : n >= 1 && n <= 7;
}
// A kind usable as an index of a 40-entry table.
constexpr bool IsKindIndex(int kind) { return kind >= 0 && kind < kKindCount; }
// A well-formed tile id: a real kind, red flag only on the fives.
constexpr bool IsValidHai(HaiID id) {
  if (id < 0 || !IsTileKind(id / 10)) return false;
  int flag = id % 10;
  return flag == 0 || (flag == 1 && id / 10 < 30 && (id / 10) % 10 == 5);
}
constexpr bool IsHonorKind(int kind) { return kind / 10 == 3; }
// Terminal or honour.
constexpr bool IsYaochuKind(int kind) { return kind / 10 == 3 || kind % 10 == 1 || kind % 10 == 9; }
constexpr bool IsDragonKind(int kind) { return kind >= 35 && kind <= 37; }
constexpr bool IsWindKind(int kind) { return kind >= 31 && kind <= 34; }

// The kind an indicator of this kind makes dora: 9 wraps to 1 of its suit,
// north to east, red to white. Anything that is not a tile kind gives -1.
constexpr int NextDoraKind(int kind) {
  if (!IsTileKind(kind)) return -1;
  if (kind < 30) return kind % 10 == 9 ? kind - 8 : kind + 1;
  if (kind <= 34) return kind == 34 ? 31 : kind + 1;
  return kind == 37 ? 35 : kind + 1;
}

}  // namespace zvn
