// The back log: pages are copies, 100 at most, browsed back and forth from
// the newest; binding another area empties it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/back_log.h"
#include "text_test_support.h"

namespace {

// Drives a log through a text control and reads its pages back as plain letters. The constructor
// installs the log before it adds the area, so the log is bound from the start; the destructor
// uninstalls it while it still exists. Message writes a number as one page and Copied returns the
// letters of the page in view, so a test can tell by the text where it stands. The empty page from
// the binding comes before the first message.
class BackLog : public zvn::testing::TextTest {
 protected:
  BackLog() {
    zvn::SetTextBackLog(&backLog);
    control.AddTextArea(0, 0, 400, 300, true);
  }
  ~BackLog() override { zvn::SetTextBackLog(nullptr); }

  // Page n holds the letters of the number n.
  void Message(int n) {
    control.Clear();
    control.SetText(std::to_string(n), 0, true);
  }
  // The letters of the page a copy gives.
  std::string Copied() const {
    std::vector<ZTextItem> items;
    ZTextLayout layout;
    backLog.CopyViewPage(items, layout);
    std::string text;
    for (const ZTextItem& i : items)
      if (i.m_Kind == ZTextItem::kLetter) text += i.m_Draw.m_Text;
    return text;
  }

  // Declared before the control, so it is destroyed after it.
  ZBackLog backLog;
  TextControl control;
};

TEST_F(BackLog, AFreshLogHoldsOneEmptyPage) {
  backLog.Rewind();
  EXPECT_FALSE(backLog.IsViewing());
  EXPECT_EQ(backLog.ViewIndex(), 0);
  // Three items and an alignment of 2 go in, so the copy has to replace what it finds, not add to
  // it.
  std::vector<ZTextItem> items(3);
  ZTextLayout layout;
  layout.m_Alignment = 2;
  backLog.CopyViewPage(items, layout);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].m_Kind, ZTextItem::kTerminator);
  EXPECT_EQ(layout.m_Alignment, 0);
}

TEST_F(BackLog, RewindAndForwardFromTheNewestPage) {
  for (int n = 1; n <= 3; ++n) Message(n);
  EXPECT_EQ(backLog.NewestIndex(), 3);
  EXPECT_EQ(backLog.PageCount(), 4);
  EXPECT_EQ(Copied(), "3");
  // A trailing v means that an older page is in view. Stepping forward onto the newest page ends
  // the viewing, and both ends hold: the bare v is the empty page 0, reached twice.
  const std::pair<void (ZBackLog::*)(), std::string> steps[] = {
      {&ZBackLog::Rewind, "2v"}, {&ZBackLog::Rewind, "1v"}, {&ZBackLog::Forward, "2v"}, {&ZBackLog::Forward, "3"},
      {&ZBackLog::Forward, "3"}, {&ZBackLog::Rewind, "2v"}, {&ZBackLog::ReturnToLatest, "3"},
      {&ZBackLog::Rewind, "2v"}, {&ZBackLog::Rewind, "1v"}, {&ZBackLog::Rewind, "v"}, {&ZBackLog::Rewind, "v"},
  };
  for (const auto& [step, expected] : steps) {
    (backLog.*step)();
    EXPECT_EQ(Copied() + (backLog.IsViewing() ? "v" : ""), expected);
  }
  EXPECT_EQ(backLog.ViewIndex(), 0);
}

TEST_F(BackLog, KeepsTheLastHundredPages) {
  for (int n = 1; n <= 150; ++n) Message(n);
  EXPECT_EQ(backLog.PageCount(), 100);
  EXPECT_EQ(backLog.NewestIndex(), 99);
  EXPECT_EQ(Copied(), "150");
  // With the empty page there were 151, so the 100 kept are 51 to 150; rewinding past the oldest
  // stays there.
  for (int i = 0; i < 200; ++i) backLog.Rewind();
  EXPECT_EQ(Copied(), "51");
}

TEST_F(BackLog, PagesAreCopies) {
  Message(7);
  control.Clear();
  control.SetText("changed", 0, false);
  control.SetDefaultFormat("<SIZE=10>");
  EXPECT_EQ(Copied(), "7");
  EXPECT_EQ(backLog.PageCount(), 2);
}

TEST_F(BackLog, BindingAnotherAreaEmptiesTheLog) {
  Message(1);
  Message(2);
  TextControl other;
  other.AddTextArea(0, 0, 400, 300, true);
  // Area 1, added with false, leaves the three pages alone; adding area 0 with true empties the
  // log down to one blank page.
  other.AddTextArea(1, 2, 3, 4, false);
  EXPECT_EQ(backLog.PageCount(), 3);
  other.AddTextArea(0, 0, 401, 300, true);
  EXPECT_EQ(backLog.PageCount(), 1);
  EXPECT_EQ(Copied(), "");
}

TEST_F(BackLog, TheControlBrowsesThroughTheLog) {
  for (int n = 1; n <= 3; ++n) Message(n);
  control.NextItem();
  control.BackLogRewind();
  EXPECT_TRUE(backLog.IsViewing());
  // One step is enough to reach the letter although the control had already moved on, so browsing
  // starts the page's items afresh.
  control.NextItem();
  EXPECT_EQ(control.GetCurrentItem().m_Draw.m_Text, "2");
  control.BackLogForward();
  control.NextItem();
  EXPECT_EQ(control.GetCurrentItem().m_Draw.m_Text, "3");
  EXPECT_FALSE(backLog.IsViewing());
  control.BackLogRewind();
  control.BackLogRewind();
  control.BackLogLatest();
  control.NextItem();
  EXPECT_EQ(control.GetCurrentItem().m_Draw.m_Text, "3");
  EXPECT_EQ(backLog.PageCount(), 4);
}

}  // namespace
