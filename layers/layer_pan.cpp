#include "layers/layer_pan.h"

#include <vector>

#include "layers/layer_filters.h"

namespace {

void TransferPanGroup(ZSerializer& s, bool save) {
  if (!s.Start("PAN", 0)) return;
  std::string image;
  std::vector<int> offsetTimes;
  s.Set(image, "m_InterCG");
  zvn::SetIntVector(s, offsetTimes, "m_OffsetTime", save);
  s.End();
}

}  // namespace

void ZPanTrack::Store(ZSerializer& s) { TransferPanGroup(s, true); }

void ZPanTrack::Restore(ZSerializer& s) { TransferPanGroup(s, false); }
