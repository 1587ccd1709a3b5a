// System, native-mode and settings commands.
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/engine_state.h"
#include "script/executor.h"
#include "script/ini_file.h"
#include "script/services_engine.h"
#include "script/services_layers.h"
#include "script/variables.h"

namespace {

// Either character alone counts, so a lone CR is caught as well as a CR LF pair.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

void ZScriptExecutor::InitSystemHandlers() {
  Enter("CIP", &ZScriptExecutor::CmdCIP);
  Enter("CIR", &ZScriptExecutor::CmdCIR);
  Enter("CIS", &ZScriptExecutor::CmdCIS);
  Enter("CLS", &ZScriptExecutor::CmdCLS);
  Enter("CIT", &ZScriptExecutor::CmdCIT);
  Enter("CIE", &ZScriptExecutor::CmdCIE);
  Enter("CWC", &ZScriptExecutor::CmdCWC);
  Enter("CSM", &ZScriptExecutor::CmdCSM);
  Enter("CSE", &ZScriptExecutor::CmdCSE);
  Enter("CSD", &ZScriptExecutor::CmdCSD);
  Enter("CSJ", &ZScriptExecutor::CmdCSJ);
  Enter("MNF", &ZScriptExecutor::CmdMNF);
  Enter("MVP", &ZScriptExecutor::CmdMVP);
  Enter("MCL", &ZScriptExecutor::CmdMCL);
  Enter("MCH", &ZScriptExecutor::CmdMCH);
  Enter("MCS", &ZScriptExecutor::CmdMCS);
  Enter("FWN", &ZScriptExecutor::CmdFWN);
  Enter("FWS", &ZScriptExecutor::CmdFWS);
  Enter("FRN", &ZScriptExecutor::CmdFRN);
  Enter("FRS", &ZScriptExecutor::CmdFRS);
}

// SystemStr is replaced only when the line has a second argument; otherwise the text of an earlier
// call stays. The yield keeps the next script line from running before the mode: ZScenarioRunner
// makes no Step call while SystemMode is above 0, so that line waits until the mode has gone back
// to 0 or below.
void ZScriptExecutor::CmdCIP() {
  m_Services.app->SystemMode = GetArgInt(0);
  if (HasArg(1)) m_Services.app->SystemStr = GetArgString(1);
  YieldTop();
}

void ZScriptExecutor::CmdCIR() { SetArgNumber(0, zvn::IntToFixed(m_Services.app->InnerResult)); }

void ZScriptExecutor::CmdCIS() { SetArgString(0, m_Services.app->InnerResultMsg); }

// LastSelect starts at -1; a click wait combined with a timed wait stores 1 for a click and 0 for
// a timeout.
void ZScriptExecutor::CmdCLS() { SetArgNumber(0, zvn::IntToFixed(m_Services.app->LastSelect)); }

void ZScriptExecutor::CmdCIT() {
  m_Services.app->ClickInterruptFlag = 1;
  m_Services.app->ClickInterruptFile = GetArgString(0);
}

// Clears the flag alone; the file name set by CmdCIT stays in the engine state.
void ZScriptExecutor::CmdCIE() { m_Services.app->ClickInterruptFlag = 0; }

void ZScriptExecutor::CmdCWC() { m_Services.engine->SetCaption(GetArgString(0)); }

// All three fields are overwritten on each call, so an argument left out resets its field to the
// empty text or 0 instead of keeping the old value.
void ZScriptExecutor::CmdCSM() {
  m_Services.app->SaveMessage[0] = GetArgString(0);
  m_Services.app->SaveMessage[1] = GetArgString(1);
  m_Services.app->SaveMosaic = GetArgInt(2);
}

void ZScriptExecutor::CmdCSE() { m_Services.app->SaveLoadEnabled = true; }

void ZScriptExecutor::CmdCSD() { m_Services.app->SaveLoadEnabled = false; }

// While saving and loading are disabled there is no jump, and the script goes on with the next
// line.
void ZScriptExecutor::CmdCSJ() {
  if (m_Services.app->SaveLoadEnabled) JumpToTarget(GetArgString(0));
}

// 11 to 14 leave a pending command only while SaveLoadEnabled is true, and the refusal they return
// is not passed on to the script. 24 is stored regardless. There is one pending slot, so a later
// request replaces one not yet run. The yield follows for unknown numbers too, which therefore
// still cost the script the rest of its step.
void ZScriptExecutor::CmdMNF() {
  ZEngineState& app = *m_Services.app;
  switch (GetArgInt(0)) {
    case 11: app.RequestLoadScreen(); break;
    case 12: app.RequestSaveScreen(); break;
    case 13: app.RequestQuickLoad(); break;
    case 14: app.RequestQuickSave(); break;
    case 21: m_Services.engine->ToggleFullScreen(); break;
    case 22: m_Services.engine->RequestScreenMode(false); break;
    case 23: m_Services.engine->RequestScreenMode(true); break;
    case 24: app.RequestSystemHide(); break;
    case 51: m_Services.engine->OpenHelp(); break;
    case 52: m_Services.engine->OpenHomePage(); break;
    default: break;  // skip, fast-forward, rewind, next and auto come from the menu and the text window
  }
  YieldTop();
}

// Sets no wait flag. In ZScenarioRunner the script stays held after the yield for as long as the
// layer manager's state is not idle.
void ZScriptExecutor::CmdMVP() {
  m_Services.layers->PlayMovie(GetArgString(0), GetArgInt(1), GetArgFlag(2));
  YieldTop();
}

void ZScriptExecutor::CmdMCL() { m_Services.engine->SetCursorFile(GetArgString(0)); }

void ZScriptExecutor::CmdMCH() { m_Services.engine->HideCursor(); }

void ZScriptExecutor::CmdMCS() { m_Services.engine->UnhideCursor(); }

// A name is the text before the first "=" of a settings line and a line
// ends at CR or LF: such a name would read or write another key.
bool ZScriptExecutor::SettingsKey(const std::string& name, std::string& key) const {
  if (name.find('=') != std::string::npos || HasLineBreak(name)) {
    ReportErrorF("設定の名前 %s には = と改行を使えません."_sj, name.c_str());
    return false;
  }
  // The readers and writers share this prefix: the name "speed" is stored and looked up as
  // "Game.speed".
  key = "Game." + name;
  return true;
}

void ZScriptExecutor::CmdFWN() {
  std::string key;
  if (!SettingsKey(GetArgString(0), key)) return;
  ZIniFile::WriteNumber(m_Services.engine->GetSettingsFile(), key, GetArgNumber(1));
}

void ZScriptExecutor::CmdFWS() {
  std::string key;
  if (!SettingsKey(GetArgString(0), key)) return;
  const std::string value = GetArgString(1);
  // A break inside the value would end the settings line early and turn the remainder into a line
  // of its own. An "=" is allowed here, since the name ends at the first one.
  if (HasLineBreak(value)) {
    ReportErrorF("設定 %s の値には改行を使えません."_sj, key.c_str());
    return;
  }
  ZIniFile::WriteString(m_Services.engine->GetSettingsFile(), key, value);
}

void ZScriptExecutor::CmdFRN() {
  std::string key;
  if (!SettingsKey(GetArgString(0), key)) return;
  ZFixed value = 0;
  // The variable is written only on a successful read, so a script can put a default in it
  // beforehand and keep that when the setting is absent.
  if (ZIniFile::ReadNumber(m_Services.engine->GetSettingsFile(), key, value)) SetArgNumber(1, value);
}

void ZScriptExecutor::CmdFRS() {
  std::string key;
  if (!SettingsKey(GetArgString(0), key)) return;
  std::string value;
  // As in CmdFRN, a failed read leaves the script's variable as it was.
  if (ZIniFile::ReadString(m_Services.engine->GetSettingsFile(), key, value)) SetArgString(1, value);
}
