/*
 * Keeps laid-out pages in a queue of bounded length where m_Newest is the index of the last one.
 * While viewing, Rewind and Forward move m_View; otherwise CopyViewPage follows m_Newest, so a
 * page added later is the one copied.
 */
#include "text/back_log.h"

void ZBackLog::Reset() {
  m_Pages.clear();
  ZBackLogPage empty;
  ZTextItem terminator;
  terminator.m_Kind = ZTextItem::kTerminator;
  empty.m_Items.push_back(terminator);
  m_Pages.push_back(std::move(empty));
  m_Newest = 0;
  m_View = 0;
  m_Viewing = false;
  for (int& v : m_Area) v = 0;
}

void ZBackLog::BindArea(int x, int y, int width, int height) {
  if (m_Area[0] == x && m_Area[1] == y && m_Area[2] == width && m_Area[3] == height) return;
  Reset();
  m_Area[0] = x;
  m_Area[1] = y;
  m_Area[2] = width;
  m_Area[3] = height;
}

void ZBackLog::AddPage(const std::vector<ZTextItem>& items, const ZTextLayout& layout) {
  m_Pages.push_back(ZBackLogPage{items, layout});
  ++m_Newest;
  if (m_Pages.size() > static_cast<std::size_t>(kMaxPages)) {
    // Dropping the oldest page shifts the others down by one index: the 101st page ends up at 99,
    // not 100.
    m_Pages.pop_front();
    --m_Newest;
  }
}

void ZBackLog::Rewind() {
  if (m_Viewing) {
    if (m_View > 0) --m_View;
    return;
  }
  m_View = m_Newest - 1;
  // With one page, m_Newest 0 gives -1: nothing is older, so the log goes on following.
  if (m_View < 0) {
    m_View = m_Newest;
    return;
  }
  m_Viewing = true;
}

void ZBackLog::Forward() {
  if (!m_Viewing) return;
  ++m_View;
  if (m_View >= m_Newest) {
    m_View = m_Newest;
    m_Viewing = false;
  }
}

void ZBackLog::ReturnToLatest() {
  if (!m_Viewing) return;
  m_Viewing = false;
  m_View = m_Newest;
}

void ZBackLog::CopyViewPage(std::vector<ZTextItem>& items, ZTextLayout& layout) const {
  const ZBackLogPage& page = m_Pages[static_cast<std::size_t>(m_Viewing ? m_View : m_Newest)];
  items = page.m_Items;
  layout = page.m_Layout;
}
