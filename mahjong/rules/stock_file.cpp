// The stacking definition file: a whole supply written as tile characters.
#include <cstring>

#include "mahjong/rules/stock.h"
#include "platform/cp932.h"
#include "platform/csv_table.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

namespace {

// The tile characters by kind; 10 is the blank slot, 20 and 30 have none.
const char* const kTileChars[38] = {
    "",      "一"_sj, "二"_sj, "三"_sj, "四"_sj, "五"_sj, "六"_sj, "七"_sj, "八"_sj, "九"_sj, "♪"_sj,  "①"_sj,  "②"_sj,
    "③"_sj,  "④"_sj,  "⑤"_sj,  "⑥"_sj,  "⑦"_sj,  "⑧"_sj,  "⑨"_sj,  "",      "１"_sj, "２"_sj, "３"_sj, "４"_sj, "５"_sj,
    "６"_sj, "７"_sj, "８"_sj, "９"_sj, "",      "東"_sj, "南"_sj, "西"_sj, "北"_sj, "白"_sj, "發"_sj, "中"_sj,
};

// Searches the table from kind 1 up and gives -1 for an unknown character. The blank slot ♪ is
// found like a tile and gives 10.
int KindOfChar(const std::string& ch) {
  for (int kind = 1; kind <= 37; ++kind) {
    // The empty entries at 20 and 30 are passed over, so an empty string cannot match a gap
    // between the suits.
    if (*kTileChars[kind] != '\0' && ch == kTileChars[kind]) return kind;
  }
  return -1;
}

struct Section {
  const char* label;
  std::size_t count;
  const char* countMessage;
};

// The order is that of the rows in the file. The targets in ReadTumikomiFile and the parts in
// WriteTumikomiFile use the same indices, so all three lists must change together.
const Section kSections[6] = {
    {"PC配牌（14枚）"_sj, 14, "ツミコミ定義ファイルのPC配牌が14枚でない"_sj},
    {"PCツモ牌（17枚）"_sj, 17, "ツミコミ定義ファイルのPCツモ牌が17枚でない"_sj},
    {"PC牌交換（14枚）"_sj, 14, "ツミコミ定義ファイルのPC牌交換が14枚でない"_sj},
    {"COM配牌（14枚）"_sj, 14, "ツミコミ定義ファイルのCOM配牌が14枚でない"_sj},
    {"COMツモ牌（17枚）"_sj, 17, "ツミコミ定義ファイルのCOMツモ牌が17枚でない"_sj},
    {"ドラ表示牌（10枚）"_sj, 10, "ツミコミ定義ファイルのドラ表示牌が10枚でない"_sj},
};

// The whole field must be one dash of one of these four forms; a dash with a space beside it does
// not count.
bool IsDisableMark(const std::string& text) {
  return text == "-" || text == "－"_sj || text == "ー"_sj || text == "―"_sj;
}

// The reverse of ParseTumikomiText: id 51 becomes "*五" and id 110 becomes "①".
std::string TileText(const HaiID* tiles, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    int kind = tiles[i] / 10;
    // The sign is tested on the id because -1 / 10 gives kind 0, not a negative kind. A skipped
    // tile leaves the row short.
    if (tiles[i] < 0 || kind > 37) continue;
    if (tiles[i] % 10 == 1) text += '*';
    text += kTileChars[kind];
  }
  return text;
}

}  // namespace

// A '*' is remembered until the next character, so "*五①" gives the ids 51 and 110.
void ZMJStock::ParseTumikomiText(const std::string& text, std::vector<HaiID>& out) {
  out.clear();
  bool red = false;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t len = zvn::CharLength(text, pos);
    std::string ch = text.substr(pos, len);
    pos += len;
    if (ch == "*") {
      red = true;
      continue;
    }
    int kind = KindOfChar(ch);
    if (kind < 0) {
      // No tile can stand for an unknown character: it is dropped, so the
      // row's count check catches it.
      ErrorLogger().Out("ツミコミ定義ファイルに不正な文字があった. [%s]"_sj, ch.c_str());
      red = false;
      continue;
    }
    if (red && kind != 5 && kind != 15 && kind != 25)
      ErrorLogger().Out("ツミコミ定義ファイルで５以外を赤牌にしようとした. [%s]"_sj, ch.c_str());
    out.push_back(kind * 10 + (red ? 1 : 0));
    red = false;
  }
}

// False means either a failed read or a file marked as disabled. In both cases the rows accepted
// so far stay in the stock.
bool ZMJStock::ReadTumikomiFile() {
  ClearStock();
  ZCsvTable table;
  table.Load(kTumikomiFile, 0, 1, 1);
  if (!table.SelectColumn(0)) {
    ErrorLogger().Out("ZMJStock::CreateStock(1)");
    return false;
  }
  // The deal and the draws of a player go into the same list, 14 + 17 = 31 tiles, so the deal has
  // to be read first. The null entry stands for the dora row.
  std::vector<HaiID>* targets[6] = {&m_Row[0].m_Yama, &m_Row[0].m_Yama, &m_Row[0].m_Yobi,
                                    &m_Row[1].m_Yama, &m_Row[1].m_Yama, nullptr};
  std::vector<HaiID> tiles;
  for (int row = 0; row < 6; ++row) {
    // A row the file lacks reads as empty and fails its count check rather
    // than repeating the row before it.
    std::string text;
    table.ReadString(text);
    ParseTumikomiText(text, tiles);
    if (tiles.size() != kSections[row].count) {
      ErrorLogger().Out("%s", kSections[row].countMessage);
      return false;
    }
    if (targets[row]) {
      targets[row]->insert(targets[row]->end(), tiles.begin(), tiles.end());
    } else {
      // The count check above has already made sure that exactly 10 tiles are copied.
      std::copy(tiles.begin(), tiles.end(), m_DoraHyouji);
      SetDoraKindsFromIndicators();
    }
  }
  std::string mark;
  // A file without the mark row counts as enabled.
  if (table.ReadString(mark) && IsDisableMark(mark)) return false;
  return true;
}

void ZMJStock::WriteTumikomiFile(bool disabled) {
  std::vector<std::string> lines;
  lines.push_back("定義内容,牌の並び"_sj);
  struct Part {
    const std::vector<HaiID>& tiles;
    std::size_t from;
  };
  const Part parts[5] = {
      {m_Row[0].m_Yama, 0}, {m_Row[0].m_Yama, 14}, {m_Row[0].m_Yobi, 0}, {m_Row[1].m_Yama, 0}, {m_Row[1].m_Yama, 14}};
  for (int row = 0; row < 5; ++row) {
    const std::vector<HaiID>& tiles = parts[row].tiles;
    // Holding the start within the list keeps the subtraction below from wrapping: with 10 tiles,
    // a start of 14 becomes 10 and the count 0.
    std::size_t from = std::min(parts[row].from, tiles.size());
    std::size_t count = std::min(kSections[row].count, tiles.size() - from);
    lines.push_back(std::string(kSections[row].label) + "," + TileText(tiles.data() + from, count));
  }
  lines.push_back(std::string(kSections[5].label) + "," + TileText(m_DoraHyouji, 10));
  lines.push_back(std::string("一時無効（-）"_sj) + "," + (disabled ? "-" : ""));
  ErrorLogger().WriteLines(lines, kTumikomiFile);
}
