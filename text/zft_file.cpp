/*
 * Answers each text record with either a cell of a loaded graphic font or a line set in a font
 * face. Measuring and rendering both ask FindGraphicGlyph first and turn to FaceOf and m_Fonts
 * when it finds no cell; DrawGlyph has no such second way. AddLoad fills m_CellControls and
 * m_GlyphTables in step, and the font number less 2 indexes both. A graphic font has to be loaded
 * before a record names it, or the record is set in the user's face.
 */
#include "text/zft_file.h"

#include <algorithm>
#include <string_view>

#include "layers/cell_definitions.h"
#include "platform/cp932.h"
#include "platform/error_logger.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/fixed.h"
#include "script/script_file.h"

namespace {

// Samples along each side of a pixel: level 2 or above gives 4, so RenderText averages 16 samples
// into one pixel.
int Scale(int level) { return level <= 0 ? 1 : level == 1 ? 2 : 4; }

// The text up to its first line feed, cut to the longest whole letters
// within the byte limit.
std::string_view LineOf(const std::string& text) {
  std::string_view line(text);
  line = line.substr(0, line.find('\n'));
  std::size_t end = 0;
  while (end < line.size()) {
    const std::size_t next = end + zvn::CharLength(line, end);
    // Tested before end moves: with 254 bytes taken, a double-byte letter would reach 256, so the
    // line stops at 254.
    if (next > ZZftFile::kMaxTextBytes) break;
    end = next;
  }
  return line.substr(0, end);
}

bool IsDoubleByte(const std::string& text) { return !text.empty() && zvn::CharLength(text, 0) == 2; }

// Key of a letter: its first byte and, for a double-byte letter, its second.
bool LetterKey(const std::string& text, unsigned char* first, unsigned char* second) {
  if (text.empty()) return false;
  *first = static_cast<unsigned char>(text[0]);
  *second = zvn::IsLeadByte(text[0]) && text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
  return true;
}

}  // namespace

void ZZftGlyphTable::Add(const std::string& text, int cell, int advance) {
  unsigned char first = 0, second = 0;
  if (!LetterKey(text, &first, &second)) return;
  m_Entries[first].push_back(ZZftGlyphEntry{second, cell, advance});
}

void ZZftGlyphTable::Find(const std::string& text, int* cell, int* advance) const {
  *cell = -1;
  *advance = -1;
  unsigned char first = 0, second = 0;
  if (!LetterKey(text, &first, &second)) return;
  const std::vector<ZZftGlyphEntry>& list = m_Entries[first];
  // Add only appends, so a repeated letter keeps all its entries and the walk from the back meets
  // the last one first. If that one has cell -1, it hides an earlier usable cell and the face
  // draws the letter.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->m_SecondByte != second) continue;
    *cell = it->m_Cell;
    *advance = it->m_Advance;
    return;
  }
}

ZZftFile::ZZftFile(const std::string& textFont) : m_TextFont(textFont) {}

// Frees the cell controls last loaded first, an order the vector's own destructor does not
// promise.
ZZftFile::~ZZftFile() {
  while (!m_CellControls.empty()) m_CellControls.pop_back();
}

void ZZftFile::AddLoad(const std::string& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  // With no dot, dot + 1 would wrap to 0 and a file named just zft would pass, hence the npos
  // test.
  if (dot == std::string::npos || zvn::AsciiLower(fileName.substr(dot + 1)) != "zft") {
    ErrorLogger().Out("ZZftFile::AddLoad()");
    return;
  }
  ZScriptFile file;
  // A file that fails here takes no font number; the next one that loads gets it.
  if (!file.Load(fileName, -1)) {
    ReportFileNotFound(fileName);
    return;
  }
  auto cells = std::make_unique<ZCellControl>();
  LoadCellDefinitions(file, *cells, 0);

  ZZftGlyphTable table;
  ZFixed n = 0;
  file.GetNumber("#FTT", n, 0);
  table.m_Kind = zvn::FixedToInt(n);
  file.GetNumber("#FSF", n, 0);
  table.m_Fallback = zvn::FixedToInt(n);

  struct Entry {
    std::string text;
    int cell = -1;
    int advance = -1;
  };
  // The three lists pair up by position and $FTL sets the count: surplus numbers are not read, and
  // entries past the end of a shorter list keep -1.
  std::vector<Entry> entries;
  file.SelectDefinition("$FTL");
  for (std::string text; file.NextString(text, "");) entries.push_back(Entry{text});
  file.SelectDefinition("#FTG");
  for (std::size_t i = 0; i < entries.size() && file.NextNumber(n, 0); ++i) entries[i].cell = zvn::FixedToInt(n);
  file.SelectDefinition("#FTP");
  for (std::size_t i = 0; i < entries.size() && file.NextNumber(n, 0); ++i) entries[i].advance = zvn::FixedToInt(n);
  for (Entry& e : entries) {
    if (e.cell >= cells->GetCellCount()) {
      ErrorLogger().Out("%s: the glyph %s names cell %d, which the font has not; its fallback face draws it.",
                        fileName.c_str(), e.text.c_str(), e.cell);
      e.cell = -1;
    }
    table.Add(e.text, e.cell, e.advance);
  }
  m_CellControls.push_back(std::move(cells));
  m_GlyphTables.push_back(std::move(table));
}

ZCellControl* ZZftFile::GetCellControl(int font) {
  if (font < 2 || font - 2 >= GetGraphicFontCount()) return nullptr;
  return m_CellControls[font - 2].get();
}

std::string ZZftFile::GetFontName(int font) const {
  if (font == 0) return "ＭＳ ゴシック"_sj;
  if (font == 1) return "ＭＳ 明朝"_sj;
  if (font >= 2 && font - 2 < static_cast<int>(m_GlyphTables.size())) {
    const int fallback = m_GlyphTables[font - 2].m_Fallback;
    // Only a fallback below 2 is followed, so the recursion is one step deep and two graphic fonts
    // naming each other cannot loop.
    if (fallback < 2) return GetFontName(fallback);
  }
  return m_TextFont;
}

bool ZZftFile::FindGraphicGlyph(const ZTextDrawInfo& record, GraphicGlyph* glyph) {
  ZCellControl* cells = GetCellControl(record.m_Font);
  if (!cells) return false;
  const ZZftGlyphTable& table = m_GlyphTables[record.m_Font - 2];
  int cell = -1, advance = -1;
  table.Find(record.m_Text, &cell, &advance);
  if (cell < 0) return false;
  glyph->cells = cells;
  // Points into m_GlyphTables, which a later AddLoad may reallocate, so a GraphicGlyph is for use
  // at once.
  glyph->table = &table;
  glyph->cell = cell;
  const int size = record.m_Size;
  if (advance >= 0) {
    // An advance of 600 at size 24 gives 14400 / 1000 = 14 pixels. The product is taken in long
    // long and capped so that large values cannot overflow int.
    glyph->width = static_cast<int>(std::min<long long>(static_cast<long long>(advance) * size / 1000, 1 << 20));
  } else {
    glyph->width = IsDoubleByte(record.m_Text) ? size : size / 2;
  }
  return true;
}

void ZZftFile::GetTextExtent(const ZTextDrawInfo& record, int* width, int* height, int* kind) {
  GraphicGlyph glyph;
  if (FindGraphicGlyph(record, &glyph)) {
    *kind = glyph.table->m_Kind;
    if (*kind == 1) {
      glyph.cells->CellGetSize(glyph.cell, width, height);
    } else {
      *width = glyph.width;
      *height = record.m_Size;
    }
    return;
  }
  *kind = -1;
  GetGdiTextExtent(width, height, record);
}

bool ZZftFile::FaceOf(const ZTextDrawInfo& record, int* face, zvn::ZGlyphStyle* style) {
  if (record.m_Size < 1) return false;
  *face = m_Fonts.FindFace(GetFontName(record.m_Font));
  style->size = record.m_Size;
  style->level = record.m_Antialias;
  style->bold = record.m_Bold;
  style->italic = record.m_Italic;
  style->underline = record.m_Underline;
  style->strikeOut = record.m_StrikeOut;
  return *face >= 0;
}

void ZZftFile::GetGdiTextExtent(int* width, int* height, const ZTextDrawInfo& record) {
  *width = *height = 0;
  const std::string_view line = LineOf(record.m_Text);
  int face = -1;
  zvn::ZGlyphStyle style;
  if (line.empty() || !FaceOf(record, &face, &style)) return;
  *width = m_Fonts.Measure(face, style, line) + (style.italic ? style.size / 4 : 0);
  *height = style.size;
}

void ZZftFile::RenderText(CDIBPlane& glyphPlane, const ZTextDrawInfo& record, int* width, int* height) {
  *width = *height = 0;
  CDIBPlaneImpl& plane = glyphPlane.Impl();
  if (!plane.GetPixels()) return;
  GraphicGlyph glyph;
  if (FindGraphicGlyph(record, &glyph)) {
    const int d = Scale(record.m_Antialias);
    // The plane must hold d samples per pixel each way, so the letter is limited to what fits: at
    // d = 4 a plane 80 wide allows w = 20.
    const int w = std::min(glyph.width, plane.GetWidth() / d), h = std::min(record.m_Size, plane.GetHeight() / d);
    if (w <= 0 || h <= 0) return;
    const SIZE scaled{d * w, d * h};
    glyph.cells->CellBltTo(glyph.cell, glyphPlane, 0, 0, &scaled);
    // The mask's blue byte is the coverage; d x d samples make one pixel,
    // written in place (each pixel's samples lie at or after it).
    for (int y = 0; y < h; ++y) {
      uint32_t* out = plane.GetRow(y);
      for (int x = 0; x < w; ++x) {
        unsigned sum = 0;
        for (int sy = 0; sy < d; ++sy) {
          const uint32_t* row = plane.GetRow(y * d + sy) + x * d;
          for (int sx = 0; sx < d; ++sx) sum += row[sx] & 0xFF;
        }
        out[x] = sum / static_cast<unsigned>(d * d);
      }
    }
    // Samples left outside the w x h result would otherwise read as coverage. With d = 1 both
    // rectangles are empty.
    RECT right{w, 0, d * w, h}, below{0, h, d * w, d * h};
    plane.Clear(0, &right);
    plane.Clear(0, &below);
    *width = w;
    *height = h;
    return;
  }
  const std::string_view line = LineOf(record.m_Text);
  int face = -1;
  zvn::ZGlyphStyle style;
  if (line.empty() || !FaceOf(record, &face, &style)) return;
  *width = m_Fonts.Render(face, style, line, plane.GetPixels(), plane.GetPitch() / 4, plane.GetWidth(),
                          plane.GetHeight(), 0, 0);
  *height = style.size;
}

void ZZftFile::DrawGlyph(CDIBPlane& target, const ZTextDrawInfo& record, int x, int y) {
  GraphicGlyph glyph;
  // The kind is not tested here, so the caller picks the kind-1 letters, which GetTextExtent
  // reports.
  if (FindGraphicGlyph(record, &glyph)) glyph.cells->CellBltTo(glyph.cell, target, x, y, nullptr);
}
