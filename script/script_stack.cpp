/*
 * Keeps the chain of running script files and changes it by jumps, calls and returns. A jump works
 * on the top frame, a call pushes a frame and a return pops one. Jump and call both search the
 * lower frames first, so a file already there is copied rather than read again. Save and Load go
 * from the bottom up, each frame's index naming its group.
 */
#include "script/script_stack.h"

#include "platform/cp932.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/serializer.h"

const ZScriptFile* ZScriptStack::FindBelowTop(const std::string& fileName) const {
  // Writing i + 1 leaves out the top and, unlike size() - 1, does not wrap on an empty stack.
  for (std::size_t i = 0; i + 1 < m_Frames.size(); ++i)
    if (zvn::EqualsIgnoreAsciiCase(m_Frames[i].GetFileName(), fileName)) return &m_Frames[i];
  return nullptr;
}

bool ZScriptStack::LoadTop(const std::string& fileName) {
  if (Top().Load(fileName, -1)) return true;
  // The frame then has no lines and ends at its first fetch.
  ReportFileNotFound(fileName);
  return false;
}

void ZScriptStack::JumpToFile(const std::string& fileName) {
  if (m_Frames.empty()) {
    m_Frames.emplace_back();
    std::string name = fileName.empty() ? std::string(":Default.zsn") : fileName;
    ReportLoading(name);
    LoadTop(name);
    return;
  }
  if (zvn::EqualsIgnoreAsciiCase(Top().GetFileName(), fileName)) {
    ReportText(">>> "_sj + Top().GetFileName() + " を初期化しています."_sj);
    Top().Rewind();
    return;
  }
  ReportLoading(fileName);
  if (const ZScriptFile* below = FindBelowTop(fileName))
    Top().CopyFrom(*below, -1);
  else
    LoadTop(fileName);
}

void ZScriptStack::CallSubroutine(const std::string& fileName, const std::string& label) {
  ReportTextF(">>> ファイル %s で定義された、サブルーチン %s を呼び出しています. "_sj, fileName.c_str(), label.c_str());
  // Pushed before the search: the caller then counts as below the top, so a subroutine in its own
  // file is copied, and the growing vector cannot invalidate the found pointer.
  m_Frames.emplace_back();
  // Turns false when LoadTop has already reported the file, so that the missing label is not
  // reported as well.
  bool found = true;
  if (const ZScriptFile* below = FindBelowTop(fileName))
    Top().CopyFrom(*below, -1);
  else
    found = LoadTop(fileName);
  // A missing label ends the new frame at its first fetch, so the call returns at once.
  if (Top().JumpToLabel(label) < 0 && found)
    ReportErrorF("ファイル %s にラベル %s がありません."_sj, fileName.c_str(), label.c_str());
}

void ZScriptStack::Save(ZSerializer& s) const {
  s.SetMode(true);
  s.Start("SFL", 0);
  std::uint32_t count = static_cast<std::uint32_t>(m_Frames.size());
  s.Set(count, "ScriptFile_size");
  s.End();
  for (std::size_t i = 0; i < m_Frames.size(); ++i) m_Frames[i].SaveState(s, static_cast<int>(i));
}

void ZScriptStack::Load(ZSerializer& s) {
  s.SetMode(false);
  std::uint32_t count = 0;
  if (s.Start("SFL", 0)) {
    s.Set(count, "ScriptFile_size");
    s.End();
  }
  m_Frames.clear();
  for (std::uint32_t i = 0; i < count && i < static_cast<std::uint32_t>(INT32_MAX); ++i) {
    ZScriptFile frame;
    int r = frame.LoadState(s, static_cast<int>(i));
    // With a count of 3 but no group SCF 2, frames 0 and 1 stay and the rebuild ends.
    if (r == 1) break;
    // An unreadable file still gets its frame, so the frames above keep their positions.
    if (r == 2) ReportFileNotFound(frame.GetFileName());
    m_Frames.push_back(std::move(frame));
  }
}

void ZScriptStack::ReturnFromSubroutine() {
  if (m_Frames.size() < 2) {
    ReportErrorF("%s", "サブルーチンを呼び出していないのに、サブルーチンから戻ろうとしています."_sj);
    return;
  }
  ReportText(">>> ファイル "_sj + Top().GetFileName() + " で定義されたサブルーチンから復帰しています."_sj);
  m_Frames.pop_back();
}
