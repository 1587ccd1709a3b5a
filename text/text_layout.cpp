/*
 * Splits a run of letters and tags into lines and places each record within its line. BreakLines
 * sets the horizontal positions and the line starts; ComputeLineMetrics then needs those starts to
 * work out heights, gaps and vertical positions. The line list holds one record more than there
 * are lines, so line i runs from its own first index up to that of record i + 1.
 */
#include "text/text_layout.h"

namespace {

// Tags other than these three take no place, so line breaking looks past them.
bool IsLineRecord(const ZLetterInfo& r) {
  return !r.IsTag() || r.m_TagId == kTagTab || r.m_TagId == kTagBreak || r.m_TagId == kTagParagraph;
}

// The index before k, stepping back over tags that hold no place of their
// own; never below d.
int Prev(const std::vector<ZLetterInfo>& letters, int k, int d) {
  int i = k - 1;
  while (i > d && !IsLineRecord(letters[static_cast<std::size_t>(i)])) --i;
  return i < d ? d : i;
}

// The first index at or after k that holds a place in the line.
int Next(const std::vector<ZLetterInfo>& letters, int k) {
  const int n = static_cast<int>(letters.size());
  while (k < n && !IsLineRecord(letters[static_cast<std::size_t>(k)])) ++k;
  return k;
}

// Where a line that overflows at letter j ends.
int OverflowEnd(const std::vector<ZLetterInfo>& letters, int j, int d, const ZTextLayout& layout) {
  // Take an overflow at index 4. Normally the line ends at 4, or at 3 if letter 3 may not end a
  // line. If 4 may not start a line but 5 may, 4 hangs and the end is 5. If neither may, 3 moves
  // down with them, and 2 as well when it may not end a line.
  const int n = static_cast<int>(letters.size());
  auto at = [&letters](int i) -> const ZLetterInfo& { return letters[static_cast<std::size_t>(i)]; };
  if (IsLetterInSet(at(j), layout.m_NotAtLineStart)) {
    const int next = Next(letters, j + 1);
    // A closing character hangs past the limit unless another follows.
    if (next >= n || !IsLetterInSet(at(next), layout.m_NotAtLineStart)) return next;
    j = Prev(letters, j, d);
  }
  const int k = Prev(letters, j, d);
  return IsLetterInSet(at(k), layout.m_NotAtLineEnd) ? k : j;
}

}  // namespace

// Empty input still gives one empty line. Tracking and the automatic indent carry on from line to
// line; a paragraph tag restores the left indent and makes the next line a first line again, while
// a plain break does neither.
void BreakLines(std::vector<ZLetterInfo>& letters, std::vector<ZLineRecord>& lines, const ZTextLayout& layout,
                int tracking, int lineWidth, int tabWidth) {
  const int n = static_cast<int>(letters.size());
  const int limit = SaturateInt(static_cast<long long>(lineWidth) - layout.m_RightIndent);
  const int savedLeftIndent = layout.m_LeftIndent;
  int leftIndent = savedLeftIndent;
  bool autoIndentArmed = true;
  bool firstLine = true;
  lines.assign(1, ZLineRecord{});
  int d = 0;
  do {
    int pen = firstLine ? layout.m_FirstIndent : leftIndent;
    char start = 1;
    int end = n;
    bool nextFirst = false;
    for (int j = d; j < n; ++j) {
      ZLetterInfo& r = letters[static_cast<std::size_t>(j)];
      if (r.IsTag()) {
        if (r.m_TagId == kTagTrack) {
          tracking = r.m_Value[0];
        } else if (r.m_TagId == kTagTab) {
          // Goes to the next stop even from a stop: with tabs of 40, 50 becomes 80 and 80 becomes
          // 120. tabWidth must not be 0.
          pen = SaturateInt(static_cast<long long>(tabWidth) * (static_cast<long long>(pen) / tabWidth + 1));
          start = 0;
        }
        r.m_X = pen;
        r.m_FirstOnLine = start;
        if (r.m_TagId == kTagBreak || r.m_TagId == kTagParagraph) {
          end = j + 1;
          if (r.m_TagId == kTagParagraph) {
            leftIndent = savedLeftIndent;
            autoIndentArmed = true;
            nextFirst = true;
          }
          break;
        }
        continue;
      }
      r.m_X = pen;
      r.m_FirstOnLine = start;
      start = 0;
      pen = SaturateInt(static_cast<long long>(pen) + tracking + r.m_Width);
      // Reaching the limit exactly still fits. With a limit of 100, no tracking and letters 28
      // wide, the fourth takes the pen to 112 and overflows.
      if (pen > limit && !layout.m_NoReturn) {
        end = OverflowEnd(letters, j, d, layout);
        // Tags left behind a hanging letter stay at the pen.
        for (int t = j + 1; t < end; ++t) {
          letters[static_cast<std::size_t>(t)].m_X = pen;
          letters[static_cast<std::size_t>(t)].m_FirstOnLine = 0;
        }
        break;
      }
      // Later lines of the paragraph align behind this letter, provided it ends within the first
      // two thirds of the limit: below 200 for a limit of 300. It applies once per paragraph.
      if (autoIndentArmed && firstLine && !layout.m_AutoIndent.empty() && pen < static_cast<long long>(limit) * 2 / 3 &&
          IsLetterInSet(r, layout.m_AutoIndent)) {
        leftIndent = pen;
        autoIndentArmed = false;
      }
    }
    // Every line holds a letter or a record that moves the pen, so the walk
    // always gets further.
    bool holds = false;
    for (int i = d; i < end && !holds; ++i) holds = IsLineRecord(letters[static_cast<std::size_t>(i)]);
    // Happens when the first letter alone is wider than the line: it is taken anyway, since an end
    // equal to d would repeat the loop forever.
    if (!holds) {
      const int first = Next(letters, d);
      end = first < n ? first + 1 : n;
    }
    if (layout.m_Alignment > 0 && end > d) {
      int m = end - 1;
      const ZLetterInfo& last = letters[static_cast<std::size_t>(m)];
      if ((last.IsTag(kTagBreak) || last.IsTag(kTagParagraph)) && m > d) --m;
      long long shift = static_cast<long long>(limit) - letters[static_cast<std::size_t>(m)].m_X;
      if (layout.m_Alignment == 1) shift /= 2;
      for (int i = d; i <= m; ++i) {
        int& x = letters[static_cast<std::size_t>(i)].m_X;
        x = SaturateInt(x + shift);
      }
    }
    lines.push_back(ZLineRecord{end, 0, 0});
    d = end;
    firstLine = nextFirst;
  } while (d < n);
}

void ComputeLineMetrics(std::vector<ZLetterInfo>& letters, std::vector<ZLineRecord>& lines, int defaultHeight,
                        int feed, int baseline) {
  // lines must come from BreakLines, as an empty list would wrap this count around.
  const std::size_t count = lines.size() - 1;
  std::vector<int> feeds(lines.size());
  for (std::size_t i = 0; i < count; ++i) {
    int height = 0;
    bool anyLetter = false;
    for (int k = lines[i].m_First; k < lines[i + 1].m_First; ++k) {
      const ZLetterInfo& r = letters[static_cast<std::size_t>(k)];
      if (r.IsTag()) {
        // The last feed tag in a line decides for that whole line and for those after it.
        if (r.m_TagId == kTagFeed) feed = r.m_Value[0];
        continue;
      }
      if (!anyLetter || r.m_Height > height) height = r.m_Height;
      anyLetter = true;
    }
    lines[i].m_Height = anyLetter ? height : defaultHeight;
    feeds[i] = feed;
  }
  // The closing record stands in as the line after the last one, so the last gap can be computed
  // too.
  lines[count].m_Height = defaultHeight;
  feeds[count] = feed;
  for (std::size_t i = 0; i < count; ++i)
    lines[i].m_Gap = SaturateInt(feeds[i] > 0 ? static_cast<long long>(feeds[i]) - lines[i + 1].m_Height
                                              : -static_cast<long long>(feeds[i]));
  for (std::size_t i = 0; i < count; ++i) {
    for (int k = lines[i].m_First; k < lines[i + 1].m_First; ++k) {
      ZLetterInfo& r = letters[static_cast<std::size_t>(k)];
      // Letters stand on the bottom of their line, raised by the baseline in force: height 14 in a
      // line of 28 with baseline 4 gives y = 10. Unlike a feed, a baseline tag affects only the
      // letters after it.
      if (r.IsTag(kTagBaseline))
        baseline = r.m_Value[0];
      else if (!r.IsTag())
        r.m_Y = SaturateInt(static_cast<long long>(lines[i].m_Height) - r.m_Height - baseline);
    }
  }
}
