// Sound commands.
#include "script/executor.h"
#include "script/services_engine.h"
#include "script/services_sound.h"
#include "script/variables.h"

// Runs from InitHandlerTable after the table was filled with nullptr; entries made before that
// fill would be lost. Enter turns the three letters into a table index, so a name entered twice
// keeps the later handler.
void ZScriptExecutor::InitSoundHandlers() {
  Enter("SML", &ZScriptExecutor::CmdSML);
  Enter("SMD", &ZScriptExecutor::CmdSMD);
  Enter("SMP", &ZScriptExecutor::CmdSMP);
  Enter("SME", &ZScriptExecutor::CmdSME);
  Enter("SMS", &ZScriptExecutor::CmdSMS);
  Enter("SMF", &ZScriptExecutor::CmdSMF);
  Enter("SMY", &ZScriptExecutor::CmdSMY);
  Enter("SMW", &ZScriptExecutor::CmdSMW);
  Enter("SMI", &ZScriptExecutor::CmdSMI);
  Enter("SVL", &ZScriptExecutor::CmdSVL);
  Enter("SVD", &ZScriptExecutor::CmdSVD);
  Enter("SVP", &ZScriptExecutor::CmdSVP);
  Enter("SVE", &ZScriptExecutor::CmdSVE);
  Enter("SVS", &ZScriptExecutor::CmdSVS);
  Enter("SVF", &ZScriptExecutor::CmdSVF);
  Enter("SVY", &ZScriptExecutor::CmdSVY);
  Enter("SVW", &ZScriptExecutor::CmdSVW);
  Enter("SVI", &ZScriptExecutor::CmdSVI);
  Enter("SVN", &ZScriptExecutor::CmdSVN);
  Enter("SEL", &ZScriptExecutor::CmdSEL);
  Enter("SED", &ZScriptExecutor::CmdSED);
  Enter("SEP", &ZScriptExecutor::CmdSEP);
  Enter("SEE", &ZScriptExecutor::CmdSEE);
  Enter("SES", &ZScriptExecutor::CmdSES);
  Enter("SEF", &ZScriptExecutor::CmdSEF);
}

void ZScriptExecutor::CmdSML() { m_Services.bgm->Load(GetArgString(0)); }

// Play gets true here, as in CmdSME, while the voice counterpart CmdSVD passes false, as CmdSVP
// does.
void ZScriptExecutor::CmdSMD() {
  m_Services.bgm->Load(GetArgString(0));
  m_Services.bgm->Play(true);
}

void ZScriptExecutor::CmdSMP() { m_Services.bgm->Play(false); }

void ZScriptExecutor::CmdSME() { m_Services.bgm->Play(true); }

void ZScriptExecutor::CmdSMS() { m_Services.bgm->Stop(); }

void ZScriptExecutor::CmdSMF() { m_Services.bgm->FadeOut(GetArgInt(0)); }

// Step tests WaitForBgm before it fetches lines, so the flag alone would let the rest of the
// running step go on. The yield ends the delivery, and later steps return early until the
// channel's IsWaiting gives false.
void ZScriptExecutor::CmdSMY() {
  m_Services.bgm->SetWait(GetArgInt(0));
  WaitForBgm = true;
  YieldTop();
}

void ZScriptExecutor::CmdSMW() {
  m_Services.bgm->WaitEnd(GetArgInt(0));
  WaitForBgm = true;
  YieldTop();
}

// Argument 0 is an output: the variable it names receives the playing state, and a line without it
// changes nothing.
void ZScriptExecutor::CmdSMI() { SetArgNumber(0, zvn::FlagToFixed(m_Services.bgm->IsPlay())); }

void ZScriptExecutor::CmdSVL() { m_Services.voice->Load(GetArgString(0)); }

void ZScriptExecutor::CmdSVD() {
  m_Services.voice->Load(GetArgString(0));
  m_Services.voice->Play(false);
}

void ZScriptExecutor::CmdSVP() { m_Services.voice->Play(false); }

void ZScriptExecutor::CmdSVE() { m_Services.voice->Play(true); }

void ZScriptExecutor::CmdSVS() { m_Services.voice->Stop(); }

void ZScriptExecutor::CmdSVF() { m_Services.voice->FadeOut(GetArgInt(0)); }

void ZScriptExecutor::CmdSVY() {
  m_Services.voice->SetWait(GetArgInt(0));
  WaitForVoice = true;
  YieldTop();
}

// WaitForVoice makes Step ask the voice channel; with WaitForBgm the script would be held by the
// wrong channel.
void ZScriptExecutor::CmdSVW() {
  m_Services.voice->WaitEnd(GetArgInt(0));
  WaitForVoice = true;
  YieldTop();
}

void ZScriptExecutor::CmdSVI() { SetArgNumber(0, zvn::FlagToFixed(m_Services.voice->IsPlay())); }

// Joins one letter per argument in line order, so the position tells which switch is meant:
// arguments 1, 0, 5 give "EDE". A line without arguments hands over an empty string.
void ZScriptExecutor::CmdSVN() {
  std::string switches;
  for (int i = 0; i < ArgCount(); ++i) switches += GetArgFlag(i) ? 'E' : 'D';
  m_Services.engine->SetVoiceSwitches(switches);
}

void ZScriptExecutor::CmdSEL() { m_Services.se->SetFile(GetArgString(0)); }

// Play(0) is what CmdSEP does for an argument of 0 or for a line without one.
void ZScriptExecutor::CmdSED() {
  m_Services.se->SetFile(GetArgString(0));
  m_Services.se->Play(0);
}

void ZScriptExecutor::CmdSEP() { m_Services.se->Play(GetArgInt(0)); }

void ZScriptExecutor::CmdSEE() { m_Services.se->PlayLoop(GetArgInt(0)); }

void ZScriptExecutor::CmdSES() { m_Services.se->Stop(GetArgInt(0)); }

void ZScriptExecutor::CmdSEF() { m_Services.se->FadeOut(GetArgInt(0), GetArgInt(1)); }
