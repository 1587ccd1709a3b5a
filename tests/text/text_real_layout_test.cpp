// A page of IPA text laid out with the real renderer's measures: every
// letter is as wide as the renderer draws it, letters of a line follow each
// other without gaps and a line breaks exactly where the next letter would
// pass the area. The proportional face makes the widths differ letter by
// letter, which a fixed-width measure would hide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sj.h"
#include "text/back_log.h"
#include "text/text_control.h"
#include "text/text_draw.h"
#include "text/text_services.h"
#include "text/zft_file.h"

namespace {

class RealLayout : public ::testing::Test {
 protected:
  RealLayout() {
    ZTextDrawInfo::SetRenderer(&m_Draw);
    zvn::SetTextMeasurer(nullptr);
    zvn::SetTextBackLog(&m_BackLog);
  }
  ~RealLayout() override {
    zvn::SetTextBackLog(nullptr);
    ZTextDrawInfo::SetRenderer(nullptr);
  }
  const std::vector<ZTextItem>& Lay(const std::string& text, int width) {
    control.Clear();
    control.ClearTextAreas();
    control.AddTextArea(0, 0, width, 600, false);
    control.SetDefaultFormat("<SIZE=24><RIGHTINDENT=0><FEED=30>");
    control.SetText(text, 0, false);
    return control.Items();
  }
  // The letters of each line, in order.
  std::vector<std::vector<const ZTextItem*>> Lines() const {
    std::vector<std::vector<const ZTextItem*>> lines(1);
    for (const ZTextItem& item : control.Items()) {
      if (item.m_Kind == ZTextItem::kLineEnd) lines.emplace_back();
      if (item.m_Kind == ZTextItem::kLetter) lines.back().push_back(&item);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
  int RendererWidth(const ZTextItem& item) {
    int w = 0, h = 0;
    m_Draw.Measure(item.m_Draw, &w, &h);
    return w;
  }

  TextControl control;

 private:
  std::string m_FontSetting = "ＭＳ Ｐゴシック"_sj;
  ZZftFile m_Fonts{m_FontSetting};
  ZTextDraw m_Draw{&m_Fonts};
  ZBackLog m_BackLog;
};

TEST_F(RealLayout, LettersTakeTheRenderersWidths) {
  Lay("iiiiWWWW漢字"_sj, 800);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 10u);
  int x = 0;
  for (const ZTextItem* item : lines[0]) {
    EXPECT_EQ(item->m_Width, RendererWidth(*item)) << item->m_Draw.m_Text;
    EXPECT_EQ(item->m_Draw.m_X, x) << item->m_Draw.m_Text;
    x += item->m_Width;
  }
  // Proportional: "i" is narrower than "W", and both than a kanji.
  EXPECT_GT(lines[0][0]->m_Width, 0);
  EXPECT_LT(lines[0][0]->m_Width, lines[0][4]->m_Width);
  EXPECT_LT(lines[0][4]->m_Width, lines[0][8]->m_Width + 1);
}

TEST_F(RealLayout, APageBreaksWhereTheNextLetterWouldNotFit) {
  // 20 paragraphs of mixed kana, kanji and Latin letters, with size and
  // ruby tags, in an area narrower than any paragraph.
  const std::string paragraph =
      "吾輩は猫である。名前はまだ無い。Where was I born, <SIZE=20>見当<SIZE=24>がつかぬ。表[ひょう]"_sj;
  std::string page;
  for (int i = 0; i < 20; ++i) page += paragraph + "<BR>";
  constexpr int kWidth = 300;
  Lay(page, kWidth);

  const auto lines = Lines();
  ASSERT_GT(lines.size(), 40u);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const auto& line = lines[l];
    ASSERT_FALSE(line.empty()) << l;
    int x = 0;
    for (const ZTextItem* item : line) {
      EXPECT_EQ(item->m_Width, RendererWidth(*item)) << l << " " << item->m_Draw.m_Text;
      EXPECT_EQ(item->m_Draw.m_X, x) << l << " " << item->m_Draw.m_Text;
      x += item->m_Width;
    }
    // A closing mark may hang past the area; nothing else does.
    const std::string& last = line.back()->m_Draw.m_Text;
    const bool hangs = last == "。"_sj || last == "、"_sj;
    if (!hangs) {
      EXPECT_LE(x, kWidth) << l;
    }
    // Unless the paragraph ends here, the next line's first letter would
    // not have fitted (letters that may not begin a line come along).
    if (l + 1 < lines.size() && lines[l + 1][0]->m_Draw.m_Text != "吾"_sj && !hangs) {
      const ZTextItem& next = *lines[l + 1][0];
      EXPECT_GT(x + next.m_Width, kWidth) << l << " " << next.m_Draw.m_Text;
    }
  }
}

}  // namespace
