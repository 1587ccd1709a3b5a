// Filters applied to groups of layers while the picture is composed: zoom,
// wave, shake, swing, jitter, rule wipe and flash. Each fades in, holds and
// fades out when ended. Scripts prepare a set, start it at once and end it;
// the layer manager applies the running set in layer order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/dib_plane.h"
#include "script/serializer.h"

struct ZTransRules;

// State that all jitter and all flash filters share, process-wide.
struct ZFilterShared {
  // Flips at every application of a jitter.
  bool jitterFlip = false;
  // Milliseconds the flashes have run, and whether a flash shows now.
  std::int64_t flashTotal = 0;
  bool flashOn = false;

  static ZFilterShared& Get();
  static void Reset() { Get() = ZFilterShared{}; }
};

class ZFilterInfo {
 public:
  static constexpr int kZoom = 1;
  static constexpr int kWave = 2;
  static constexpr int kShake = 3;
  static constexpr int kSwing = 4;
  static constexpr int kJitter = 5;
  static constexpr int kRuleWipe = 6;
  static constexpr int kFlash = 7;
  static constexpr int kFullRate = 1024;
  static constexpr int kFinished = 4;

  void SetRuleTable(const ZTransRules* rules) { m_Rules = rules; }
  // opt null: no options.
  void Set(int mode, int toSpeed, int froSpeed, int phaseSpeed, const std::vector<int>* opt);
  // Advances by the last frame's time; gives the stage.
  int Step();
  void Reset();
  void End() { m_EndFlag = true; }
  void Apply(CDIBPlane& dst, CDIBPlane& src);
  // Group FIF with the index; false when loading finds no such group.
  bool Serialize(ZSerializer& s, int index, bool save);

  int m_Mode = -1;
  int m_ToSpeed = 0;
  int m_FroSpeed = 0;
  int m_PhaseSpeed = 0;
  std::vector<int> m_Opt;
  int m_ApplyStage = 0;
  int m_ApplyRate = 0;
  int m_PhaseRate = 0;
  bool m_EndFlag = false;
  int m_ApplyTimer = 0;
  int m_PhaseTimer = 0;

 private:
  int Opt(size_t i, int absent) const { return i < m_Opt.size() ? m_Opt[i] : absent; }
  // The rate and phase in their ranges, whatever a damaged save held.
  int Rate() const { return m_ApplyRate < 0 ? 0 : m_ApplyRate > kFullRate ? kFullRate : m_ApplyRate; }
  int Phase() const { return m_PhaseRate < 0 ? 0 : m_PhaseRate > kFullRate - 1 ? kFullRate - 1 : m_PhaseRate; }
  // Options first..first+2 as 0x00RRGGBB.
  std::uint32_t OptColour(size_t first) const;
  void ApplyWave(CDIBPlane& dst, CDIBPlane& src);
  void ApplyShift(CDIBPlane& dst, CDIBPlane& src);
  void ApplyRuleWipe(CDIBPlane& dst, CDIBPlane& src);
  void ApplyFlash(CDIBPlane& dst, CDIBPlane& src);

  const ZTransRules* m_Rules = nullptr;
  // The rule wipe's colour plane, made on first use.
  std::unique_ptr<CDIBPlane> m_Work;
};

class ZLayerFilter {
 public:
  // The layer manager's rule table, which the rule-wipe filter draws with.
  void SetRuleTable(const ZTransRules* rules) { m_Rules = rules; }
  const ZTransRules* GetRuleTable() const { return m_Rules; }

  void AddFilter(int layer, int mode, int toSpeed, int froSpeed, int phaseSpeed, const std::vector<int>* opt);
  // The ready set replaces the running one.
  void StartFilters();
  void EndFilters();
  // True while any active filter is not finished; a finished set goes.
  bool Tick();
  int GetCount() const { return m_ActiveCount; }
  // The i-th filter in draw order.
  int GetLayer(int i) const;
  void Apply(int i, CDIBPlane& dst, CDIBPlane& src);
  const ZFilterInfo& GetFilter(int i) const;
  int GetReadyCount() const { return static_cast<int>(m_Ready.size()); }

  // Group FLT (active count, ready count, active layers, ready layers, draw
  // order), then FIF for each active filter and each ready filter, the
  // indexes counting from 0 through both sets.
  void Store(ZSerializer& s);
  void Restore(ZSerializer& s);

 private:
  // Indexes of the active set by layer number, equal numbers in added
  // order; numbers above 999 count as 999.
  void BuildDrawOrder();
  bool IsDrawOrderValid() const;

  std::vector<ZFilterInfo> m_Active;
  std::vector<ZFilterInfo> m_Ready;
  std::vector<int> m_Layers;
  std::vector<int> m_ReadyLayers;
  std::vector<int> m_DrawOrder;
  int m_ActiveCount = 0;
  const ZTransRules* m_Rules = nullptr;
};

namespace zvn {

// A list of ints as the save data keeps it: the count, then each value.
// save tells the serializer's mode; loading stops at the end of the group.
void SetIntVector(ZSerializer& s, std::vector<int>& values, const char* name, bool save);

}  // namespace zvn
