/*
 * Turns marked-up text into a flat list of items and steps a consumer through it. SetText parses
 * the text into letters and tags, measures each letter, breaks lines and has BuildItems append the
 * result; NextItem then moves the current and next indexes over it. The back log calls load a
 * stored page into the same list instead. Default format, keywords and markup characters are read
 * while the text is set, so they must be in place before that.
 */
#include "text/text_control.h"

#include <algorithm>

#include "platform/error_logger.h"
#include "text/back_log.h"
#include "text/text_services.h"

TextControl::TextControl() {
  ClearTextAreas();
  Clear();
}

void TextControl::AddTextArea(int x, int y, int width, int height, bool bind) {
  m_TextAreas.push_back(ZTextArea{x, y, width, height});
  if (bind) zvn::TextBackLog().BindArea(x, y, width, height);
}

// Tags are parsed with the keywords and markup characters registered at this moment; ones added
// later do not change the defaults. Both defaults are reset first, so formats do not add up over
// calls.
void TextControl::SetDefaultFormat(std::string_view tags) {
  m_DefaultDraw.Reset();
  m_DefaultLayout.Reset();
  std::vector<ZLetterInfo> letters;
  SetLetterInfo(tags, letters, m_Keywords, m_MarkupChars);
  ApplyDefaultFormatTags(letters, m_DefaultDraw, m_DefaultLayout);
}

void TextControl::SetText(std::string_view text, int option, bool addToBackLog) {
  m_Layout = m_DefaultLayout;
  std::vector<ZLetterInfo> letters;
  SetLetterInfo(text, letters, m_Keywords, m_MarkupChars);
  ApplyLayoutTags(m_Layout, letters, m_DefaultDraw.m_Size, option);

  ZTextDrawInfo draw = m_DefaultDraw;
  zvn::ZTextMeasurer& measurer = zvn::TextMeasurer();
  // A tag changes draw for the letters behind it only, so each letter is measured with the format
  // in force at its place.
  for (ZLetterInfo& rec : letters) {
    if (rec.IsTag()) {
      ApplyDrawTag(rec, draw);
      continue;
    }
    draw.m_Text.assign(rec.Text());
    draw.m_Ruby = rec.m_Ruby;
    measurer.Measure(draw, &rec.m_Width, &rec.m_Height);
  }

  int lineWidth = 0;
  if (m_Layout.m_TextArea >= 0 && static_cast<std::size_t>(m_Layout.m_TextArea) < m_TextAreas.size())
    lineWidth = m_TextAreas[static_cast<std::size_t>(m_Layout.m_TextArea)].width;
  else
    ErrorLogger().Out("TextControl::SetText() text area %d names none of the %zu areas; the page is laid out 0 wide.",
                      m_Layout.m_TextArea, m_TextAreas.size());

  // Without a tab width of its own a page stops every four letter sizes.
  const int tabWidth = m_Layout.m_TabWidth >= 1 ? m_Layout.m_TabWidth
                                                : std::max(1, SaturateInt(4LL * m_DefaultDraw.m_Size));

  std::vector<ZLineRecord> lines;
  BreakLines(letters, lines, m_Layout, m_DefaultLayout.m_Tracking, lineWidth, tabWidth);
  ComputeLineMetrics(letters, lines, m_DefaultDraw.m_Size, m_DefaultLayout.m_Feed, m_DefaultLayout.m_Baseline);
  BuildItems(m_Items, letters, lines, m_DefaultDraw, zvn::TextAntialias());
  if (addToBackLog) zvn::TextBackLog().AddPage(m_Items, m_Layout);
}

void TextControl::BuildItems(std::vector<ZTextItem>& items, const std::vector<ZLetterInfo>& letters,
                             const std::vector<ZLineRecord>& lines, const ZTextDrawInfo& defaultDraw, int antialias) {
  ZTextItem work;
  work.m_Draw = defaultDraw;
  const std::size_t n = letters.size();
  items.reserve(items.size() + n + lines.size() + 1);
  // A line end, the text end or the terminator, with the line in force.
  auto PushEnd = [&items, &work](int kind, char firstOnLine) {
    ZTextItem end = work;
    end.m_Kind = kind;
    end.m_Draw.m_Text.clear();
    end.m_Draw.m_Ruby.clear();
    end.m_FirstOnLine = firstOnLine;
    items.push_back(std::move(end));
  };
  std::size_t line = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (static_cast<int>(i) == lines[line].m_First) {
      work.m_LineHeight = lines[line].m_Height;
      work.m_LineGap = lines[line].m_Gap;
    }
    const ZLetterInfo& r = letters[i];
    if (r.IsTag()) {
      // Tags from kTagClearPage up become items for the consumer. Of the others, 50 to 99 change
      // the format of what follows, and the rest leave nothing in the list.
      if (r.m_TagId >= kTagClearPage) {
        ZTextItem item = work;
        item.m_Kind = ZTextItem::kTag;
        item.m_Tag.m_Id = r.m_TagId;
        for (int v = 0; v < 4; ++v) item.m_Tag.m_Value[v] = r.m_Value[v];
        item.m_Tag.m_String = r.m_TagString;
        item.m_Draw.m_Text.clear();
        item.m_Draw.m_Ruby.clear();
        item.m_Draw.m_X = r.m_X;
        item.m_Draw.m_Y = r.m_Y;
        item.m_SelectItem = r.m_TagId == kTagSelectItem;
        item.m_FirstOnLine = r.m_FirstOnLine;
        items.push_back(std::move(item));
      } else if (r.m_TagId >= 50 && r.m_TagId <= 99) {
        ApplyDrawTag(r, work.m_Draw);
      }
    } else {
      ZTextItem item = work;
      item.m_Kind = ZTextItem::kLetter;
      item.m_Draw.m_Text.assign(r.Text());
      item.m_Draw.m_Ruby = r.m_Ruby;
      item.m_Draw.m_X = r.m_X;
      item.m_Draw.m_Y = r.m_Y;
      item.m_Draw.m_Antialias = antialias;
      item.m_Width = r.m_Width;
      item.m_Height = r.m_Height;
      item.m_FirstOnLine = r.m_FirstOnLine;
      items.push_back(std::move(item));
    }
    // Reads one record past the current line, so lines needs a closing record whose m_First is the
    // letter count. With five letters and m_First 0, 3, 5, a line end follows letter 2 and the
    // text end follows letter 4.
    if (static_cast<int>(i) + 1 == lines[line + 1].m_First) {
      ++line;
      if (i + 1 < n)
        PushEnd(ZTextItem::kLineEnd, letters[i + 1].m_FirstOnLine);
      else
        PushEnd(ZTextItem::kTextEnd, 0);
    }
  }
  // Empty text skips the loop, yet the page still gets its text end before the terminator.
  if (items.empty() || items.back().m_Kind != ZTextItem::kTextEnd) PushEnd(ZTextItem::kTextEnd, 0);
  PushEnd(ZTextItem::kTerminator, 0);
}

void TextControl::Clear() {
  m_Items.clear();
  m_Layout.Reset();
  m_ItemCount = 0;
  // -1 makes both getters return the template item until NextItem finds an item.
  m_CurrentItem = m_NextItem = -1;
}

const ZTextItem& TextControl::ItemAt(int index) const {
  return index < 0 ? m_TemplateItem : m_Items[static_cast<std::size_t>(index)];
}

void TextControl::NextItem() {
  const int size = static_cast<int>(m_Items.size());
  if (m_ItemCount >= size) return;
  m_CurrentItem = m_ItemCount;
  m_NextItem = m_ItemCount + 1 < size ? m_ItemCount + 1 : m_ItemCount;
  // The terminator is not stepped past: with a letter, a text end and a terminator, calls make
  // items 0, 1, 2 and then 2 again current.
  if (m_Items[static_cast<std::size_t>(m_ItemCount)].m_Kind != ZTextItem::kTerminator) ++m_ItemCount;
}

ZTextArea TextControl::GetTextArea() const {
  if (m_Layout.m_TextArea < 0 || static_cast<std::size_t>(m_Layout.m_TextArea) >= m_TextAreas.size()) return {};
  return m_TextAreas[static_cast<std::size_t>(m_Layout.m_TextArea)];
}

void TextControl::CopyBackLogPage() {
  zvn::TextBackLog().CopyViewPage(m_Items, m_Layout);
}

void TextControl::BackLogRewind() {
  // Clear puts m_ItemCount back to 0, so the copied page is stepped from its first item and no
  // index from a longer page is left pointing past its end.
  Clear();
  zvn::TextBackLog().Rewind();
  CopyBackLogPage();
}

void TextControl::BackLogForward() {
  Clear();
  zvn::TextBackLog().Forward();
  CopyBackLogPage();
}

void TextControl::BackLogLatest() {
  Clear();
  zvn::TextBackLog().ReturnToLatest();
  CopyBackLogPage();
}

void TextControl::AddKeyword(std::string_view name, std::string_view replacement) {
  // The name is stored with its & in front: hp is kept as &hp.
  m_Keywords.push_back(ZTextKeyword{std::string("&").append(name), {std::string(replacement)}});
}

void TextControl::AddMarkupChar(std::string_view key, std::string_view opening, std::string_view closing) {
  m_MarkupChars.push_back(ZTextKeyword{std::string(key), {std::string(opening), std::string(closing)}});
}
