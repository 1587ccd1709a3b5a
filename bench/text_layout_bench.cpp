// Laying out a full 800x600 page: 20 lines of 33 letters at 24 px with a
// colour, size or ruby tag every few letters, parsed, measured, broken into
// lines and turned into items (target: under 250 us, a quarter of the 1 ms
// budget for laying out and drawing a page). Letters are measured by the
// real renderer over the IPA faces, its glyph cache warmed by a first
// layout. Copying the page into and out of the back log is timed for the
// record.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/sj.h"
#include "text/back_log.h"
#include "text/text_control.h"
#include "text/text_draw.h"
#include "text/text_services.h"
#include "text/zft_file.h"

namespace {

std::string Page() {
  const std::string letters = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむ"_sj;
  const std::string tags[] = {"<COL=\"FF8000\">", "<SIZE=22>", "<SIZE=24>", "<COL=\"FFFFFF\">"};
  std::string page;
  int n = 0;
  for (int line = 0; line < 20; ++line) {
    for (int i = 0; i < 33; ++i, ++n) {
      if (n % 4 == 3) page += tags[n / 4 % 4];
      page += letters.substr(static_cast<std::size_t>(i) * 2, 2);
      if (n % 11 == 5) page += "[かん]"_sj;
    }
    page += "<BR>";
  }
  return page;
}

class Fixture {
 public:
  Fixture() {
    ZTextDrawInfo::SetRenderer(&m_Draw);
    zvn::SetTextBackLog(&backLog);
    control.AddTextArea(0, 0, 800, 600, true);
    control.SetDefaultFormat("<SIZE=24><RIGHTINDENT=0><FEED=30>");
    control.SetText(page, 0, false);
    control.Clear();
  }
  ~Fixture() {
    zvn::SetTextBackLog(nullptr);
    ZTextDrawInfo::SetRenderer(nullptr);
  }

 private:
  std::string m_FontSetting = "ＭＳ ゴシック"_sj;
  ZZftFile m_Fonts{m_FontSetting};
  ZTextDraw m_Draw{&m_Fonts};

 public:
  ZBackLog backLog;
  TextControl control;
  const std::string page = Page();
};

void BM_SetTextPage(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.control.Clear();
    f.control.SetText(f.page, 0, false);
    benchmark::DoNotOptimize(f.control.Items().data());
  }
  state.counters["items"] = static_cast<double>(f.control.Items().size());
}
BENCHMARK(BM_SetTextPage)->Unit(benchmark::kMicrosecond);

void BM_AddPage(benchmark::State& state) {
  Fixture f;
  f.control.SetText(f.page, 0, false);
  for (auto _ : state) f.backLog.AddPage(f.control.Items(), f.control.GetLayout());
}
BENCHMARK(BM_AddPage)->Unit(benchmark::kMicrosecond);

void BM_CopyViewPage(benchmark::State& state) {
  Fixture f;
  f.control.SetText(f.page, 0, true);
  std::vector<ZTextItem> items;
  ZTextLayout layout;
  for (auto _ : state) {
    f.backLog.CopyViewPage(items, layout);
    benchmark::DoNotOptimize(items.data());
  }
}
BENCHMARK(BM_CopyViewPage)->Unit(benchmark::kMicrosecond);

}  // namespace
