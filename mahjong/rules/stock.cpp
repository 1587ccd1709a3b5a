/*
 * Builds the two-player wall and hands its tiles out. CreateStock picks the source of the supply
 * (the previous wall, the stacking file, the generator or a plain shuffle), which lands in m_Row
 * and the ten dora indicators. After that the streams are read through m_TumoPos: GetHaipai must
 * come first for a row, as it takes cells 0-12 and moves the position to 13, and GetTumo goes on
 * from there. Cross-draw decisions are logged so that a replayed wall hands out the same tiles.
 * The last-chance draw and AgariHaiSearch work on the same streams and positions.
 */
#include "mahjong/rules/stock.h"

#include <algorithm>
#include <cmath>

#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"
#include "platform/memory_file.h"
#include "platform/random.h"
#include "platform/sj.h"

const char* const kStockTempleteFile = "Data/麻雀ツミコミ設定.csv"_sj;
const char* const kStockCommonFile = "Data/麻雀ツミコミ共通.csv"_sj;
const char* const kTumikomiFile = "ツミコミ定義ファイル.csv"_sj;

namespace {

// Red copies of the fives in the full tile set by rule slot 16; other values
// have no red fives.
int RedCount(int kind) {
  int rule = MJRule()[16];
  // Rule 1 gives one red five in each number suit; rule 2 gives kind 15 two of them, four reds in
  // all.
  if (kind == 5 || kind == 25) return (rule == 1 || rule == 2) ? 1 : 0;
  if (kind == 15) return rule == 1 ? 1 : rule == 2 ? 2 : 0;
  return 0;
}

// The kind an indicator makes dora; 0 for the blank slot of a stacking file.
int DoraKindOf(HaiID indicator) {
  int kind = zvn::NextDoraKind(zvn::HaiKind(indicator));
  return kind < 0 ? 0 : kind;
}

}  // namespace

void ZMJStockWork::Clear() {
  m_Mentu.clear();
  m_Toitu.clear();
  m_CutHai.clear();
  m_Agari.clear();
  m_YamaKind.clear();
  m_YobiKind.clear();
}

ZMJStock::ZMJStock() : m_CrossScale(0.0), m_CrossExp(1.0) {
  SetRandom(nullptr);
  ClearStock();
}

void ZMJStock::SetRandom(std::function<uint32_t()> source) {
  // Rand calls m_Random without a check and an empty std::function throws, so an empty source is
  // replaced here. The constructor relies on this by passing nullptr.
  m_Random = source ? std::move(source) : [] { return EngineRandom().Get(); };
}

ZMJStock& MJStock() {
  static ZMJStock stock;
  return stock;
}

int ZMJStock::RandIndex(int n) { return n > 0 ? static_cast<int>(Rand() % static_cast<uint32_t>(n)) : 0; }

int ZMJStock::RandRange(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting, since max - min can overflow an int. For min 2 and max 5 the size
  // is 4, and a random value of 10 gives 2 + 10 % 4 = 4.
  uint64_t size = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  return static_cast<int>(min + static_cast<int64_t>(Rand() % size));
}

// Drops the cross log and the replay request too, so a wall to be replayed must not pass through
// here. Templates, cross-draw values and the random source are kept.
void ZMJStock::ClearStock() {
  for (int r = 0; r < 2; ++r) {
    m_Row[r].m_Yama.clear();
    m_Row[r].m_Yobi.clear();
    m_Work[r].Clear();
    m_TumoPos[r] = 0;
    m_YobiOut[r] = 0;
  }
  std::fill(std::begin(m_DoraHyouji), std::end(m_DoraHyouji), -1);
  std::fill(std::begin(m_DoraKind), std::end(m_DoraKind), -1);
  std::fill(std::begin(m_DoraHyoujiKind), std::end(m_DoraHyoujiKind), -1);
  m_UsePrev = false;
  m_CrossLog.clear();
  m_CrossReadPos = 0;
  m_Replay = false;
}

void ZMJStock::UsePrevStock() { m_UsePrev = true; }

HaiID ZMJStock::GetStreamCell(int row, int column) const {
  if (row < 0 || row > 1 || column < 0 || column >= static_cast<int>(m_Row[row].m_Yama.size())) return -1;
  return m_Row[row].m_Yama[static_cast<std::size_t>(column)];
}

void ZMJStock::SetStreamCell(int row, int column, HaiID tile) {
  if (row < 0 || row > 1 || column < 0 || column >= static_cast<int>(m_Row[row].m_Yama.size())) return;
  m_Row[row].m_Yama[static_cast<std::size_t>(column)] = tile;
}

HaiID ZMJStock::GetDoraCell(int index) const { return index >= 0 && index < 10 ? m_DoraHyouji[index] : -1; }

void ZMJStock::SetDoraCell(int index, HaiID tile) {
  if (index >= 0 && index < 10) m_DoraHyouji[index] = tile;
}

void ZMJStock::SortDeal(int row) {
  if (row < 0 || row > 1) return;
  std::vector<HaiID>& yama = m_Row[row].m_Yama;
  // The bound of 13 leaves the draws in place and lets a shorter stream be sorted whole.
  std::sort(yama.begin(), yama.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(13, yama.size())));
}

void ZMJStock::SetDoraKindsFromIndicators() {
  for (int i = 0; i < 10; ++i) m_DoraKind[i] = DoraKindOf(m_DoraHyouji[i]);
}

bool ZMJStock::CreateStock(int type) {
  // A replay only rewinds the positions. Streams, indicators and m_CrossLog stay as the last hand
  // left them, including any swap made by AgariHaiSearch.
  if (m_UsePrev && type == 0) {
    m_TumoPos[0] = m_TumoPos[1] = 0;
    m_YobiOut[0] = m_YobiOut[1] = 0;
    m_CrossReadPos = 0;
    m_Replay = true;
    if (m_Row[0].m_Yama.size() == 31 && m_Row[1].m_Yama.size() == 31) {
      m_UsePrev = false;
      return true;
    }
    ErrorLogger().Out("%s", "ZMJStock::CreateStock 強制的に前の山牌情報を使うモードなのに山牌が作られてない."_sj);
    return false;
  }
  if (type == 1) return CreateStockByGenerator();
  if (CMemoryFile().Exists(ZPath(kTumikomiFile)) == 0) {
    bool read = ReadTumikomiFile();
    // Type 2 hands back the result of the read even when it failed; the normal type goes on to the
    // builders below.
    if (type == 2 || read) return read;
  }
  if (MJMeta().IsNoStack()) {
    ShuffleStock();
    return true;
  }
  return CreateStockByGenerator();
}

// The passes are bounded so that a template whose demands can never be met
// cannot hang the match; the hand is then played from a plain shuffle.
bool ZMJStock::CreateStockByGenerator() {
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    // CreateStockFromTemplete returns true for a failed pass, hence the negation.
    if (!CreateStockFromTemplete()) return true;
  }
  ErrorLogger().Out("%s", "ZMJStock::CreateStock 生成失敗"_sj);
  ShuffleStock();
  return true;
}

void ZMJStock::ShuffleStock() {
  ClearStock();
  std::vector<int> tiles;
  tiles.reserve(136);
  for (int kind = 1; kind <= 37; ++kind) {
    if (!zvn::IsTileKind(kind)) continue;
    int red = RedCount(kind);
    // A tile id is the kind times ten, plus 1 for a red copy: with one red, kind 5 becomes 50, 50,
    // 50 and 51.
    for (int i = 0; i < 4 - red; ++i) tiles.push_back(kind * 10);
    for (int i = 0; i < red; ++i) tiles.push_back(kind * 10 + 1);
  }
  ShuffleList(tiles);
  // The cuts are 31 + 14 + 31 + 10 = 86 tiles; the last 50 of the shuffled list are not placed
  // anywhere.
  m_Row[0].m_Yama.assign(tiles.begin(), tiles.begin() + 31);
  m_Row[0].m_Yobi.assign(tiles.begin() + 31, tiles.begin() + 45);
  m_Row[1].m_Yama.assign(tiles.begin() + 45, tiles.begin() + 76);
  std::copy(tiles.begin() + 76, tiles.begin() + 86, m_DoraHyouji);
  SetDoraKindsFromIndicators();
  DebugMonitor().WriteLine("＜洗牌テンプレ＞"_sj, "完全ヒラ"_sj);
}

void ZMJStock::ShuffleList(std::vector<int>& list) {
  std::vector<int> left = list;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Picks without replacement, one random value per element. At step i there are size - i tiles
    // left, so the divisor is at least 1.
    std::size_t r = Rand() % static_cast<uint32_t>(left.size());
    list[i] = left[r];
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(r));
  }
}

int ZMJStock::GetHaipai(int row, std::vector<HaiID>& out) {
  // The position must still be 0, so a second deal, or a deal after a draw, fails and leaves out
  // unchanged.
  if (row < 0 || row > 1 || m_Row[row].m_Yama.size() != 31 || m_TumoPos[row] != 0) {
    ErrorLogger().Out("ZMJStock::GetHaipai");
    return -1;
  }
  out.assign(m_Row[row].m_Yama.begin(), m_Row[row].m_Yama.begin() + 13);
  m_TumoPos[row] = 13;
  return 0;
}

int ZMJStock::GetYobiHai(int row, int count, std::vector<HaiID>& out) {
  out.clear();
  if (row < 0 || row > 1 || m_Row[row].m_Yobi.size() != 14 || m_YobiOut[row] != 0 || count < 0 || count > 14) {
    ErrorLogger().Out("ZMJStock::GetYobiHai");
    return -1;
  }
  out.assign(m_Row[row].m_Yobi.begin(), m_Row[row].m_Yobi.begin() + count);
  // The count blocks a second exchange and tells GetTumoForLastChance how many spare tiles are in
  // play.
  m_YobiOut[row] = count;
  return 0;
}

// Counts full rows of 31, so 36 remain after both deals. A short stream is not noticed here, which
// is why GetTumo also asks RowUsedUp.
int ZMJStock::GetRestTumoCnt() const { return (31 - m_TumoPos[0]) + (31 - m_TumoPos[1]); }

// A row is used up at position 31, or earlier when its stream is short (a
// partly read stacking file), so no draw reads past a stream.
bool ZMJStock::RowUsedUp(int row) const {
  return m_TumoPos[row] >= 31 || m_TumoPos[row] >= static_cast<int>(m_Row[row].m_Yama.size());
}

int ZMJStock::GetTumo(int row, HaiID& out, bool noCross) {
  int rest = GetRestTumoCnt();
  if (rest <= 0 || row < 0 || row > 1) {
    ErrorLogger().Out("ZMJStock::GetTumo(1)");
    return -1;
  }
  // The replay ends with the recorded decisions, so a decision taken after
  // it is never read back as if it had been recorded.
  if (m_Replay && m_CrossReadPos >= static_cast<int>(m_CrossLog.size())) m_Replay = false;
  bool cross = false;
  if (m_Replay) {
    // A recorded decision overrides noCross and uses no random value.
    cross = m_CrossLog[m_CrossReadPos++];
  } else {
    if (!noCross) {
      int chance = 0;
      if (rest <= 32) {
        // The base rises from 1/32 with 32 draws left to 1 at the last draw; the result is in
        // hundredths of a percent. With scale 50, exponent 1 and 17 left: 16 * 0.03125 * 50 * 100
        // = 2500, a 25% chance.
        double value = std::pow((33 - rest) * 0.03125, m_CrossExp) * m_CrossScale * 100.0;
        // A negative scale means no cross draws, not a certain one.
        if (value > 0.0) chance = value >= 2147483647.0 ? 2147483647 : static_cast<int>(value);
      }
      cross = RandChance(chance);
    }
    // Draws with noCross are logged as well, which keeps the log in step with the calls during a
    // replay.
    m_CrossLog.push_back(cross);
  }
  int s = cross ? 1 - row : row;
  // The log holds the decision, not the row finally used; a replay meets the same empty row and
  // switches again.
  if (RowUsedUp(s)) s = 1 - s;
  if (RowUsedUp(s)) {
    ErrorLogger().Out("ZMJStock::GetTumo(2)");
    return -1;
  }
  out = m_Row[s].m_Yama[m_TumoPos[s]++];
  return 0;
}

// Picks from the tiles left when both streams, the spare tiles handed out and the indicators are
// taken from the full set. No position moves, so the wall itself is unchanged.
void ZMJStock::GetTumoForLastChance(HaiID& out, const std::vector<int>& waitKinds) {
  int plain[40] = {};
  int red[40] = {};
  for (int kind = 0; kind < 40; ++kind) {
    if (!zvn::IsTileKind(kind)) continue;
    red[kind] = RedCount(kind);
    plain[kind] = 4 - red[kind];
  }
  auto take = [&](HaiID tile) {
    int kind = tile / 10;
    // The sign needs its own test: -1 / 10 is 0 in C++, which would pass as a kind.
    if (tile < 0 || kind >= 40) return;
    if (tile % 10 == 1)
      --red[kind];
    else
      --plain[kind];
  };
  for (int r = 0; r < 2; ++r)
    for (HaiID tile : m_Row[r].m_Yama) take(tile);
  int handedOut = std::min<int>(m_YobiOut[0], static_cast<int>(m_Row[0].m_Yobi.size()));
  for (int i = 0; i < handedOut; ++i) take(m_Row[0].m_Yobi[i]);
  for (HaiID tile : m_DoraHyouji) take(tile);

  std::vector<HaiID> wanted, other;
  for (int kind = 0; kind < 40; ++kind) {
    if (plain[kind] < 0 || red[kind] < 0) ErrorLogger().Out("ZMJStock::GetTumoForLastChance(1)");
    bool isWanted = std::find(waitKinds.begin(), waitKinds.end(), kind) != waitKinds.end();
    std::vector<HaiID>& list = isWanted ? wanted : other;
    for (int i = 0; i < plain[kind]; ++i) list.push_back(kind * 10);
    for (int i = 0; i < red[kind]; ++i) list.push_back(kind * 10 + 1);
  }
  // The other list is empty only when every kind is wanted; the wanted list
  // then serves. Both are never empty: 50 tiles lie outside the supply.
  uint32_t g = Rand();
  // One time in four the tile comes from the wanted kinds, if such a tile is left.
  const std::vector<HaiID>& list = (((g & 3) == 0 && !wanted.empty()) || other.empty()) ? wanted : other;
  out = list.empty() ? -1 : list[RandIndex(static_cast<int>(list.size()))];
}

void ZMJStock::AgariHaiSearch(int row, const std::vector<int>& kinds) {
  if (GetRestTumoCnt() <= 0 || row < 0 || row > 1) {
    ErrorLogger().Out("ZMJStock::AgariHaiSearch(1)");
    return;
  }
  if (kinds.empty()) return;
  int hitRow = -1, hitPos = -1;
  // Looks through the undrawn cells of row 0 and then row 1, whichever row asked, and stops at the
  // first match.
  for (int r = 0; r < 2 && hitRow < 0; ++r) {
    int end = std::min<int>(31, static_cast<int>(m_Row[r].m_Yama.size()));
    for (int p = m_TumoPos[r]; p < end && hitRow < 0; ++p) {
      // Dividing by ten drops the red mark, so 50 and 51 both match kind 5.
      int kind = m_Row[r].m_Yama[p] / 10;
      if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
        hitRow = r;
        hitPos = p;
      }
    }
  }
  int t = row;
  if (RowUsedUp(t)) t = 1 - t;
  if (RowUsedUp(t)) {
    ErrorLogger().Out("ZMJStock::AgariHaiSearch(2)");
    return;
  }
  if (hitRow < 0) return;
  // Swapping, not overwriting, keeps the supply the same set of tiles. The match becomes the next
  // tile of stream t, which a GetTumo for this row takes unless it crosses.
  std::swap(m_Row[hitRow].m_Yama[hitPos], m_Row[t].m_Yama[m_TumoPos[t]]);
}

int ZMJStock::GetDoraView(HaiID* shown, HaiID* under) {
  // The number already revealed is read from the caller's arrays, up to the first negative entry.
  // With two pairs out, cells 2 and 7 are revealed next.
  int i = 0, j = 0;
  while (i < 5 && shown[i] >= 0) ++i;
  while (j < 5 && under[j] >= 0) ++j;
  if (i == 5 || j == 5) {
    ErrorLogger().Out("ZMJStock::GetDoraView(1)");
    return -1;
  }
  if (i != j) {
    ErrorLogger().Out("ZMJStock::GetDoraView(2)");
    return -2;
  }
  shown[i] = m_DoraHyouji[i];
  under[i] = m_DoraHyouji[5 + i];
  return 0;
}
