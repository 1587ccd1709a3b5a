// The draw record of one piece of text: font, size, colours, styles and
// ruby. Cells keep a copy of the record that rendered them so that an equal
// record reuses their pixels.
//
// Until the text renderer is part of the build a record measures 0 by 0,
// draws nothing and equals no other record, so a text cell shows nothing.
#pragma once

#include <string>
#include <vector>

class CDIBPlane;

class ZTextDrawInfo {
 public:
  ZTextDrawInfo() { Reset(); }

  void Reset() {
    m_Antialias = 0;
    m_X = 0;
    m_Y = 0;
    m_Size = 28;
    m_Color = 0xFFFFFF;
    m_EdgeColor = 0;
    m_SecondColor = 0;
    m_Font = -1;
    m_Bold = m_Italic = m_Underline = m_StrikeOut = 0;
    m_UseSecondColor = m_Shadow = m_Outline = m_FadeIn = 0;
    m_ShadowX = 1;
    m_ShadowY = 1;
    m_SecondSize = 28;
    m_Text.clear();
    m_Speed = -1;
    m_Ruby.clear();
  }

  bool IsSame(const ZTextDrawInfo&) const { return false; }
  void Measure(int* width, int* height) const {
    *width = 0;
    *height = 0;
  }
  void Draw(CDIBPlane&) const {}

  int m_Antialias;
  int m_X;
  int m_Y;
  int m_Size;
  // 0x00BBGGRR.
  int m_Color;
  int m_EdgeColor;
  int m_SecondColor;
  int m_Font;
  char m_Bold;
  char m_Italic;
  char m_Underline;
  char m_StrikeOut;
  char m_UseSecondColor;
  char m_Shadow;
  char m_Outline;
  // F: a cell rendered from the record fades in.
  char m_FadeIn;
  int m_ShadowX;
  int m_ShadowY;
  int m_SecondSize;
  std::string m_Text;
  int m_Speed;
  std::vector<std::string> m_Ruby;
};
