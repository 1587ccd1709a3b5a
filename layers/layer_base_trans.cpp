// The layer manager's own transitions: slides (modes 100 to 107), tile
// flips (108 to 115) and rule images (200 to 299), with the rule table.
#include <algorithm>

#include "layers/draw_context.h"
#include "layers/layer_base.h"
#include "platform/error_logger.h"

namespace {

// The last tile to start lags the first by at most 255 steps and a flip takes 512, so from 767 on
// each tile shows the after plane.
constexpr int kLastTileProgress = 767;

}  // namespace

// Storing a file over an earlier one drops the decoded image and the loaded mark, so the next
// PrepareUnivTransRule reads the new file, even when the name is the same. A number outside the
// rule range changes nothing but the log.
void ZLayerBase::SetUnivTransRule(int number, const std::string& ruleFile, int vague) {
  const int rule = ZTransRules::Index(number);
  if (rule < 0) {
    ErrorLogger().Out("Err. ZLayerBase::SetUnivTransRule()");
    return;
  }
  const auto n = static_cast<size_t>(rule);
  if (!m_Rules.files[n].empty()) {
    m_Rules.images[n].reset();
    if (m_Rules.loaded == rule) m_Rules.loaded = -1;
  }
  m_Rules.files[n] = ruleFile;
  m_Rules.vague[n] = vague;
}

// Keeps at most one rule image in memory: the others go before a new one is decoded.
// m_Rules.loaded stays -1 until the image is complete, so after a failed load no rule counts as
// loaded and the next call tries again.
void ZLayerBase::PrepareUnivTransRule(int mode) {
  const int rule = ZTransRules::Index(mode);
  if (rule < 0 || m_Rules.files[static_cast<size_t>(rule)].empty() || m_Rules.loaded == rule) return;
  for (auto& image : m_Rules.images) image.reset();
  m_Rules.loaded = -1;
  const std::string& file = m_Rules.files[static_cast<size_t>(rule)];
  auto plane = std::make_unique<CDIBPlane>();
  plane->Load(file, false);
  int w = 0, h = 0;
  plane->GetSize(&w, &h);
  if (w <= 0 || h <= 0) {
    ErrorLogger().Out("ZLayerBase::PrepareUnivTransRule(%s)", file.c_str());
    return;
  }
  const int sw = zvn::GetScreenWidth(), sh = zvn::GetScreenHeight();
  if (w != sw || h != sh) {
    // The pixels move to a second plane first, because plane itself is recreated at screen size
    // and becomes the target of the scaling.
    CDIBPlane original;
    original.CreateSurface(w, h, 0);
    original.BltFast(plane.get(), 0, 0, nullptr, nullptr, nullptr);
    plane->CreateSurface(sw, sh, 0);
    const SIZE screen{sw, sh};
    plane->BltFast(&original, 0, 0, nullptr, &screen, nullptr);
  }
  const RECT area = plane->GetRect();
  for (int y = 0; y < area.bottom; ++y) {
    uint32_t* row = plane->Impl().GetRow(y);
    for (int x = 0; x < area.right; ++x) {
      const uint32_t p = row[x];
      // The weights 2, 9 and 5 add up to 16, so the shift by 4 keeps the grey level within 0 to
      // 255: white stays 255 and pure red gives 255 * 5 / 16 = 79. The upper bytes become 0.
      row[x] = ((p & 0xFF) * 2 + (p >> 8 & 0xFF) * 9 + (p >> 16 & 0xFF) * 5) >> 4;
    }
  }
  m_Rules.images[static_cast<size_t>(rule)] = std::move(plane);
  m_Rules.loaded = rule;
}

// Returns the mode that can really run: 0 for a rule transition whose image could not be prepared,
// any other mode unchanged.
int ZLayerBase::BeginTransitionMode(int mode) {
  PrepareUnivTransRule(mode);
  const int rule = ZTransRules::Index(mode);
  // Without its image a rule transition would have nothing to reveal by.
  if (rule >= 0 && m_Rules.loaded != rule) return 0;
  return mode;
}

// A rule transition starts below zero so that its ramp begins just under the grey levels: with
// vague 64 the first window runs from -64 to 0. m_CurrentMode has to be set before this is called.
int ZLayerBase::StartProgress() const {
  const int rule = ZTransRules::Index(m_CurrentMode);
  return rule >= 0 ? -m_Rules.vague[static_cast<size_t>(rule)] : 0;
}

void ZLayerBase::DrawRuleFrame() {
  CDIBPlane* target = zvn::GetDrawTarget();
  const int rule = ZTransRules::Index(m_CurrentMode);
  const CDIBPlane* image = rule >= 0 ? m_Rules.images[static_cast<size_t>(rule)].get() : nullptr;
  if (target == nullptr || image == nullptr) return;
  target->BltFast(&m_BeforePlane, 0, 0, nullptr, nullptr, nullptr);
  // The ramp bounds climb with the progress: at progress 100 and vague 64 they are 100 and 164.
  // The before plane must already be in the target, since the after plane is blended over it.
  m_AfterPlane.AlphaRampFrom(image, m_Progress, m_Progress + m_Rules.vague[static_cast<size_t>(rule)], 255, 0,
                             nullptr);
  target->AlphaBlt(&m_AfterPlane, 0, 0, nullptr, nullptr, nullptr);
}

// Draws one frame and returns true when the transition is over, which an unknown kind is at once.
// Without a draw target the end is still detected.
bool ZLayerBase::StepSlideTransition(int kind) {
  CDIBPlane* target = zvn::GetDrawTarget();
  const int W = zvn::GetScreenWidth(), H = zvn::GetScreenHeight();
  if (kind < 0 || kind > 15) return true;
  if (kind < 8) {
    const int extent = kind % 4 < 2 ? H : W;
    bool finished = false;
    // Only a progress beyond the extent finishes, and it is cut back first, so the last frame puts
    // the after plane exactly at 0, 0.
    if (m_Progress > extent) {
      m_Progress = extent;
      finished = true;
    }
    const int p = m_Progress;
    // Where the before and the after plane go, by kind.
    const POINT before[4] = {{0, -p}, {0, p}, {-p, 0}, {p, 0}};
    const POINT after[4] = {{0, H - p}, {0, p - H}, {W - p, 0}, {p - W, 0}};
    if (target != nullptr) {
      const POINT b = before[kind % 4], a = after[kind % 4];
      // Kinds 0 to 3 push the before plane out; kinds 4 to 7 slide the after plane over what the
      // target holds. For kind 2 at width 640 and progress 160, before goes to x -160 and after to
      // 480.
      if (kind < 4) target->BltFast(&m_BeforePlane, b.x, b.y, nullptr, nullptr, nullptr);
      target->BltFast(&m_AfterPlane, a.x, a.y, nullptr, nullptr, nullptr);
    }
    return finished;
  }
  const int tile = kind < 12 ? 80 : 40;
  // A screen smaller than one tile still has one, or nothing would show.
  const int rows = std::max(1, H / tile), columns = std::max(1, W / tile);
  if (target != nullptr) target->Clear(0, nullptr);
  const bool finished = m_Progress > kLastTileProgress;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Neighbours compute their shared edge by the same formula, so leftover pixels are spread
      // without gaps: a width of 1000 makes 12 columns, the first three 83, 83 and 84 wide.
      const RECT rect{c * W / columns, r * H / rows, (c + 1) * W / columns, (r + 1) * H / rows};
      DrawTransitionTile((kind - 8) % 4, c, r, columns, rows, rect, m_Progress);
    }
  }
  return finished;
}

void ZLayerBase::DrawTransitionTile(int sweep, int column, int row, int columns, int rows, const RECT& tile,
                                    int progress) {
  CDIBPlane* target = zvn::GetDrawTarget();
  if (target == nullptr) return;
  const int across = sweep % 2 == 0 ? column : columns - 1 - column;
  const int down = sweep < 2 ? row : rows - 1 - row;
  // The tile's own clock, delayed by its distance from the starting corner. With 8 by 6 tiles the
  // farthest one waits 12 * 256 / 13 = 236 steps. Up to 0 it shows the before plane, from 512 the
  // after plane.
  const int e = progress - ((across + down) * 256) / (columns + rows - 1);
  if (e <= 0 || e >= 512) {
    target->BltFast(e <= 0 ? &m_BeforePlane : &m_AfterPlane, tile.left, tile.top, &tile, nullptr, nullptr);
    return;
  }
  // Halfway the tile is edge-on, so only the cleared background shows.
  if (e == 256) return;
  const int k = e < 256 ? e : 512 - e;
  const int w = tile.right - tile.left, h = tile.bottom - tile.top;
  if (w <= 0 || h <= 0) return;
  // How far two opposite corners move inwards. At k = 256 they would reach the other diagonal; an
  // 80 by 80 tile has u = 20 at k = 128 and 40 at the limit.
  const int u = (k * h * w / (h + w)) / 256;
  // The tile folds to its diagonal: the one from its top-left corner for
  // the top-left and bottom-right sweeps, the other one otherwise.
  POINT quad[4];
  if (sweep == 0 || sweep == 3) {
    quad[0] = {tile.left + u, tile.top + u};
    quad[1] = {tile.right - 1, tile.top};
    quad[2] = {tile.left, tile.bottom - 1};
    quad[3] = {tile.right - 1 - u, tile.bottom - 1 - u};
  } else {
    quad[0] = {tile.left, tile.top};
    quad[1] = {tile.right - 1 - u, tile.top + u};
    quad[2] = {tile.left + u, tile.bottom - 1 - u};
    quad[3] = {tile.right - 1, tile.bottom - 1};
  }
  target->Impl().BltQuadFromRect(e < 256 ? &m_BeforePlane : &m_AfterPlane, &tile, quad, nullptr);
}
