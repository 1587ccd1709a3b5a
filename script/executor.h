// The script executor: runs the scenario frame by frame. It owns the stack
// of running script files, the data-table reader and the script's waits,
// and dispatches each command line through a table indexed by its code to
// a handler of one of the command families (flow and variables, system,
// layers, animation and layer content, sound, data tables).
//
// Handlers read their arguments through the GetArg and SetArg helpers
// only: an argument the line does not have reads as 0 or the empty text
// and an output argument it does not have is not written, so a line stored
// with fewer arguments than its signature never reads past the list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "script/command_table.h"
#include "script/data_table.h"
#include "script/script_stack.h"
#include "script/value.h"

class ZVariableManager;
class ZLayerBaseInterface;
class ZLayerInterface;
class ZBgmChannelInterface;
class ZVoiceChannelInterface;
class ZSeManagerInterface;
class ZEngineServices;
class ZSerializer;
struct ZEngineState;

// Everything the handlers drive; all pointers must outlive the executor.
struct ZScriptServices {
  ZVariableManager* vars = nullptr;
  ZEngineState* app = nullptr;
  ZEngineServices* engine = nullptr;
  ZLayerBaseInterface* layers = nullptr;
  ZBgmChannelInterface* bgm = nullptr;
  ZVoiceChannelInterface* voice = nullptr;
  ZSeManagerInterface* se = nullptr;
};

class ZScriptExecutor {
 public:
  // Lines one step runs at most, so that a script without waits still
  // gives the frame back.
  static constexpr int kMaxLinesPerStep = 999;

  explicit ZScriptExecutor(const ZScriptServices& services);
  ~ZScriptExecutor();
  ZScriptExecutor(const ZScriptExecutor&) = delete;
  ZScriptExecutor& operator=(const ZScriptExecutor&) = delete;

  // Runs the script for this frame; false once the top frame has ended.
  bool Step();
  void JumpToFile(const std::string& fileName);
  void CallSubroutine(const std::string& fileName, const std::string& label, const std::vector<ZValue>& args);
  void ReturnFromSubroutine(const std::vector<ZValue>& values);
  // A text line goes to the top-most text window, which then waits.
  void ShowText(const std::string& text, bool alreadyRead);
  // True while the timed wait or the click wait holds; counts the frame.
  bool TimedWait();
  // Destroys every frame, then resets the local scopes.
  void Reset();
  // Group ZSN (the data-table position), then the script stack. The waits
  // are not saved.
  void SaveState(ZSerializer& s);
  // The same groups; then the data table named by ZdtFName is reopened and
  // ZdtCnt values are read again, so the next read continues where the
  // saved one stood; every wait is cleared.
  void LoadState(ZSerializer& s);

  ZScriptStack& Stack() { return m_Stack; }
  const ZScriptStack& Stack() const { return m_Stack; }
  bool HasHandler(int code) const;

  std::string ZdtFName;
  int ZdtCallNum = -1;
  int ZdtCnt = 0;
  int TimedWaitMs = 0;
  bool WaitForClick = false;
  bool WaitForLayers = false;
  bool WaitForBgm = false;
  bool WaitForVoice = false;

 private:
  using ScriptCommandHandler = void (ZScriptExecutor::*)();

  void InitHandlerTable();
  void Enter(const char* name, ScriptCommandHandler handler);
  void InitFlowHandlers();
  void InitSystemHandlers();
  void InitLayerHandlers();
  void InitAnimHandlers();
  void InitSoundHandlers();
  void InitDataHandlers();

  // Arguments of the running line (the top frame's Argument vector).
  int ArgCount() const;
  const ZValue& Arg(int i) const;
  bool HasArg(int i) const { return i < ArgCount(); }
  ZFixed GetArgNumber(int i) const;
  int GetArgInt(int i) const;
  bool GetArgFlag(int i) const;
  std::string GetArgString(int i) const;
  void SetArgNumber(int i, ZFixed value);
  void SetArgString(int i, const std::string& value);
  void YieldTop();

  // A jump target: ":label" in the running file, else a script file.
  void JumpToTarget(const std::string& target);
  void ComputedJump(std::int64_t v);
  void CopyPassedValues(const std::vector<ZValue>& values, bool returned);
  // The layer of argument i, or nullptr (reported) outside 0 to 999.
  ZLayerInterface* LayerArg(int i);
  // The "Game." key of a settings name; false (reported) for a name that
  // would break the settings line.
  bool SettingsKey(const std::string& name, std::string& key) const;

  // Flow, wait, variable and debug commands.
  void CmdCFM();
  void CmdCED();
  void CmdCJP();
  void CmdCJC();
  void CmdCJS();
  void CmdCIF();
  void CmdCWT();
  void CmdCCW();
  void CmdCCT();
  void CmdCDF();
  void CmdCSA();
  void CmdCSS();
  void CmdFRD();
  void CmdSBC();
  void CmdSBR();
  void CmdSBA();
  void CmdSBG();
  void CmdEBP();
  void CmdEOP();
  // System, native-mode and settings commands.
  void CmdCIP();
  void CmdCIR();
  void CmdCIS();
  void CmdCLS();
  void CmdCIT();
  void CmdCIE();
  void CmdCWC();
  void CmdCSM();
  void CmdCSE();
  void CmdCSD();
  void CmdCSJ();
  void CmdMNF();
  void CmdMVP();
  void CmdMCL();
  void CmdMCH();
  void CmdMCS();
  void CmdFWN();
  void CmdFWS();
  void CmdFRN();
  void CmdFRS();
  // Layer and screen commands.
  void CmdLLD();
  void CmdLLP();
  void CmdLCL();
  void CmdLCA();
  void CmdLUD();
  void CmdLUT();
  void CmdLFA();
  void CmdLFS();
  void CmdLFE();
  void CmdLPG();
  void CmdLPA();
  void CmdLSH();
  void CmdLDG();
  void CmdLDB();
  void CmdLDT();
  // Animation, button, label, counter and bar commands.
  void CmdANC();
  void CmdANB();
  void CmdANL();
  void CmdANP();
  void CmdANS();
  void CmdAND();
  void CmdANV();
  void CmdTAP();
  void CmdBSW();
  void CmdBCO();
  void CmdBCE();
  void CmdBCH();
  void CmdBCR();
  void CmdBCP();
  void CmdTUD();
  void CmdTCT();
  void CmdTCP();
  void CmdTCV();
  void CmdNSS();
  void CmdNSH();
  void CmdNSV();
  void CmdNCC();
  void CmdNCS();
  void CmdNCH();
  void CmdNCV();
  void CmdNDS();
  void CmdNDM();
  void CmdNDD();
  void CmdPBV();
  void CmdPBS();
  void CmdPBH();
  // Sound commands.
  void CmdSML();
  void CmdSMD();
  void CmdSMP();
  void CmdSME();
  void CmdSMS();
  void CmdSMF();
  void CmdSMY();
  void CmdSMW();
  void CmdSMI();
  void CmdSVL();
  void CmdSVD();
  void CmdSVP();
  void CmdSVE();
  void CmdSVS();
  void CmdSVF();
  void CmdSVY();
  void CmdSVW();
  void CmdSVI();
  void CmdSVN();
  void CmdSEL();
  void CmdSED();
  void CmdSEP();
  void CmdSEE();
  void CmdSES();
  void CmdSEF();
  // Data tables.
  void CmdFDF();
  void CmdFDN();
  void CmdFRA();

  ZScriptServices m_Services;
  ZScriptStack m_Stack;
  ZDataTable m_DataTable;
  std::array<ScriptCommandHandler, ZCommandTable::kSize> HandlerTable{};
};
