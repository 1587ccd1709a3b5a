// What the text window and the dialog share: the display state of a page
// (ZTextPage) and the layer file around it (ZTextPageFile) with its text
// control and the steps both take: the
// frame cells, the definition lines, putting a letter into a cell and the
// choices a text ending in "?" makes.
#pragma once

#include <string>
#include <vector>

#include "text/label_layer_file.h"
#include "text/text_control.h"

struct ZTextChoice {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool enabled = false;
};

// One #TAI entry: an id, its group and its main, in and out animations.
struct ZTextAniEntry {
  int id = -1;
  int group = -1;
  int main = -1;
  int in = -1;
  int out = -1;
};

// The text animation a frame cell shows; phase 0 main, 1 in, 2 idle, 3 out.
struct ZTextAniState {
  int id = -1;
  int nextId = -1;
  int group = -1;
  int nextGroup = -1;
  int x = 0;
  int y = 0;
  int nextX = 0;
  int nextY = 0;
  int phase = 0;
};

struct ZTextPage {
  // States.
  static constexpr int kFinished = -1;
  static constexpr int kTyping = 0;
  static constexpr int kTimedWait = 1;
  static constexpr int kClickWait = 2;
  static constexpr int kPageEndWait = 3;
  static constexpr int kScrolling = 4;
  static constexpr int kChoice = 5;

  // Everything but the frame handles and the icon height.
  void Reset();
  int FindAniEntry(int id) const;
  // Both per-line tables grow with -1 as needed.
  void SetLineCell(int line, int cellKey, int handleKey);
  int GetLineCell(int line) const;
  int GetLineHandle(int line) const;

  int m_TextHandleId = -1;
  int m_State = kFinished;
  std::vector<int> m_FrameIds;
  int m_Wait = 0;
  // After a timed wait: 0 typing, 1 scrolling, 2 scrolling after the
  // line-over pause.
  int m_AfterWait = 0;
  int m_LetterInterval = 0;
  int m_ClickSkip = 0;
  int m_LettersSinceWait = 0;
  int m_LineNumber = 0;
  int m_LineY = 0;
  bool m_Stop = false;
  int m_VoiceStopMode = 1;
  bool m_VoiceFlag = false;
  int m_HistoryColour = 0xADDEFF;
  std::vector<ZTextChoice> m_Choices;
  int m_ChoiceY = 0;
  int m_ChoiceHeight = 0;
  bool m_ChoiceEnabled = false;
  int m_IconId = -1;
  std::vector<int> m_IconX;
  std::vector<int> m_IconY;
  // Only #TIM gives one; without it the icon is not centred.
  int m_IconHeight = 0;
  // 0 after the text, 1 at the #TIF positions, 2 after the text (#TIM).
  int m_IconMode = 0;
  int m_IconAnim[2] = {0, 1};
  int m_AniWaitCell = -1;
  std::vector<ZTextAniEntry> m_AniTable;
  std::vector<ZTextAniState> m_AniStates;
  std::vector<int> m_LineCells;
  std::vector<int> m_LineHandles;
  // The kind of the item stepped before (a line end after a line end is
  // dropped).
  int m_PrevKind = ZTextItem::kReset;
  bool m_SkipActive = false;
  // A left click taken by the click skip this frame; the click's
  // outside-click result arrives the next frame and must not also pass
  // the wait the skip ran into.
  bool m_ClickSkipClick = false;
  bool m_IgnoreOutsideClick = false;
};

class ZTextPageFile : public ZLabelLayerFile {
 public:
  const ZTextPage& Page() const { return m_Page; }
  const TextControl& Control() const { return m_Control; }

 protected:
  // The file read, its cells built, the frame cells' handles made and the
  // definition lines read into the control and the page. False when the
  // file has nothing to show.
  bool LoadPage(const std::string& fileName, bool dialog);
  // One reset record per role from 10 to 199 (the text window's 22, 23,
  // 33 and 37 toggles), filled from the button lines; then set on the
  // handles.
  void MakeButtons(bool dialog);
  void AttachLabels();

  // The letter item into a new cell and handle of the current line.
  void PutLetter(const ZTextItem& item);
  void RecordChoice();
  void GrowChoice();
  // Choice i becomes button 100 + i; false when none of them can be
  // clicked (no choice, or none with a button and enabled).
  bool MakeChoiceButtons(const char* caller);
  // The letters of every line up to the current one deleted.
  void DeleteLines();
  void AnimPlayOn(int handleId, int anime, int x, int y);
  int HandleOfCell(int cell) const;

  TextControl m_Control;
  ZTextPage m_Page;
  // One role per cell (#TFC).
  std::vector<int> m_Roles;

 private:
  void ReadFrameCells(bool dialog);
  void ReadDefinitions(bool dialog);
};
