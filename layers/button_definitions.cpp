/*
 * Turns the button lines of a definition file into settings on the caller's button records. The
 * keys are read one after another in the order of kKeys, so where two of them write the same
 * field, the later key in that table wins. A tuple's first number picks the record and the rest go
 * to Apply. A key that fails ends the whole reading, sound switches included, and what was set
 * before it stays.
 */
#include "layers/button_definitions.h"

#include <string>

#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/fixed.h"
#include "script/script_file.h"

namespace {

// The values index kKeys, so both lists need the same order. ReadButtonDefinitions loops from kBPS
// to kBDM: a new key belongs between them.
enum Key { kBPS, kBAB, kBAG, kBAR, kBNP, kBSP, kBNS, kBSS, kBDO, kBDD, kBDH, kBDR, kBTR, kBNF, kBNE, kBCI, kBDM };

struct KeyInfo {
  const char* name;
  int size;
};
// In the order they are read.
constexpr KeyInfo kKeys[] = {{"#BPS", 3}, {"#BAB", 3}, {"#BAG", 2}, {"#BAR", 2}, {"#BNP", 5}, {"#BSP", 8},
                             {"#BNS", 3}, {"#BSS", 5}, {"#BDO", 1}, {"#BDD", 1}, {"#BDH", 1}, {"#BDR", 1},
                             {"#BTR", 2}, {"#BNF", 5}, {"#BNE", 9}, {"#BCI", 9}, {"#BDM", 3}};

// Keypad directions in the order of the link tuples.
constexpr int kLinkOrder[] = {8, 2, 4, 6, 7, 1, 9, 3};

void ReportBadButtonNumber(const char* key) {
  ReportError("定義行"_sj + std::string(key) + " の「ボタン番号」が不正な値です."_sj);
}

// Entries 0 and 5 are not touched. With count 4, directions 8, 2, 4 and 6 take v[0] to v[3] and
// the diagonals 7, 1, 9 and 3 become -1.
void SetLinks(int* links, const int* v, int count) {
  for (int i = 0; i < 8; ++i) links[kLinkOrder[i]] = i < count ? v[i] : -1;
}

void Apply(Key key, ZButtonInfo& b, const int* v) {
  switch (key) {
    case kBPS:
      b.m_X = v[0];
      b.m_Y = v[1];
      break;
    case kBAB:
      b.m_HitMode = 0;
      b.m_Width = v[0];
      b.m_Height = v[1];
      break;
    case kBAG:
    case kBAR:
      b.m_HitMode = key == kBAG ? 1 : 2;
      b.m_MapCell = v[0];
      break;
    case kBNP:
    case kBSP:
      // #BNP leaves the three checked images as they are.
      for (int i = 0; i < (key == kBNP ? 4 : 7); ++i) b.m_Images[i] = v[i];
      break;
    case kBNS:
    case kBSS:
      for (int i = 0; i < (key == kBNS ? 2 : 4); ++i) b.m_Sounds[i] = v[i];
      break;
    case kBDO:
      b.m_Checked = true;
      break;
    case kBDD:
      b.m_Enabled = false;
      break;
    case kBDH:
      b.m_Visible = false;
      break;
    case kBDR:
      b.m_Returns = false;
      break;
    case kBTR:
      b.m_FitMode = v[0];
      break;
    case kBNF:
      SetLinks(b.m_Links, v, 4);
      break;
    case kBNE:
      SetLinks(b.m_Links, v, 8);
      break;
    case kBCI:
      b.m_ChoiceRect = RECT{v[0], v[1], v[2], v[3]};
      b.m_ChoiceFlag = v[4] != 0;
      for (int i = 0; i < 3; ++i) b.m_ChoiceValues[i] = v[5 + i];
      b.m_HasChoiceInfo = true;
      b.m_ChoiceKind = 1;
      break;
    case kBDM:
      b.m_CursorX = v[0];
      b.m_CursorY = v[1];
      break;
  }
}

// False when the reading ends here.
bool ReadKey(ZScriptFile& file, Key key, std::vector<ZButtonInfo>& buttons, ZButtonCommonInfo& common) {
  const KeyInfo& info = kKeys[key];
  file.SelectDefinition(info.name);
  for (;;) {
    // Nine is the largest tuple size in kKeys; a longer tuple needs bigger arrays here.
    ZFixed values[9] = {};
    const int r = file.NextNumbers(values, info.size);
    // 1 lets the next key follow; another nonzero result ends the whole reading.
    if (r == 1) return true;
    if (r != 0) return false;
    int v[9];
    for (int i = 0; i < info.size; ++i) v[i] = zvn::FixedToInt(values[i]);
    const int index = FindButtonInfo(buttons, v[0]);
    // A negative number in #BDR is passed over without an error line.
    if (index == -2 && key == kBDR) continue;
    if (index == -2 && (key == kBNF || key == kBNE)) {
      SetLinks(common.m_Links, v + 1, key == kBNF ? 4 : 8);
      continue;
    }
    if (index < 0) {
      ReportBadButtonNumber(info.name);
      return false;
    }
    Apply(key, buttons[static_cast<size_t>(index)], v + 1);
  }
}

// #BCP and #BOP: switched on only by a line with a number.
void ReadSoundSwitch(ZScriptFile& file, const char* key, bool* on, int* sound) {
  file.SelectDefinition(key);
  ZFixed value = 0;
  if (!file.NextNumber(value, 0)) return;
  *on = true;
  *sound = zvn::FixedToInt(value);
}

}  // namespace

int FindButtonInfo(const std::vector<ZButtonInfo>& buttons, int number) {
  if (number < 0) return -2;
  // With duplicate numbers the first record is found and the later ones get no settings.
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].m_Number == number) return static_cast<int>(i);
  }
  return -1;
}

void ReadButtonDefinitions(ZScriptFile& file, std::vector<ZButtonInfo>& buttons, ZButtonCommonInfo& common) {
  for (int k = kBPS; k <= kBDM; ++k) {
    if (!ReadKey(file, static_cast<Key>(k), buttons, common)) return;
  }
  ReadSoundSwitch(file, "#BCP", &common.m_CancelOn, &common.m_CancelSound);
  ReadSoundSwitch(file, "#BOP", &common.m_OutsideOn, &common.m_OutsideSound);
}
