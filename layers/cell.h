// One image slot of a cell control: a plane (shared with every cell that
// loaded the same file), the part of it the cell stands for, and how the
// cell is drawn for a draw handle. Effect cells have no image and change
// the screen under them instead.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "graphics/dib_plane.h"
#include "layers/draw_info.h"
#include "text/text_draw_info.h"

class ZCell {
 public:
  ZCell() = default;
  ZCell(const ZCell&) = delete;
  ZCell& operator=(const ZCell&) = delete;

  // Drops the plane and every image setting; key, id and the default draw
  // parameters stay.
  void Clear();
  // Back to the state of a new cell, for a record taken again; the key and
  // the id are the taker's to set.
  void Renew();
  // rect: the part of the plane the cell shows; none: the whole plane, or
  // the screen for an effect cell or a cell without a plane.
  void SetRect(const RECT* rect);
  const RECT* GetSrcRect() const { return m_SrcRect ? &*m_SrcRect : nullptr; }
  // The screen rectangle a handle with these parameters covers, before
  // any clip.
  RECT GetScreenBox(const ZDrawInfo& info, int controlX, int controlY) const;
  // Draws for one handle into the target, inside the dirty rectangle.
  void Draw(CDIBPlane& target, const ZDrawInfo& info, int controlX, int controlY,
            const RECT& dirty);

  std::shared_ptr<CDIBPlane> m_Plane;
  std::string m_FileName;
  int m_Width = 0;
  int m_Height = 0;
  std::optional<RECT> m_SrcRect;
  int m_OffsetX = 0;
  int m_OffsetY = 0;
  bool m_Keyed = false;
  bool m_Effect = false;
  bool m_Composite = false;
  int m_BaseCell = 0;
  int m_MaskCell = 0;
  int m_Key = 0;
  int m_Id = 0;
  ZTextDrawInfo m_TextInfo;
  bool m_HasTextInfo = false;
  // The plane is still as the cell's letter was made, and other cells of an
  // equal letter may hold the same plane: the cell control gives the cell
  // its own copy before anything changes it.
  bool m_LetterPlane = false;
  ZDrawInfo m_DefaultInfo;
  // Scratch plane of the cell's size for the colour-effect paths.
  std::unique_ptr<CDIBPlane> m_WorkPlane;
  int m_WorkWidth = 0;
  int m_WorkHeight = 0;

 private:
  CDIBPlane& WorkPlane();
  void DrawImage(CDIBPlane& target, const ZDrawInfo& info, int x, int y, const RECT& dirty);
  void DrawEffect(CDIBPlane& target, const ZDrawInfo& info, int x, int y, const RECT& dirty);

  // The colour the work plane of an effect cell was last filled with.
  std::optional<uint32_t> m_WorkFill;
};

// rect := its intersection with other; false when that is empty.
bool IntersectClip(RECT* rect, const RECT& other);

namespace zvn {
// Writes the exact 32-bit value into rect (cut to the plane), with no
// meaning given to any value.
void FillPixels(CDIBPlaneImpl& plane, const RECT* rect, uint32_t value);
}  // namespace zvn
