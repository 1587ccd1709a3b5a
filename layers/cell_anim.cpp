// Animation scripts of the cell control: the per-handle operations, the
// frame step and the animation commands.
#include <string>

#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/script_file.h"
#include "script/script_line.h"

namespace {

// Reads three capital letters as a base-26 number: CFM is 2 * 676 + 5 * 26 + 12 = 1494.
// AnimRunLines looks up line codes by the same numbering.
constexpr int CommandIndex(const char* name) { return (name[0] - 'A') * 676 + (name[1] - 'A') * 26 + (name[2] - 'A'); }

// Every handle has its own variables: a count beyond this is a broken
// line, not an array worth gigabytes.
constexpr int kMaxAnimVarElements = 65536;

}  // namespace

// --- the command table ---

void ZCellControl::InitAnimCommands(AnimCommandTable& table) {
  // An empty entry is how AnimRunLines tells a command that animations do not have.
  table.fill(nullptr);
  const struct {
    const char* name;
    AnimCommand command;
  } commands[] = {
      {"CFM", &ZCellControl::AnimCFM}, {"CDF", &ZCellControl::AnimCDF}, {"CJP", &ZCellControl::AnimCJP},
      {"CIF", &ZCellControl::AnimCIF}, {"CED", &ZCellControl::AnimCED}, {"CWT", &ZCellControl::AnimCWT},
      {"CCP", &ZCellControl::AnimCCP}, {"ADR", &ZCellControl::AnimADR}, {"ADA", &ZCellControl::AnimADA},
      {"AER", &ZCellControl::AnimAER}, {"ACS", &ZCellControl::AnimACS}, {"AES", &ZCellControl::AnimAES},
      {"ALP", &ZCellControl::AnimALP}, {"ALD", &ZCellControl::AnimALD}, {"AGP", &ZCellControl::AnimAGP},
      {"DBL", &ZCellControl::AnimDBL}, {"DSC", &ZCellControl::AnimDSC},
  };
  for (const auto& c : commands) table[static_cast<size_t>(CommandIndex(c.name))] = c.command;
}

// Up to 2,000 layer controls share it instead of carrying a copy each.
const ZCellControl::AnimCommandTable& ZCellControl::AnimCommands() {
  static const AnimCommandTable table = [] {
    AnimCommandTable t;
    InitAnimCommands(t);
    return t;
  }();
  return table;
}

// --- per-handle operations ---

namespace {

int LabelLine(const ZScriptFile* file, int n) { return file ? file->FindNumberedLabel(n) : -1; }

}  // namespace

ZAnimInfo& ZCellControl::NewAnimState(int h) {
  m_AnimInfos[h] = TakeSpare(m_SpareAnimInfos, &ZAnimInfo::Renew);
  return *m_AnimInfos[h];
}

// Gives the handle animation n, still stopped until AnimStart. The frame is kept, so the old cell
// stays up until the new animation changes it. A negative n hides the cell and removes the state.
void ZCellControl::AnimSet(int h, int n) {
  if (!EnsureHandle(h)) return;
  if (n < 0) {
    if (AnimState(h)) {
      DrawSetCell(h, -1);
      // Moving the pointer out empties the slot, so references to this state must not be used
      // afterwards; the record waits among the spares for NewAnimState.
      m_SpareAnimInfos.push_back(std::move(m_AnimInfos[h]));
    }
    return;
  }
  if (!AnimState(h)) NewAnimState(h);
  ZAnimInfo& anim = *m_AnimInfos[h];
  anim.m_Value = zvn::kFixedNone;
  anim.Reset();
  anim.m_AnimNumber = n;
  anim.m_Line = LabelLine(m_DefinitionFile, n);
  anim.m_Requests.clear();
}

void ZCellControl::AnimChange(int h, int n) {
  if (!EnsureHandle(h)) return;
  const ZAnimInfo* anim = AnimState(h);
  // A handle already on number n is left alone, even when stopped, so asking again does not
  // restart it. Without a state there is nothing for a negative n to remove.
  if (anim ? anim->m_AnimNumber == n : n < 0) return;
  AnimSet(h, n);
}

// A running animation only notes the request until its script reaches CCP; a stopped or missing
// one is replaced and started at once.
void ZCellControl::AnimRequest(int h, int n) {
  if (!EnsureHandle(h)) return;
  ZAnimInfo* anim = AnimState(h);
  if (anim && !anim->m_Stopped) {
    anim->m_Requests.push_back(n);
    return;
  }
  if (n < 0) {
    AnimSet(h, -1);
    return;
  }
  if (!anim) anim = &NewAnimState(h);
  anim->m_Value = 0;
  anim->Reset();
  anim->m_AnimNumber = n;
  anim->m_Line = LabelLine(m_DefinitionFile, n);
  anim->m_Stopped = false;
}

void ZCellControl::AnimSetPos(int h, int x, int y) {
  if (!EnsureHandle(h) || !AnimState(h)) return;
  ZAnimInfo& anim = *AnimState(h);
  anim.m_Frame.m_BaseX = x;
  anim.m_Frame.m_BaseY = y;
  const int c = anim.m_Frame.m_Cell;
  if (c >= 0 && c < GetCellCount()) {
    int w, hh;
    CellGetSize(c, &w, &hh);
    anim.UpdateFramePos(w, hh);
  }
}

void ZCellControl::AnimStart(int h) {
  if (!EnsureHandle(h) || !AnimState(h)) return;
  ZAnimInfo& anim = *AnimState(h);
  // Line and wait are untouched, so a suspended script goes on where it stopped, with the status
  // value it had.
  anim.m_Value = anim.m_Suspended ? anim.m_SavedValue : 0;
  anim.m_Stopped = false;
}

void ZCellControl::AnimStop(int h) {
  if (!EnsureHandle(h) || !AnimState(h)) return;
  ZAnimInfo& anim = *AnimState(h);
  // Read before Reset, which puts m_EndValue back to -1.0.
  anim.m_Value = anim.m_EndValue;
  anim.Reset();
}

void ZCellControl::AnimSuspend(int h) {
  if (!EnsureHandle(h) || !AnimState(h)) return;
  ZAnimInfo& anim = *AnimState(h);
  anim.m_SavedValue = anim.m_Value;
  anim.m_Value = anim.m_SuspendValue;
  anim.m_Suspended = true;
  anim.m_Stopped = true;
}

bool ZCellControl::AnimIsPlaying(int h) { return EnsureHandle(h) && AnimState(h) && !AnimState(h)->m_Stopped; }

int ZCellControl::AnimGetNumber(int h) {
  return EnsureHandle(h) && AnimState(h) ? AnimState(h)->m_AnimNumber : -1;
}

ZFixed ZCellControl::AnimGetValue(int h) {
  return EnsureHandle(h) && AnimState(h) ? AnimState(h)->m_Value : zvn::kFixedNone;
}

std::string ZCellControl::AnimArgString(int h, int n) {
  // AnimArgCount is 0 without a definition file, so this test also guards the use of the file
  // below.
  if (h < 0 || h >= GetDrawCount() || !AnimState(h) || n < 0 || static_cast<size_t>(n) >= AnimArgCount()) return {};
  return AnimState(h)->m_Variables.GetString(m_DefinitionFile->Argument[static_cast<size_t>(n)]);
}

void ZCellControl::AnimJump(int h, const std::string& label) {
  if (h < 0 || h >= GetDrawCount() || !AnimState(h)) return;
  if (label.empty()) {
    AnimState(h)->m_Line = 0;
  } else if (label[0] == ':') {
    AnimState(h)->m_Line = m_DefinitionFile ? m_DefinitionFile->FindLabel(label) : -1;
  }
}

// --- the frame step ---

void ZCellControl::AnimStep(int h) {
  // A handle without an animation state does nothing.
  if (h < 0 || h >= GetDrawCount() || !AnimState(h)) return;
  if (!AnimState(h)->m_Stopped) {
    if (AnimState(h)->m_Line < 0 || !m_DefinitionFile) {
      AnimStill(*AnimState(h));
    } else if (!AnimRunLines(h)) {
      return;
    }
  }
  // Stopped handles come here too, so a base moved by AnimSetPos still reaches the screen. However
  // many lines ran, the cell and position are passed on once.
  ZAnimInfo& anim = *AnimState(h);
  if (anim.IsFrameChanged()) DrawSetCellPos(h, anim.m_Frame.m_Cell, anim.m_Frame.m_X, anim.m_Frame.m_Y);
}

// A number without a label shows that cell, when there is one, and stops.
void ZCellControl::AnimStill(ZAnimInfo& anim) {
  const int n = anim.m_AnimNumber;
  anim.m_Frame.m_Cell = n >= 0 && n < GetCellCount() ? n : -1;
  anim.m_Frame.m_OffsetX = 0;
  anim.m_Frame.m_OffsetY = 0;
  anim.m_Stopped = true;
  if (anim.m_Frame.m_Cell >= 0) {
    int w, hh;
    CellGetSize(n, &w, &hh);
    anim.UpdateFramePos(w, hh);
  }
}

bool ZCellControl::AnimRunLines(int h) {
  ZScriptFile& file = *m_DefinitionFile;
  ZAnimInfo* anim = AnimState(h);
  // Labels are not counted. A script that loops without a wait gives way after kAnimLinesPerStep
  // lines and goes on in the next step.
  int run = 0;
  while (anim->m_Line >= 0 && anim->m_Wait <= 0 && !anim->m_Stopped && run < kAnimLinesPerStep) {
    const int line = anim->m_Line;
    const int code = file.GetLineCode(line);
    if (code == -2) {
      // Past the last line of the file: stopped as by CED.
      ReportWarning("ファイル %s のアニメが最後の行を越えたので止めました."_sj, file.GetFileName().c_str());
      anim->m_Value = anim->m_EndValue;
      anim->m_Stopped = true;
      break;
    }
    // Moved on before the command runs, so that a jump can overwrite it.
    ++anim->m_Line;
    if (code == kLineCodeLabel) continue;
    ++run;
    // A command line that failed was reported when the file was read.
    if (code == kLineCodeInvalid) continue;
    const AnimCommand command =
        code > 0 && code < static_cast<int>(AnimCommands().size()) ? AnimCommands()[static_cast<size_t>(code)] : nullptr;
    if (!command) {
      // A text line or a command that animations do not have: the step of
      // this handle ends; the next one goes on after the line.
      ReportWarning("アニメの実行中に不明な行がありました. → %s"_sj, file.GetLineText(line).c_str());
      return false;
    }
    // The results go to the file's Argument list, which the handles of this control share. They
    // belong to this line alone, so the command must run before another line is evaluated.
    file.EvaluateArguments(line, anim->m_Variables);
    (this->*command)(h, *anim);
    anim = AnimState(h);
    // CCP removed the animation.
    if (!anim) return false;
  }
  // Taken off once a step. At 16 ms a frame, CWT 100 leaves 84, then 68, down to -12 after the
  // seventh step; the eighth runs the next lines, and another CWT 100 starts from 88, so lateness
  // does not add up.
  anim->AddWait(-int64_t{zvn::GetFrameTime()});
  return true;
}

// --- the animation commands ---

size_t ZCellControl::AnimArgCount() const { return m_DefinitionFile ? m_DefinitionFile->Argument.size() : 0; }

// A missing argument counts as 0, so ADR with only a cell gives it the offset 0, 0.
ZFixed ZCellControl::AnimArg(ZAnimInfo& anim, size_t i) const {
  return i < AnimArgCount() ? anim.m_Variables.GetNumber(m_DefinitionFile->Argument[i]) : 0;
}

int ZCellControl::AnimArgInt(ZAnimInfo& anim, size_t i) const { return zvn::FixedToInt(AnimArg(anim, i)); }

// Only warns: DSC then drops its line, while the other callers go on with the arguments they know.
bool ZCellControl::AnimTooMany(const char* command, size_t max) const {
  if (AnimArgCount() <= max) return false;
  ReportWarning("命令行@%s の引数が多すぎます."_sj, command);
  return true;
}

void ZCellControl::AnimSetFrame(ZAnimInfo& anim, int cell, int x, int y, int anchor) {
  // A cell beyond the last has no size to anchor by: the frame stays.
  if (cell >= GetCellCount()) return;
  ZAnimFrame& frame = anim.m_Frame;
  frame.m_Cell = cell < 0 ? -1 : cell;
  frame.m_OffsetX = x;
  frame.m_OffsetY = y;
  frame.m_Anchor = anchor;
  if (cell < 0) return;
  int w, hh;
  CellGetSize(cell, &w, &hh);
  anim.UpdateFramePos(w, hh);
}

// Does nothing, but its place in the table keeps a CFM line from ending the step as an unknown
// one.
void ZCellControl::AnimCFM(int h, ZAnimInfo& anim) {}

void ZCellControl::AnimCDF(int h, ZAnimInfo& anim) {
  for (size_t i = 0; i < AnimArgCount(); ++i) {
    const ZValue& token = m_DefinitionFile->Argument[i];
    if (!token.IsReference()) continue;
    const int count = zvn::FixedToInt(token.number);
    if (count > kMaxAnimVarElements) {
      ReportErrorF("アニメの変数 %s の要素数(%d)が多すぎます."_sj, token.text.c_str(), count);
      continue;
    }
    // A count of 0 or less still makes one element.
    anim.m_Variables.DefineLocal(token.text, count > 0 ? count : 1);
  }
}

void ZCellControl::AnimCJP(int h, ZAnimInfo& anim) { AnimJump(h, AnimArgString(h, 0)); }

void ZCellControl::AnimCIF(int h, ZAnimInfo& anim) {
  if (AnimArg(anim, 0) != 0) AnimJump(h, AnimArgString(h, 1));
}

// Unlike AnimStop, this keeps the number, line and variables, so AnimGetNumber still answers.
void ZCellControl::AnimCED(int h, ZAnimInfo& anim) {
  anim.m_Value = anim.m_EndValue;
  anim.m_Stopped = true;
}

void ZCellControl::AnimCWT(int h, ZAnimInfo& anim) { anim.AddWait(AnimArgInt(anim, 0)); }

// Of requests 3 and then 7 only 7 is taken; the older one is dropped.
void ZCellControl::AnimCCP(int h, ZAnimInfo& anim) {
  if (anim.m_Requests.empty()) return;
  const int n = anim.m_Requests.back();
  anim.m_Requests.clear();
  // A negative request removes the animation (and with it `anim`).
  AnimSet(h, n);
  // AnimSet left the new animation stopped. Started here, it can run its first lines within the
  // same step.
  if (n >= 0) AnimStart(h);
}

void ZCellControl::AnimADR(int h, ZAnimInfo& anim) {
  AnimTooMany("ADR", 4);
  AnimSetFrame(anim, AnimArgInt(anim, 0), AnimArgInt(anim, 1), AnimArgInt(anim, 2), 1);
  if (AnimArgCount() >= 4) anim.AddWait(AnimArgInt(anim, 3));
}

void ZCellControl::AnimADA(int h, ZAnimInfo& anim) {
  AnimTooMany("ADA", 5);
  AnimSetFrame(anim, AnimArgInt(anim, 0), AnimArgInt(anim, 1), AnimArgInt(anim, 2), AnimArgInt(anim, 3));
  if (AnimArgCount() >= 5) anim.AddWait(AnimArgInt(anim, 4));
}

void ZCellControl::AnimAER(int h, ZAnimInfo& anim) {
  AnimTooMany("AER", 1);
  anim.m_Frame.m_Cell = -1;
  if (AnimArgCount() >= 1) anim.AddWait(AnimArgInt(anim, 0));
}

void ZCellControl::AnimACS(int h, ZAnimInfo& anim) { anim.m_Value = AnimArg(anim, 0); }

// With one argument the suspend value becomes 0, not -1.0.
void ZCellControl::AnimAES(int h, ZAnimInfo& anim) {
  anim.m_EndValue = AnimArg(anim, 0);
  anim.m_SuspendValue = AnimArg(anim, 1);
}

// Goes back to the animation's own label; variables and wait stay, so a loop can count its rounds.
void ZCellControl::AnimALP(int h, ZAnimInfo& anim) { anim.m_Line = LabelLine(m_DefinitionFile, anim.m_AnimNumber); }

void ZCellControl::AnimALD(int h, ZAnimInfo& anim) {
  CellLoadSpec(AnimArgInt(anim, 0), m_DefinitionFile->GetFolder() + AnimArgString(h, 1));
}

void ZCellControl::AnimAGP(int h, ZAnimInfo& anim) {
  if (AnimArgCount() >= 1)
    anim.m_Variables.SetNumber(m_DefinitionFile->Argument[0], zvn::IntToFixed(anim.m_AnimNumber));
}

void ZCellControl::AnimDBL(int h, ZAnimInfo& anim) {
  AnimTooMany("DBL", 2);
  if (AnimArgCount() >= 2) anim.AddWait(AnimArgInt(anim, 1));
  DrawSetAlpha(h, AnimArgInt(anim, 0));
}

void ZCellControl::AnimDSC(int h, ZAnimInfo& anim) {
  if (AnimTooMany("DSC", 3)) return;
  // One argument is a wait, two are a size, three a size and a wait. With none or one the size is
  // reset.
  if (AnimArgCount() <= 1) {
    DrawResetSize(h);
    if (AnimArgCount() == 1) anim.AddWait(AnimArgInt(anim, 0));
    return;
  }
  DrawSetSize(h, AnimArgInt(anim, 0), AnimArgInt(anim, 1));
  if (AnimArgCount() == 3) anim.AddWait(AnimArgInt(anim, 2));
}
