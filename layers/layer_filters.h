// Filters applied to groups of layers while the picture is composed. This
// form keeps no filters: a filter set is never active, so the picture is
// composed unfiltered, and its save groups are written empty so that saves
// made now load once filters are drawn.
#pragma once

#include <vector>

#include "script/serializer.h"

class CDIBPlane;
struct ZTransRules;

class ZLayerFilter {
 public:
  // The layer manager's rule table, which the rule-wipe filter draws with.
  void SetRuleTable(const ZTransRules* rules) { m_Rules = rules; }
  const ZTransRules* GetRuleTable() const { return m_Rules; }

  void AddFilter(int layer, int mode, int toSpeed, int froSpeed, int phaseSpeed, const std::vector<int>* opt) {}
  void StartFilters() {}
  void EndFilters() {}
  // True while any active filter is not finished.
  bool Tick() { return false; }
  int GetCount() const { return 0; }

  // Group FLT (active count, ready count, active layers, ready layers, draw
  // order); no FIF group follows an empty set.
  void Store(ZSerializer& s);
  void Restore(ZSerializer& s);

 private:
  const ZTransRules* m_Rules = nullptr;
};

namespace zvn {

// A list of ints as the save data keeps it: the count, then each value.
// save tells the serializer's mode; loading stops at the end of the group.
void SetIntVector(ZSerializer& s, std::vector<int>& values, const char* name, bool save);

}  // namespace zvn
