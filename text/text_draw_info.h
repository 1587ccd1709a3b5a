// The draw record of one piece of text: font, size, colours, styles and
// ruby. Cells keep a copy of the record that rendered them so that an equal
// record reuses their pixels.
//
// Records measure and draw themselves through one renderer that the engine
// (or a test) sets; without one they measure 0 by 0 and draw nothing. The
// header stands alone so that the layers link nothing of the renderer.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CDIBPlane;
class ZTextDrawInfo;

class ZTextRendererInterface {
 public:
  virtual ~ZTextRendererInterface() = default;
  virtual void Measure(const ZTextDrawInfo& record, int* width, int* height) = 0;
  // Paints at the plane's origin; the plane is normally of the measured size.
  virtual void Draw(const ZTextDrawInfo& record, CDIBPlane& plane) = 0;
};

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

  // Equal in everything that drawing reads: position, F, second size and
  // speed are not compared.
  bool IsSame(const ZTextDrawInfo& o) const {
    return m_Text == o.m_Text && m_Color == o.m_Color && m_EdgeColor == o.m_EdgeColor &&
           m_SecondColor == o.m_SecondColor && m_Bold == o.m_Bold && m_Italic == o.m_Italic &&
           m_Underline == o.m_Underline && m_StrikeOut == o.m_StrikeOut && m_Size == o.m_Size &&
           m_Font == o.m_Font && m_Antialias == o.m_Antialias && m_UseSecondColor == o.m_UseSecondColor &&
           m_Shadow == o.m_Shadow && m_Outline == o.m_Outline && m_ShadowX == o.m_ShadowX &&
           m_ShadowY == o.m_ShadowY && m_Ruby == o.m_Ruby;
  }
  // A hash of what IsSame compares, so that equal records hash alike.
  std::size_t Hash() const {
    std::size_t h = std::hash<std::string>()(m_Text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    for (int v : {m_Color, m_EdgeColor, m_SecondColor, m_Size, m_Font, m_Antialias, m_ShadowX, m_ShadowY})
      mix(static_cast<std::size_t>(v));
    mix(static_cast<std::size_t>(m_Bold) | m_Italic << 1 | m_Underline << 2 | m_StrikeOut << 3 |
        m_UseSecondColor << 4 | m_Shadow << 5 | m_Outline << 6);
    for (const std::string& r : m_Ruby) mix(std::hash<std::string>()(r));
    return h;
  }
  void Measure(int* width, int* height) const {
    *width = 0;
    *height = 0;
    if (Renderer()) Renderer()->Measure(*this, width, height);
  }
  void Draw(CDIBPlane& plane) const {
    if (Renderer()) Renderer()->Draw(*this, plane);
  }

  // The renderer every record measures and draws with; nullptr: none.
  static void SetRenderer(ZTextRendererInterface* renderer) { Renderer() = renderer; }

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

 private:
  static ZTextRendererInterface*& Renderer() {
    static ZTextRendererInterface* renderer = nullptr;
    return renderer;
  }
};
