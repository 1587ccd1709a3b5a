// The text object of every text-showing layer file: a marked-up text
// becomes a laid-out page of items that the consumer steps through.
// Markup lives in text_markup.cpp, line breaking in text_layout.cpp, the
// rest here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/text_draw_info.h"
#include "text/text_item.h"
#include "text/text_layout.h"
#include "text/text_markup.h"

struct ZTextArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ZTextArea&) const = default;
};

class TextControl {
 public:
  TextControl();

  void ClearTextAreas() { m_TextAreas.clear(); }
  // With bind, the back log belongs to this area.
  void AddTextArea(int x, int y, int width, int height, bool bind);
  void SetDefaultFormat(std::string_view tags);
  void SetText(std::string_view text, int option, bool addToBackLog);
  void Clear();
  bool IsEmpty() const { return m_Items.empty(); }
  void NextItem();
  const ZTextItem& GetCurrentItem() const { return ItemAt(m_CurrentItem); }
  const ZTextItem& GetNextItem() const { return ItemAt(m_NextItem); }
  // The item the next NextItem makes current (the template when none is).
  const ZTextItem& GetComingItem() const {
    return ItemAt(m_ItemCount < static_cast<int>(m_Items.size()) ? m_ItemCount : m_CurrentItem);
  }
  const ZTextLayout& GetLayout() const { return m_Layout; }
  // The area the page names; an empty one at 0, 0 when it names none.
  ZTextArea GetTextArea() const;
  const std::vector<ZTextItem>& Items() const { return m_Items; }

  void BackLogRewind();
  void BackLogForward();
  void BackLogLatest();

  void AddKeyword(std::string_view name, std::string_view replacement);
  void ClearKeywords() { m_Keywords.clear(); }
  void AddMarkupChar(std::string_view key, std::string_view opening, std::string_view closing);
  void ClearMarkupChars() { m_MarkupChars.clear(); }

  // Markup (text_markup.cpp).
  static void SetLetterInfo(std::string_view text, std::vector<ZLetterInfo>& letters,
                            const std::vector<ZTextKeyword>& keywords, const std::vector<ZTextKeyword>& markupChars);
  // Reads the tag at pos ("<"); pos ends behind its ">" (or at the end).
  // False, with id -1, when no tag could be read.
  static bool DivideTag(std::string_view text, std::size_t& pos, int& id, std::string& value);
  // The bytes from pos up to the first closing byte outside double quotes;
  // pos ends behind it. False (pos at the end) when there is none.
  static bool SearchEndOfToken(std::string_view text, std::size_t& pos, std::string& token, char closing);
  // Brace expansion; without tables every token is an expression.
  static std::string ExpandBraces(std::string_view text, const std::vector<ZTextKeyword>* keywords,
                                  const std::vector<ZTextKeyword>* markupChars);

  static void BuildItems(std::vector<ZTextItem>& items, const std::vector<ZLetterInfo>& letters,
                         const std::vector<ZLineRecord>& lines, const ZTextDrawInfo& defaultDraw, int antialias);

 private:
  // -1 is the template item.
  const ZTextItem& ItemAt(int index) const;
  void CopyBackLogPage();

  int m_ItemCount = 0;
  // Indexes of the items, so that a page appended behind them keeps them.
  int m_CurrentItem = -1;
  int m_NextItem = -1;
  ZTextItem m_TemplateItem;
  ZTextLayout m_Layout;
  std::vector<ZTextItem> m_Items;
  std::vector<ZTextArea> m_TextAreas;
  ZTextDrawInfo m_DefaultDraw;
  ZTextLayout m_DefaultLayout;
  std::vector<ZTextKeyword> m_Keywords;
  std::vector<ZTextKeyword> m_MarkupChars;
};
