// One step of a laid-out page: a letter to draw, an event to act on, a line
// end, the text end or the terminator.
#pragma once

#include <string>

#include "text/text_draw_info.h"

struct ZTextTag {
  int m_Id = 0;
  int m_Value[4] = {0, 0, 0, 0};
  std::string m_String;
};

struct ZTextItem {
  enum Kind : int { kReset = -1, kTag = 0, kLetter = 1, kLineEnd = 2, kTextEnd = 3, kTerminator = 4 };

  int m_Kind = kReset;
  int m_LineHeight = 0;
  int m_LineGap = 0;
  char m_SelectItem = 0;
  ZTextTag m_Tag;
  // The attributes in force, the letter's text and ruby, its x and y.
  ZTextDrawInfo m_Draw;
  int m_Width = 0;
  int m_Height = 0;
  char m_FirstOnLine = 0;
};
