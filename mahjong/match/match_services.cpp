/*
 * Holds the one pointer through which the match reaches its host's components. Without a host it
 * points at an empty set instead of being null, so MJServices can return a reference either way
 * and callers test just the member they need.
 */
#include "mahjong/match/match_services.h"

#include "platform/random.h"
#include "script/services_sound.h"
#include "script/variables.h"

namespace {
const ZGameHostServices g_NoServices;
const ZGameHostServices* g_Services = &g_NoServices;
}  // namespace

const ZGameHostServices& MJServices() { return *g_Services; }

void SetMJServices(const ZGameHostServices* services) { g_Services = services ? services : &g_NoServices; }

long long ZMJScriptVariables::GetNumberByName(const char* name, int index) const {
  return m_Vars.GetNumberByName(name, index);
}

void ZMJScriptVariables::SetNumberByName(long long value, const char* name, int index) {
  m_Vars.SetNumberByName(value, name, index);
}

// With n = 5, a generator value of 17 gives 2.
std::uint32_t GetRandomBelow(CMersenneTwister& generator, std::uint32_t n) { return n == 0 ? 0 : generator.Get() % n; }

void PlayBgmLooped() {
  if (ZBgmChannelInterface* bgm = MJServices().bgm) bgm->Play(true);
}

void PlayVoiceOnce() {
  if (ZVoiceChannelInterface* voice = MJServices().voice) voice->Play(false);
}
