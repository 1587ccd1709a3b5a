// The selection's recommendation icons, its turn and pass markers, and the
// cursor moves of automatic play.
#include <cstdio>

#include "layers/frame_input.h"
#include "mahjong/match/match_services.h"
#include "mahjong/match/view/select.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"
#include "script/services_layers.h"

namespace {

ZLayerInterface& DialogLayer() { return *MJServices().layers->GetLayer(ZMJSelect::kDialogLayer); }

// Shared by the icons and the cursor moves, so both stay on the same row of buttons.
constexpr int kIconY = 487;

}  // namespace

// Patterns 27 to 30 hold the icons. Callers pass the first one they did not use; 31 hides nothing.
void ZMJSelect::HidePatterns(int first) {
  for (int p = first; p <= 30; ++p) DialogLayer().SetDrawPattern(p, -1);
}

void ZMJSelect::OsusumeIconAt(int pattern, int x, int y) {
  DialogLayer().SetDrawPattern(pattern, 28);
  DialogLayer().SetDrawPatternPos(pattern, x, y);
}

// A negative position stands for the drawn tile, whose slot is asked for with the hand size as its
// index. MoveMouseToHai follows the same convention.
void ZMJSelect::OsusumeIconOnHai(int pattern, int row, int position) {
  const int n = static_cast<int>(MJPlayer(row).m_Hand.m_Tehai.size());
  int x = 0, y = 0;
  MJDraw().GetHandDrawPos(x, y, 0, position < 0, position < 0 ? n : position);
  OsusumeIconAt(pattern, x + 78, y + 504);
}

void ZMJSelect::MoveMouseToHai(int row, int position) {
  const int n = static_cast<int>(MJPlayer(row).m_Hand.m_Tehai.size());
  int x = 0, y = 0;
  MJDraw().GetHandDrawPos(x, y, 0, position < 0, position < 0 ? n : position);
  if (ZEngineInput* input = MJServices().input) input->MoveMouseTo(x + 108, y + 554, 30, 10);
}

// A step below 0 is the main choice, otherwise the number of the sub-step; a negative type takes
// the markers away. The turn and pass markers come before the assist check because they are shown
// without assistance too.
void ZMJSelect::OsusumeIconDraw(int row, int type, int step) {
  ZLayerInterface& layer = DialogLayer();
  if (step < 0) {
    if (type < 0) {
      layer.SetDrawPattern(25, -1);
    } else if (MJMeta().IsComSelect()) {
      layer.SetDrawPattern(25, 27);
      layer.SetDrawPatternPos(25, 300, row == 1 ? 65 : 420);
    }
  }
  if (row == 1) return;
  if (step < 0) {
    if (type < 0) {
      layer.SetDrawPattern(23, -1);
      layer.SetDrawPattern(24, -1);
    } else if (type == 0 || type == 1) {
      // With these types no tile has been drawn yet. The empty slot serves as a place to click for
      // a pass, and patterns 23 and 24 mark it.
      int x = 0, y = 0;
      MJDraw().GetHandDrawPos(x, y, 0, true, static_cast<int>(MJPlayer(row).m_Hand.m_Tehai.size()));
      layer.SetDrawPattern(23, 130);
      layer.SetDrawPatternPos(23, x + 71, y + 508);
      layer.SetDrawPattern(24, 140);
      layer.SetDrawPatternPos(24, x + 71, y + 508);
    }
  }
  if (!MJMeta().IsAssist()) return;
  const int act = m_OsusumeAct;
  if (step >= 0) {
    // The user has entered a different action from the recommended one, so no tile can be
    // suggested for it.
    if (step != act) {
      HidePatterns(27);
      return;
    }
    if ((type == 0 && (act == 2 || act == 3)) || (type == 2 && (act == 4 || act == 5))) {
      // Takes one pattern per recommended tile and hides the rest: two tiles use 27 and 28, and
      // hiding starts at 29. Tiles beyond the fourth get no icon.
      int pattern = 27;
      for (int pos : m_OsusumeList)
        if (pattern <= 30) OsusumeIconOnHai(pattern++, row, pos);
      HidePatterns(pattern);
    } else if (type == 0) {
      ErrorLogger().Out("ZMJSelect::OsusumeIconDraw(Naki0b)%d", act);
      HidePatterns(27);
    } else if (type == 2) {
      ErrorLogger().Out("ZMJSelect::OsusumeIconDraw(Naki2b)%d", act);
      HidePatterns(27);
    } else {
      ErrorLogger().Out("ZMJSelect::OsusumeIconDraw(mode:0)");
      HidePatterns(27);
    }
    return;
  }
  // Main step: one icon on the recommended button or tile.
  if (type < 0) {
    HidePatterns(27);
    return;
  }
  int button = -1, tile = -1;
  const char* code = nullptr;
  if (!MainTarget(type, button, tile, code)) return;
  if (code) {
    ErrorLogger().Out("ZMJSelect::OsusumeIconDraw(%s)", code);
    HidePatterns(27);
    return;
  }
  if (button >= 0)
    OsusumeIconAt(27, button - 2, kIconY);
  else
    OsusumeIconOnHai(27, row, tile);
  HidePatterns(28);
}

// Finds the target that the icon and the automatic cursor share. After true, a set code means that
// the recommendation does not fit the type; otherwise button is an x, or if it is negative, tile
// is a position with -1 for the drawn slot. False means that the type has no targets, and callers
// change nothing.
bool ZMJSelect::MainTarget(int type, int& button, int& tile, const char*& code) const {
  const int act = m_OsusumeAct;
  // The action buttons by type: win, pon, chi, kan, riichi; 0 none.
  static constexpr int kButtons[4][6] = {
      {0, 628, 668, 708, 748, 0}, {0, 628, 0, 0, 0, 0}, {0, 668, 0, 0, 748, 708}, {0, 668, 0, 0, 708, 0}};
  // The x values above have to match the places SetActionButtons gives the buttons, otherwise icon
  // and cursor miss them.
  static const char* const kCodes[4] = {"0b", "1b", "2b", "3b"};
  button = -1;
  tile = -1;
  code = nullptr;
  if (type == 8 || type == 9) {
    // Pass is the continue button here.
    if (act == 0 || act == 1)
      button = act == 0 ? 708 : 668;
    else
      code = "8b";
    return true;
  }
  if (type < 0 || type > 3) return false;
  // A 0 in the table falls through to the later cases. Type 2 with action 5 gives 708, while type
  // 1 with action 2 finds no button and ends with code "1b".
  if (act >= 1 && act <= 5 && kButtons[type][act] > 0) {
    button = kButtons[type][act];
  } else if (act == 0 && type <= 1) {
    tile = -1;  // pass on the drawn-tile slot
  } else if (act == 6 && type == 3) {
    tile = -1;
  } else if (act == 6 && type == 2) {
    if (m_OsusumeList.size() == 1)
      tile = m_OsusumeList[0];
    else
      code = "2a";
  } else {
    code = kCodes[type];
  }
  return true;
}

void ZMJSelect::AutoUncovered(const char* text, int step) {
  ErrorLogger().Out("%s", text);
  // The countdown would otherwise stay below zero and click every frame
  // wherever the cursor stands.
  m_Fallback = step < 0 ? kFallbackDefault : kFallbackCancel;
  // Gives the main step 250 ms before its default answer, and a sub-step the same before it is
  // cancelled.
  m_AutoCountdown = 250;
}

void ZMJSelect::MouseMoveForOsusume(int row, int type, int step, bool second) {
  ZEngineInput* input = MJServices().input;
  const int act = m_OsusumeAct;
  // Both helpers clear the fallback: the cursor has a real target, so the end of the countdown may
  // act on what lies under it.
  auto button = [&](int x) {
    if (input) input->MoveMouseTo(x, kIconY, 30, 10);
    m_Fallback = kFallbackNone;
    m_AutoCountdown = 250;
  };
  auto tile = [&](int position) {
    MoveMouseToHai(row, position);
    m_Fallback = kFallbackNone;
    m_AutoCountdown = 250;
  };
  char text[80];
  if (step >= 0) {
    if (step != act) return;
    if (type == 0 && (act == 2 || act == 3)) {
      // The two tiles are clicked one after the other. second tells that the first is taken, and
      // the cursor goes on to the other.
      if (m_OsusumeList.size() == 2)
        tile(m_OsusumeList[second ? 1 : 0]);
      else
        AutoUncovered("ZMJSelect::MouseMoveForOsusume(Naki0a)", step);
    } else if (type == 2 && (act == 4 || act == 5) && !m_OsusumeList.empty()) {
      tile(m_OsusumeList[0]);
    } else if (type == 0 || type == 2) {
      std::snprintf(text, sizeof text, "ZMJSelect::MouseMoveForOsusume(Naki%db)%d", type, act);
      AutoUncovered(text, step);
    } else {
      AutoUncovered("ZMJSelect::MouseMoveForOsusume(mode:0)", step);
    }
    return;
  }
  int target = -1, position = -1;
  const char* code = nullptr;
  if (!MainTarget(type, target, position, code)) return;
  if (code) {
    std::snprintf(text, sizeof text, "ZMJSelect::MouseMoveForOsusume(%s)", code);
    AutoUncovered(text, step);
  } else if (target >= 0) {
    // The table holds the button's left side; 20 more puts the cursor inside it.
    button(target + 20);
  } else {
    tile(position);
  }
}
