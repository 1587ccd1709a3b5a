// The engine's components as the match reaches them (layers, sound, input,
// variables), installed by the game host while it lives, and the small
// helpers of the match over them.
#pragma once

#include <cstdint>

#include "mahjong/rules/mj_services.h"
#include "script/services_host.h"

class CMersenneTwister;
class ZVariableManager;

// Every pointer is null while no host lives.
const ZGameHostServices& MJServices();
// nullptr: none.
void SetMJServices(const ZGameHostServices* services);

// The rules' view of the script variables, over the engine's variables.
class ZMJScriptVariables : public ZMJVariableStore {
 public:
  explicit ZMJScriptVariables(ZVariableManager& vars) : m_Vars(vars) {}
  long long GetNumberByName(const char* name, int index) const override;
  void SetNumberByName(long long value, const char* name, int index) override;

 private:
  ZVariableManager& m_Vars;
};

// 0 for n = 0, drawing nothing; else the generator's next value mod n.
std::uint32_t GetRandomBelow(CMersenneTwister& generator, std::uint32_t n);
// The prepared BGM plays looped; the prepared voice plays once.
void PlayBgmLooped();
void PlayVoiceOnce();
