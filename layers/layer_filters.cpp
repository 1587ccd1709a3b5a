#include "layers/layer_filters.h"

#include <cstdint>

namespace {

// The serializer does not tell its mode; each caller knows it.
void TransferFilterGroup(ZSerializer& s, bool save) {
  if (!s.Start("FLT", 0)) return;
  int infoSize = 0;
  std::uint32_t readySize = 0;
  std::vector<int> layers, readyLayers, drawOrder;
  s.Set(infoSize, "m_InfoSize");
  s.Set(readySize, "m_InfoReady_size");
  zvn::SetIntVector(s, layers, "m_Layer", save);
  zvn::SetIntVector(s, readyLayers, "m_LayerReady", save);
  zvn::SetIntVector(s, drawOrder, "m_DrawOrder", save);
  s.End();
}

}  // namespace

void ZLayerFilter::Store(ZSerializer& s) { TransferFilterGroup(s, true); }

void ZLayerFilter::Restore(ZSerializer& s) { TransferFilterGroup(s, false); }

namespace zvn {

void SetIntVector(ZSerializer& s, std::vector<int>& values, const char* name, bool save) {
  int count = static_cast<int>(values.size());
  s.Set(count, name);
  if (save) {
    for (int& v : values) s.Set(v, name);
    return;
  }
  values.clear();
  for (int i = 0; i < count && !s.IsGroupEmpty(); ++i) {
    int v = 0;
    s.Set(v, name);
    values.push_back(v);
  }
}

}  // namespace zvn
