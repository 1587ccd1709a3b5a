// Tile names and the one-line hand texts of the diagnostics.
#include <string>

#include "mahjong/rules/ai_assist.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

using namespace zvn;

namespace {

// Names by kind for the error log; the unused kinds are empty.
const char* const kLogName[kKindCount] = {
    "",      "一"_sj, "二"_sj, "三"_sj, "四"_sj, "五"_sj, "六"_sj, "七"_sj, "八"_sj, "九"_sj,
    "",      "①"_sj, "②"_sj, "③"_sj, "④"_sj, "⑤"_sj, "⑥"_sj, "⑦"_sj, "⑧"_sj, "⑨"_sj,
    "",      "１"_sj, "２"_sj, "３"_sj, "４"_sj, "５"_sj, "６"_sj, "７"_sj, "８"_sj, "９"_sj,
    "",      "東"_sj, "南"_sj, "西"_sj, "北"_sj, "白"_sj, "發"_sj, "中"_sj, "",      "",
};

// The debug monitor's names: the unused number-suit slots carry suit labels.
const char* DebugName(int kind) {
  // Kinds 0, 10, 20 and 30 have an empty log name, so each gets a label here. Other kinds index
  // kLogName directly, so the caller must already have range-checked the kind, as NamedKind does.
  switch (kind) {
    case 0: return "萬"_sj;
    case 10: return "○"_sj;
    case 20: return "¶"_sj;
    case 30: return "字"_sj;
    default: return kLogName[kind];
  }
}

// Indexed by level + 1: level -1 takes the win label, 0 the tenpai label and 13 the last of the
// fifteen.
const char* const kLevelLabel[] = {
    "★和了："_sj, "◎聴牌："_sj,  "１向聴："_sj, "２向聴："_sj, "３向聴："_sj,
    "４向聴："_sj, "５向聴："_sj, "６向聴："_sj, "７向聴："_sj, "８向聴："_sj,
    "９向聴："_sj, "10向聴："_sj, "11向聴："_sj, "12向聴："_sj, "13向聴："_sj,
};
constexpr int kLevelLabels = sizeof kLevelLabel / sizeof kLevelLabel[0];

// A tile id outside the kind table names nothing.
bool NamedKind(HaiID id, int& kind) {
  // Negative ids such as the -1 of "no drawn tile" stop before HaiKind, and kind is then left
  // unwritten. Callers read kind only after a true result.
  if (id < 0) return false;
  kind = HaiKind(id);
  return IsKindIndex(kind);
}

void AppendLogNames(std::string& text, const std::vector<HaiID>& tiles) {
  int kind;
  for (HaiID h : tiles) {
    if (NamedKind(h, kind)) text += kLogName[kind];
  }
}

}  // namespace

void ZMJAIAssist::DumpHandAnalysis(const ZMJHandInfo& hand, const char* prefix, int level) {
  std::string text = prefix ? prefix : "";
  // A level outside -1 to 13 leaves the label out and the rest of the line is still written.
  if (level >= -1 && level + 1 < kLevelLabels) text += kLevelLabel[level + 1];
  for (const ZMJMentu& m : hand.m_Mentu) {
    AppendLogNames(text, m.m_Hai);
    // Here a nonzero call state earns the star, while HandToText puts brackets only around states
    // above zero.
    text += m.m_NakiState != 0 ? "* " : " ";
  }
  if (!hand.m_Uki.empty()) {
    text += " 浮:"_sj;
    AppendLogNames(text, hand.m_Uki);
  }
  if (!hand.m_Tehai.empty()) {
    text += " 暗:"_sj;
    AppendLogNames(text, hand.m_Tehai);
  }
  ErrorLogger().OutString(text);
}

std::string ZMJAIAssist::HaiListToText(const std::vector<HaiID>& tiles) {
  std::string text;
  int kind;
  // Ids that name nothing are dropped without a mark, so the text can hold fewer names than the
  // list has tiles.
  for (HaiID h : tiles) {
    if (NamedKind(h, kind)) text += DebugName(kind);
  }
  return text;
}

std::string ZMJAIAssist::HandToText(const ZMJHandInfo& hand) {
  std::string text = HaiListToText(hand.m_Tehai);
  int kind;
  // The drawn tile is written only behind a nonempty concealed list, set off by one space. That
  // space stays even when the drawn id has no name.
  if (!hand.m_Tehai.empty() && hand.m_Tumo != -1) {
    text += " ";
    if (NamedKind(hand.m_Tumo, kind)) text += DebugName(kind);
  }
  // The wide gap separates concealed tiles from sets, and is left out when nothing stands before
  // it.
  if (!text.empty() && !hand.m_Mentu.empty()) text += "  ";
  for (size_t i = 0; i < hand.m_Mentu.size(); ++i) {
    const ZMJMentu& m = hand.m_Mentu[i];
    if (i > 0) text += " ";
    if (m.m_NakiState > 0) text += "[";
    text += HaiListToText(m.m_Hai);
    if (m.m_NakiState > 0) text += "]";
  }
  return text;
}
