// What the benchmarks of the match's native screens share: the game host
// over the real layer manager in a temporary base folder, composing into an
// 800 x 600 plane with a dirty grid and presenting nothing; and the
// reference they are reported beside, the unscaled 800 x 600 blit.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "fuzz/quiet_logger.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/draw_context.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "tests/testing/match_rig.h"

namespace zvn::bench {

constexpr int kW = 800;
constexpr int kH = 600;

class MatchScreenScene {
 public:
  // base: the base folder; empty for a temporary folder of the scene's own.
  explicit MatchScreenScene(const std::string& tag, const std::string& base = "")
      : m_Folder(std::filesystem::temp_directory_path() / (tag + std::to_string(getpid()))) {
    SetReportStderr(false);
    SetErrorLogger(&m_Quiet);
    SetBaseFolder(base.empty() ? m_Folder.string() + "/" : base);
    zvn::SetScreenSize(kW, kH);
    m_Grid.Init(kW, kH);
    m_Target.Create(kW, kH);
    zvn::SetDrawTarget(&m_Target);
    zvn::SetDirtyGrid(&m_Grid);
    m_Rig = std::make_unique<zvn::testing::MatchRig>();
  }
  ~MatchScreenScene() {
    m_Rig.reset();
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
    SetBaseFolder("");
    SetErrorLogger(nullptr);
    SetReportStderr(true);
    std::error_code ec;
    std::filesystem::remove_all(m_Folder, ec);
  }
  MatchScreenScene(const MatchScreenScene&) = delete;
  MatchScreenScene& operator=(const MatchScreenScene&) = delete;

 protected:
  std::filesystem::path m_Folder;
  QuietLogger m_Quiet;
  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Target;
  std::unique_ptr<zvn::testing::MatchRig> m_Rig;
};

// The reference: one opaque copy of a whole 800 x 600 screen.
inline void BM_UnscaledBlit800x600(benchmark::State& state) {
  CDIBPlane source, target;
  source.Create(kW, kH);
  target.Create(kW, kH);
  for (auto _ : state) {
    target.BltFast(&source, 0, 0, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(target.GetPixels());
  }
}
BENCHMARK(BM_UnscaledBlit800x600)->Unit(benchmark::kMicrosecond);

}  // namespace zvn::bench
