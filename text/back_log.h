// The laid-out pages of the last messages, for the user to page back
// through in the text window. One global log; it is not saved.
#pragma once

#include <deque>
#include <vector>

#include "script/services_text.h"
#include "text/text_item.h"
#include "text/text_markup.h"

struct ZBackLogPage {
  std::vector<ZTextItem> m_Items;
  ZTextLayout m_Layout;
};

class ZBackLog : public ZBackLogInterface {
 public:
  static constexpr int kMaxPages = 100;

  ZBackLog() { Reset(); }
  // One empty page, following the newest.
  void Reset() override;
  // A different area empties the log.
  void BindArea(int x, int y, int width, int height);
  void AddPage(const std::vector<ZTextItem>& items, const ZTextLayout& layout);
  void Rewind();
  void Forward();
  void ReturnToLatest();
  // The viewed page, or the newest while following.
  void CopyViewPage(std::vector<ZTextItem>& items, ZTextLayout& layout) const;

  bool IsViewing() const { return m_Viewing; }
  int NewestIndex() const { return m_Newest; }
  int ViewIndex() const { return m_View; }
  int PageCount() const { return static_cast<int>(m_Pages.size()); }
  const ZBackLogPage& Page(int index) const { return m_Pages[static_cast<std::size_t>(index)]; }

 private:
  std::deque<ZBackLogPage> m_Pages;
  int m_Newest = 0;
  int m_View = 0;
  bool m_Viewing = false;
  int m_Area[4] = {0, 0, 0, 0};
};
