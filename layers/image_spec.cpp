/*
 * Splits an image name into its folder, load option and file or fill part, then carries the result
 * out on a run of cells. ParseImageSpec only fills the record and touches no cell, so
 * LoadImageSpec can give up on a bad name before anything has changed. For each cell the plane
 * comes first, then the draw mode and the colour key, which may be read from a pixel of that
 * plane.
 */
#include "layers/image_spec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/dib_plane_impl.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "platform/cp932.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/field_readers.h"

namespace {

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// Caps at the largest int, so a huge number can't turn negative and slip under the size limit.
int ToInt(uint32_t v) { return static_cast<int>(std::min<uint32_t>(v, 0x7FFFFFFF)); }

// Length of the folder part: up to the last separator before the first ':'
// (not a drive letter's) or '<'.
size_t FolderLength(const std::string& name) {
  size_t i = name.compare(0, 2, "::") == 0 ? 2 : 0;
  size_t folder = 0;
  while (i < name.size()) {
    const char ch = name[i];
    if ((ch == ':' && i != 1) || ch == '<') break;
    if (ch == '\\' || ch == '/') folder = i + 1;
    // Steps over whole characters: the second byte of a two-byte CP932 character may equal a
    // backslash.
    i += zvn::CharLength(name, i);
  }
  return folder;
}

// Reads '<' w ['*' h] [':' RRGGBB [':' alpha]] after the '<'.
void ParseFill(const char* p, ZImageSpec* spec) {
  uint32_t w = static_cast<uint32_t>(spec->m_Width), h = static_cast<uint32_t>(spec->m_Height);
  p = ParseUnsigned(p, w);
  // Without '*' the height stays at what the spec already had, the screen's: a lone 320 gives a
  // fill 320 wide and as high as the screen.
  if (*p == '*') p = ParseUnsigned(p + 1, h);
  spec->m_Width = ToInt(w);
  spec->m_Height = ToInt(h);
  if (*p != ':') return;
  uint32_t colour = 0;
  p = ParseHexRGB(p + 1, colour);
  spec->m_Color = colour;
  if (*p != ':') return;
  const char* digits = SkipBlanks(p + 1);
  if (*digits < '0' || *digits > '9') return;
  uint32_t alpha = 0;
  ParseUnsigned(digits, alpha);
  alpha = std::min<uint32_t>(alpha, 255);
  // FF8000 with alpha 128 becomes 0x80FF8000. A fill with alpha also drops a colour key that the
  // option asked for.
  spec->m_Color = (colour & 0xFFFFFF) | alpha << 24;
  spec->m_Alpha = true;
  spec->m_KeyKind = 0;
}

}  // namespace

bool ParseImageSpec(const std::string& name, ZImageSpec* spec) {
  *spec = ZImageSpec();
  spec->m_Width = zvn::GetScreenWidth();
  spec->m_Height = zvn::GetScreenHeight();
  const size_t folderLength = FolderLength(name);
  const char* p = name.c_str() + folderLength;
  // For C:\img\:@3,5:a.bmp the folder ends after img\, the key comes from pixel 3, 5 and the file
  // is C:\img\a.bmp.
  if (*p == ':' || *p == '|') {
    p = SkipBlanks(p + 1);
    if (*p != '\0') {
      switch (*p) {
        case '+':
          spec->m_DrawMode = 1;
          break;
        case '-':
          spec->m_DrawMode = 2;
          break;
        case '@': {
          uint32_t x = 0, y = 0;
          const char* q = SkipBlanks(ParseUnsigned(p + 1, x));
          if (*q == ',') ParseUnsigned(q + 1, y);
          spec->m_KeyKind = 1;
          spec->m_KeyX = ToInt(x);
          spec->m_KeyY = ToInt(y);
          break;
        }
        case '&':
          spec->m_KeyKind = 2;
          ParseHexColorRef(p + 1, spec->m_KeyColor);
          break;
        default:
          ReportErrorF("%s%s", "画像の読み込みオプションに誤りがあります."_sj, name.c_str());
          return false;
      }
      // The option runs to the next ':'; without one nothing is left.
      const char* end = std::strchr(p, ':');
      p = end ? end + 1 : p + std::strlen(p);
    }
  }
  if (*p == '\0') {
    spec->m_Width = 1;
    spec->m_Height = 1;
    spec->m_Color = 0;
    spec->m_Alpha = true;
    spec->m_KeyKind = 0;
    return true;
  }
  if (*p != '<') {
    spec->m_FileName = name.substr(0, folderLength) + p;
    return true;
  }
  ParseFill(p + 1, spec);
  if (spec->m_Width > kMaxPlaneSide || spec->m_Height > kMaxPlaneSide) {
    ReportErrorF("%s%s", "塗り潰し画像の大きさが不正です."_sj, name.c_str());
    return false;
  }
  return true;
}

SIZE LoadImageSpec(int first, int end, const std::string& name, ZCellControl& cells) {
  ZImageSpec spec;
  if (!ParseImageSpec(name, &spec)) return SIZE{0, 0};
  // In 64 bits, so that first + 1 can't overflow. An end at or below first, but not negative,
  // leaves the loop without a cell.
  const int64_t last = end < 0 ? int64_t{first} + 1 : end;
  SIZE size{spec.m_Width, spec.m_Height};
  for (int64_t i = first; i < last; ++i) {
    const int c = static_cast<int>(i);
    if (spec.m_FileName.empty()) {
      // One plane for the run, as for a file: a run of screen-sized fills
      // would otherwise cost a plane per cell.
      if (c == first) {
        cells.CellCreateFill(c, spec.m_Width, spec.m_Height, spec.m_Color, spec.m_Alpha);
      } else {
        cells.CellSharePlane(c, first);
      }
    } else {
      cells.CellLoad(c, spec.m_FileName);
    }
    if (spec.m_DrawMode != 0) cells.CellSetDrawMode(c, spec.m_DrawMode);
    switch (spec.m_KeyKind) {
      case 1:
        cells.CellSetKeyFromPixel(c, spec.m_KeyX, spec.m_KeyY);
        cells.CellSetKeyed(c, true);
        break;
      case 2:
        cells.CellSetKeyColor(c, spec.m_KeyColor);
        cells.CellSetKeyed(c, true);
        break;
      default:
        // Turned off explicitly, so the result doesn't depend on a key set for the cell before.
        cells.CellSetKeyColor(c, 0);
        cells.CellSetKeyed(c, false);
        break;
    }
  }
  // A file's size is known only once it is loaded; until here size holds the screen's.
  if (!spec.m_FileName.empty()) cells.CellGetSize(first, &size.cx, &size.cy);
  return size;
}
