/*
 * Loading declares the variables named in the boot file and then lays the stored game scope over
 * them; saving writes that scope back. The two share paths.m_SgvFile: LoadSystemFile empties it
 * when nothing persistent is declared, and SaveSystemFile then does nothing. Loading therefore has
 * to come first in a run.
 */
#include "engine/system_file.h"

#include <sys/stat.h>

#include "engine/game_paths.h"
#include "engine/serialize.h"
#include "platform/file_writer.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/command_table.h"
#include "script/script_file.h"
#include "script/variables.h"

namespace {

// Compared with the zero-based line index: 0 to 998 are carried out, 999 and above are refused.
constexpr int kPrePassLines = 999;


}  // namespace

void LoadSystemFile(ZGamePaths& paths, ZVariableManager& vars, bool debug) {
  ReportText(">> " + paths.m_BootFile + " の変数宣言を読み込んでいます."_sj);
  ZScriptFile file;
  if (!file.Load(paths.m_BootFile, 0)) {
    // Nothing declared: there is nothing to keep either.
    ReportFileNotFound(paths.m_BootFile);
    paths.m_SgvFile.clear();
    return;
  }
  constexpr int cdw = CommandCode('C', 'D', 'W'), cdg = CommandCode('C', 'D', 'G'), cdf = CommandCode('C', 'D', 'F');
  bool persistent = false;
  for (int i = 0; i < file.GetLineCount(); ++i) {
    const int code = file.GetLineCode(i);
    if (code != cdw && code != cdg && code != cdf) continue;
    if (i >= kPrePassLines) {
      ReportErrorF("%s%s%d%s", paths.m_BootFile.c_str(), " の "_sj, file.GetLineNumber(i),
                   " 行目の変数宣言は999行より後にあるため読み込みません."_sj);
      continue;
    }
    // CDF declares locals, which are not kept in the file. A refused line never gets here, so it
    // does not count as persistent either.
    if (code != cdf) persistent = true;
    file.EvaluateArguments(i, vars);
    for (int a = static_cast<int>(file.Argument.size()) - 1; a >= 0; --a) {
      const ZValue& token = file.Argument[static_cast<std::size_t>(a)];
      if (!token.IsReference()) continue;
      const int n = zvn::FixedToInt(token.number);
      // The number of a reference is its element count; 5 defines five, while 0 or less still
      // defines one.
      const int count = n > 0 ? n : 1;
      if (code == cdw)
        vars.DefineWork(token.text, count);
      else if (code == cdg)
        vars.DefineGame(token.text, count);
      else
        vars.DefineLocal(token.text, count);
    }
  }
  if (!persistent) {
    paths.m_SgvFile.clear();
    return;
  }
  if (paths.m_SgvFile.empty()) return;
  struct stat st {};
  // No stored file yet is no error: the declared values stand, and the name is kept so that
  // SaveSystemFile can create it.
  if (::stat(paths.m_SgvFile.c_str(), &st) != 0) return;
  ReportText(">> " + paths.m_SgvFile + " （システム生成ファイル）を読み込んでいます."_sj);
  ZSerialize s;
  s.SetDebug(debug);
  bool ok = s.Load(ZPath::Absolute(paths.m_SgvFile), 0);
  if (ok) {
    // A trial on a copy first: the declared values change only when the whole group reads.
    ZSerialize trial = s;
    // The trial has its own read positions, so s is still unread for the real load below. With its
    // debug flag off, the trial adds nothing to the trace.
    trial.SetDebug(false);
    ZVariableManager scratch = vars;
    scratch.LoadGameScope(trial);
    ok = trial.GetFaults() == 0 && trial.HasGroup("VGM", 0);
  }
  if (!ok) {
    ReportErrorF("%s%s%s", paths.m_SgvFile.c_str(), " は壊れているため変数を読み込みませんでした."_sj,
                 zvn::SetDamagedFileAside(paths.m_SgvFile).c_str());
    // The name stays set, so the next save writes a new file at the same path.
    return;
  }
  vars.LoadGameScope(s);
}

void SaveSystemFile(const ZGamePaths& paths, const ZVariableManager& vars, bool debug) {
  if (paths.m_SgvFile.empty()) return;
  ReportText(">> " + paths.m_SgvFile + " （システム生成ファイル）に書き込んでいます."_sj);
  ZSerialize s;
  s.SetDebug(debug);
  s.Clear();
  // A ZSerialize starts in load mode; without this the Set calls would take words instead of
  // appending them.
  s.SetMode(true);
  vars.SaveGameScope(s);
  s.Save(ZPath::Absolute(paths.m_SgvFile), false);
}
