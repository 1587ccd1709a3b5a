/*
 * Keeps a table of picture cells and a table of draw handles, and draws the cells that the handles
 * show. A handle is one index into four parallel vectors, for shown cell, draw settings, animation
 * and button, which must grow and shrink together. Pixels sit in shared planes, so cells with the
 * same file or equal text can hold one plane, and OwnPlane separates a letter plane before it is
 * changed. Handles hold bare pointers to cells, so a cell has to be taken off them before it is
 * removed. Update advances buttons, animations and fades; Draw then repaints only the rectangles
 * the dirty grid reports.
 */
#include "layers/cell_control.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "graphics/dirty_grid.h"
#include "graphics/zga.h"
#include "layers/cell_blits.h"
#include "layers/draw_context.h"
#include "layers/image_spec.h"
#include "platform/error_logger.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

// The id after `last` that `used` does not report, from 1 upward; ids above
// maxId are known to be free without a search.
template <class Used>
int NextFreeId(int last, int maxId, Used used) {
  int id = last;
  for (;;) {
    // Going past INT_MAX starts again at 1, so 0 is never given out. With last and maxId both 7
    // the answer is 8 without a search; after the wrap the ids are searched one by one.
    id = id >= INT_MAX || id < 1 ? 1 : id + 1;
    if (id > maxId || !used(id)) return id;
  }
}

// The lowest key of 0 and up that none of the records holds; of n records
// it is at most n, so larger and negative keys cannot matter.
template <class Records>
int LowestFreeKey(const Records& records) {
  // One slot more than there are records, so at least one stays free: keys 0, 1 and 3 give 2, no
  // records give 0.
  std::vector<bool> taken(records.size() + 1);
  for (const auto& r : records) {
    const int k = r->m_Key;
    if (k >= 0 && static_cast<std::size_t>(k) < taken.size()) taken[static_cast<std::size_t>(k)] = true;
  }
  return static_cast<int>(std::find(taken.begin(), taken.end(), false) - taken.begin());
}

}  // namespace

ZCellControl::ZCellControl() {
  m_ButtonCommon.Init();
  m_ButtonState.Init();
  Reset();
}

// Handles go first, while the cells they point to still exist; deleting the cells then finds no
// handle left to clear.
ZCellControl::~ZCellControl() {
  DrawDeleteAll();
  CellDeleteAll();
}

// Puts position, visibility, order and button input back to their start values. Cells and handles
// stay.
void ZCellControl::Reset() {
  m_X = 0;
  m_Y = 0;
  m_Visible = true;
  m_SortedDrawing = false;
  m_DrawOrder.clear();
  m_ButtonState.Init();
  m_ButtonInput = false;
  m_Refocus = true;
  m_PressedButton = 0;
}

void ZCellControl::GetPos(int* x, int* y) const {
  *x = m_X;
  *y = m_Y;
}

// Refreshes twice, at the old place and at the new one, so that both areas are repainted. The clip
// rectangles hold screen positions and have to move along.
void ZCellControl::SetPos(int x, int y) {
  DrawRefreshAll();
  const int dx = x - m_X, dy = y - m_Y;
  for (auto& info : m_DrawInfos) {
    if (!info->m_Clip) continue;
    info->m_Clip->left += dx;
    info->m_Clip->right += dx;
    info->m_Clip->top += dy;
    info->m_Clip->bottom += dy;
  }
  m_X = x;
  m_Y = y;
  DrawRefreshAll();
}

void ZCellControl::SetSortedDrawing(bool on) {
  if (on == m_SortedDrawing) return;
  m_SortedDrawing = on;
  // The order list is filled only while sorting is on; DrawSortOrder returns at once when it is
  // off.
  m_DrawOrder.clear();
  DrawSortOrder();
}

// --- cells ---

ZCell* ZCellControl::Cell(int c) {
  // A wrong number is reported and gives null, so callers test the pointer before they use it.
  if (c >= 0 && c < GetCellCount()) return m_Cells[c].get();
  ReportErrorF("%s(%d)", "存在しないCG番号が指定されています."_sj, c);
  return nullptr;
}

const ZCell* ZCellControl::Cell(int c) const { return const_cast<ZCellControl*>(this)->Cell(c); }

// Returns the number of the first new cell, the others following it, or -1 when n is not positive.
int ZCellControl::CellAdd(int n, int key) {
  if (n <= 0) return -1;
  const int first = GetCellCount();
  // With no cells left no id is in use, so the bound can drop to 0. It must never be lower than an
  // id in use, because NextFreeId takes ids above it without looking.
  if (m_Cells.empty()) m_CellIdBound = 0;
  for (int i = 0; i < n; ++i) {
    std::unique_ptr<ZCell> cell = TakeSpare(m_SpareCells, &ZCell::Renew);
    cell->m_Key = key;
    cell->m_Id = NextFreeId(m_LastCellId, m_CellIdBound, [this](int id) {
      return std::any_of(m_Cells.begin(), m_Cells.end(), [id](const auto& c) { return c->m_Id == id; });
    });
    m_LastCellId = cell->m_Id;
    m_CellIdBound = std::max(m_CellIdBound, cell->m_Id);
    m_Cells.push_back(std::move(cell));
  }
  return first;
}

// Empties a cell but leaves it in the table. The text record must leave m_TextCells first: its
// hash is still needed to find the bucket, and the bucket holds a bare pointer to this cell.
void ZCellControl::ReleaseAndClear(ZCell& cell) {
  if (cell.m_HasTextInfo) {
    auto bucket = m_TextCells.find(cell.m_TextInfo.Hash());
    if (bucket != m_TextCells.end()) {
      std::erase(bucket->second, &cell);
      if (bucket->second.empty()) m_TextCells.erase(bucket);
    }
  }
  // A plane named by a file stays alive while another cell of that name
  // holds it; an unnamed plane belongs to this cell alone.
  cell.m_FileName.clear();
  cell.m_Plane.reset();
  cell.Clear();
}

// The new plane's pixels are not cleared, so callers must write the whole plane before it is
// shown.
CDIBPlane& ZCellControl::NewPlane(ZCell& cell, int w, int h) {
  cell.m_Plane = std::make_shared<CDIBPlane>();
  cell.m_Plane->CreateUncleared(w, h);
  return *cell.m_Plane;
}

// Call this before changing a cell's pixels. A letter plane held by others is copied first; one
// held by this cell alone just stops counting as a letter plane. The cell must have a plane.
CDIBPlane& ZCellControl::OwnPlane(ZCell& cell) {
  if (cell.m_LetterPlane) {
    cell.m_LetterPlane = false;
    if (cell.m_Plane.use_count() > 1) {
      // A shared letter plane is unchanged since it was made: pixels, the
      // alpha flag and otherwise a new plane's settings.
      const std::shared_ptr<CDIBPlane> shared = cell.m_Plane;
      int w = 0, h = 0;
      shared->GetSize(&w, &h);
      NewPlane(cell, w, h).BltFast(shared.get(), 0, 0, nullptr, nullptr, nullptr);
      cell.m_Plane->GetHasAlphaRef() = true;
    }
  }
  return *cell.m_Plane;
}

// An empty name frees the cell. A name the cell already holds with a plane is not loaded again.
void ZCellControl::CellLoad(int c, const std::string& name) {
  ZCell* cell = Cell(c);
  if (!cell) return;
  if (name.empty()) {
    ReleaseAndClear(*cell);
  } else if (cell->m_FileName != name || !cell->m_Plane) {
    ReleaseAndClear(*cell);
    CellLoadFile(c, name);
  }
  // Also reached when the picture was kept, so a rectangle set earlier does not outlast the load.
  cell->SetRect(nullptr);
}

void ZCellControl::CellLoadFile(int c, const std::string& name) {
  ZCell* cell = Cell(c);
  if (!cell) return;
  cell->m_LetterPlane = false;
  // A file that another cell holds is not read again: both cells then point to one plane.
  for (const auto& other : m_Cells) {
    if (other->m_Plane && other->m_FileName == name) {
      cell->m_Plane = other->m_Plane;
      cell->m_FileName = name;
      return;
    }
  }
  // Loading into a plane other cells still show would change their
  // picture too.
  if (!cell->m_Plane || cell->m_Plane.use_count() > 1) cell->m_Plane = std::make_shared<CDIBPlane>();
  cell->m_FileName = name;
  if (LoadPlaneFile(cell->m_Plane->Impl(), name, false) != 0) {
    ReportErrorF("%s%s", name.c_str(), "が見つかりません."_sj);
  }
}

void ZCellControl::CellLoadSpec(int c, const std::string& spec) { LoadImageSpec(c, -1, spec, *this); }

// Replaces the cell with w x h pixels of 4 bytes each read from the stream. A short stream is not
// an error.
void ZCellControl::CellReadPixels(int c, int w, int h, bool alpha, std::istream& in) {
  ZCell* cell = Cell(c);
  if (!cell) return;
  ReleaseAndClear(*cell);
  CDIBPlane& plane = NewPlane(*cell, w, h);
  plane.GetHasAlphaRef() = alpha;
  if (plane.GetPixels()) {
    // Row by row into the plane; what the stream lacks stays 0.
    bool more = true;
    for (int y = 0; y < h; ++y) {
      char* row = reinterpret_cast<char*>(plane.Impl().GetRow(y));
      const std::streamsize want = static_cast<std::streamsize>(w) * 4;
      std::streamsize got = 0;
      if (more) {
        in.read(row, want);
        got = in.gcount();
        more = got == want;
      }
      // Needed because the plane starts uncleared. With w = 2 a row wants 8 bytes; if 5 arrive,
      // bytes 5 to 7 become 0, and so do the rows after it, for which nothing more is read.
      std::fill(row + got, row + want, 0);
    }
  }
  cell->SetRect(nullptr);
  cell->m_Keyed = false;
}

void ZCellControl::CellCreateFill(int c, int w, int h, uint32_t colour, bool alpha) {
  ZCell* cell = Cell(c);
  if (!cell) return;
  ReleaseAndClear(*cell);
  CDIBPlane& plane = NewPlane(*cell, w, h);
  zvn::FillPixels(plane.Impl(), nullptr, colour);
  plane.GetHasAlphaRef() = alpha;
  cell->SetRect(nullptr);
}

// An effect cell holds no plane, so code that needs pixels has to test m_Plane first.
void ZCellControl::CellCreateEffect(int c) {
  ZCell* cell = Cell(c);
  if (!cell) return;
  ReleaseAndClear(*cell);
  cell->m_Effect = true;
  cell->SetRect(nullptr);
}

// Makes a cell of drawn text. Equal text is not drawn twice: the hash finds candidates, and the
// cell found gives its pixels.
void ZCellControl::CellCreateText(int c, const ZTextDrawInfo& record) {
  ZCell* cell = Cell(c);
  if (!cell) return;
  // Comes before the search, so the cell cannot find its own old record as a match.
  ReleaseAndClear(*cell);
  // The cell whose pixels came from an equal record. There is at most one:
  // an equal record drawn later copies that cell and keeps no record.
  const std::size_t hash = record.Hash();
  const ZCell* same = nullptr;
  auto bucket = m_TextCells.find(hash);
  if (bucket != m_TextCells.end()) {
    for (const ZCell* other : bucket->second) {
      // Different records can have the same hash, so the full comparison decides.
      if (other->m_Plane && other->m_TextInfo.IsSame(record)) same = other;
    }
  }
  if (same && same->m_LetterPlane) {
    // Letters are drawn, never changed: equal ones hold one plane until
    // something would change one of them.
    cell->m_Plane = same->m_Plane;
  } else if (same) {
    int w = 0, h = 0;
    same->m_Plane->GetSize(&w, &h);
    NewPlane(*cell, w, h).BltFast(same->m_Plane.get(), 0, 0, nullptr, nullptr, nullptr);
  } else {
    int w = 0, h = 0;
    record.Measure(&w, &h);
    CDIBPlane& plane = NewPlane(*cell, w, h);
    // The fresh plane holds undefined pixels, and the text does not cover all of it.
    zvn::FillPixels(plane.Impl(), nullptr, 0);
    record.Draw(plane);
    // Only the cell that drew the text is entered in m_TextCells; ReleaseAndClear takes it out
    // again by this record.
    cell->m_TextInfo = record;
    cell->m_HasTextInfo = true;
    m_TextCells[hash].push_back(cell);
  }
  cell->SetRect(nullptr);
  cell->m_Plane->GetHasAlphaRef() = true;
  cell->m_LetterPlane = true;
  cell->m_Keyed = false;
  if (record.m_FadeIn) CellSetFade(c, 0, 32);
}

void ZCellControl::CellCreateLike(int c, int s, int t) {
  ZCell* cell = Cell(c);
  const ZCell* base = Cell(s);
  if (!cell || !base) return;
  // The size is read before the release below, as s may be the same cell as c.
  int w = base->m_Width, h = base->m_Height;
  // A base without a picture gives a plane of 1 x 1.
  if (!base->m_Plane) w = h = 1;
  ReleaseAndClear(*cell);
  cell->m_Composite = true;
  CDIBPlane& plane = NewPlane(*cell, w, h);
  plane.Clear(kDefaultFillColor, nullptr);
  plane.GetHasAlphaRef() = true;
  cell->SetRect(nullptr);
  // Kept as cell numbers, which CellCompose looks up again at each call.
  cell->m_BaseCell = s;
  cell->m_MaskCell = t;
}

// Draws the base cell into a composite cell and then cuts its alpha with the mask cell. Does
// nothing unless both have a plane with alpha.
void ZCellControl::CellCompose(int c, bool maskMoves, int x, int y) {
  ZCell* cell = Cell(c);
  if (!cell || !cell->m_Composite || cell->m_Effect) return;
  const ZCell* base = Cell(cell->m_BaseCell);
  const ZCell* mask = Cell(cell->m_MaskCell);
  if (!base || !mask || !base->m_Plane || !mask->m_Plane || !base->m_Plane->HasAlpha() ||
      !mask->m_Plane->HasAlpha()) {
    return;
  }
  int w = 0, h = 0;
  if (cell->m_Plane) cell->m_Plane->GetSize(&w, &h);
  // The base may have been given another size since the last call; the plane is then made anew in
  // that size.
  if (!cell->m_Plane || w != base->m_Width || h != base->m_Height) {
    cell->m_Plane.reset();
    NewPlane(*cell, base->m_Width, base->m_Height).Clear(kDefaultFillColor, nullptr);
  }
  int mw = 0, mh = 0;
  mask->m_Plane->GetSize(&mw, &mh);
  CDIBPlane temp;
  temp.CreateUncleared(mw, mh);
  // The mask is copied before the composite is written, so drawing the base cannot disturb it even
  // if they share pixels.
  temp.BltFast(mask->m_Plane.get(), 0, 0, nullptr, nullptr, nullptr);
  temp.GetHasAlphaRef() = true;
  // Only one of the two layers moves. With maskMoves and x = 10 the base stays at 0 and the mask
  // goes to 10; otherwise it is the other way round.
  const int bx = maskMoves ? 0 : x, by = maskMoves ? 0 : y;
  const int mx = maskMoves ? x : 0, my = maskMoves ? y : 0;
  cell->m_Plane->BltFast(base->m_Plane.get(), bx, by, base->GetSrcRect(), nullptr, nullptr);
  cell->m_Plane->GetHasAlphaRef() = true;
  // Must follow the base: it reduces the alpha just drawn and fills what lies outside the mask.
  MaskAlphaBlt(cell->m_Plane->Impl(), temp.Impl(), mx, my, mask->GetSrcRect());
  CellRefresh(c, nullptr);
}

void ZCellControl::CellCaptureScreen(int c, int w, int h, int n) {
  ZCell* cell = Cell(c);
  if (!cell) return;
  ReleaseAndClear(*cell);
  CDIBPlane& plane = NewPlane(*cell, w, h);
  // Gives the cell defined pixels even when there is no draw target to capture.
  plane.Clear(kDefaultFillColor, nullptr);
  plane.GetHasAlphaRef() = false;
  cell->SetRect(nullptr);
  cell->m_Keyed = false;
  if (const CDIBPlane* target = zvn::GetDrawTarget()) {
    // With no rectangles given, the whole target is scaled onto the whole plane.
    ScalePlaneRect(&target->Impl(), &plane.Impl(), nullptr, nullptr, nullptr, nullptr);
  }
  // Averaged after scaling, so n counts pixels of the cell, not of the screen.
  if (n >= 2) MosaicAverage(plane.Impl(), n);
}

void ZCellControl::CellCopy(int c, int s) {
  ZCell* cell = Cell(c);
  const ZCell* src = Cell(s);
  if (!cell || !src || !src->m_Plane || cell == src) return;
  const std::shared_ptr<CDIBPlane> from = src->m_Plane;
  const int w = src->m_Width, h = src->m_Height;
  ReleaseAndClear(*cell);
  // The copy gets a plane of its own, so a later change to either cell does not reach the other.
  CDIBPlane& plane = NewPlane(*cell, w, h);
  plane.Clear(kDefaultFillColor, nullptr);
  plane.GetHasAlphaRef() = from->HasAlpha();
  plane.BltFast(from.get(), 0, 0, nullptr, nullptr, nullptr);
  cell->SetRect(nullptr);
}

void ZCellControl::CellSharePlane(int c, int s) {
  ZCell* cell = Cell(c);
  ZCell* src = Cell(s);
  // Sharing a cell with itself is refused, because the release below would drop the picture to be
  // shared.
  if (!cell || !src || cell == src) return;
  // Shared on purpose: what changes one changes the other, and no letter
  // beside them.
  if (src->m_Plane) OwnPlane(*src);
  ReleaseAndClear(*cell);
  cell->m_Plane = src->m_Plane;
  cell->SetRect(nullptr);
}

void ZCellControl::CellFree(int c) {
  if (ZCell* cell = Cell(c)) ReleaseAndClear(*cell);
}

void ZCellControl::CellSetOffset(int c, int x, int y) {
  if (ZCell* cell = Cell(c)) {
    cell->m_OffsetX = x;
    cell->m_OffsetY = y;
  }
}

void ZCellControl::CellSetRect(int c, const RECT* rect) {
  if (ZCell* cell = Cell(c)) cell->SetRect(rect);
}

void ZCellControl::CellSetOffsetAnchor(int c, int hmode, int vmode, int x, int y) {
  ZCell* cell = Cell(c);
  if (!cell) return;
  // Mode 0 anchors at the left or top edge, 1 at the centre, other values at the far edge. For a
  // cell 100 wide, mode 1 and x = 320 give 320 - 50 = 270.
  const int a = hmode == 0 ? 0 : hmode == 1 ? cell->m_Width / 2 : cell->m_Width;
  const int b = vmode == 0 ? 0 : vmode == 1 ? cell->m_Height / 2 : cell->m_Height;
  // Definition files may give any 32-bit number.
  cell->m_OffsetX = static_cast<int>(std::clamp<int64_t>(int64_t{x} - a, INT32_MIN, INT32_MAX));
  cell->m_OffsetY = static_cast<int>(std::clamp<int64_t>(int64_t{y} - b, INT32_MIN, INT32_MAX));
}

void ZCellControl::CellBltTo(int c, CDIBPlane& plane, int x, int y, const SIZE* size) {
  const ZCell* cell = Cell(c);
  if (!cell || !cell->m_Plane) return;
  plane.BltFast(cell->m_Plane.get(), x, y, cell->GetSrcRect(), size, nullptr);
}

void ZCellControl::ForgetCell(const ZCell* cell) {
  for (int h = 0; h < GetDrawCount(); ++h) {
    if (m_ShowCells[h] != cell) continue;
    // Refreshed while the handle still points to the cell, since afterwards the area it covered is
    // no longer known. The handle stays and shows nothing.
    DrawRefresh(h);
    m_ShowCells[h] = nullptr;
  }
}

// c must be a valid number. Cells behind it move down by one, so numbers held elsewhere no longer
// match.
void ZCellControl::DeleteCell(int c) {
  ForgetCell(m_Cells[c].get());
  ReleaseAndClear(*m_Cells[c]);
  m_SpareCells.push_back(std::move(m_Cells[c]));
  m_Cells.erase(m_Cells.begin() + c);
}

// Goes from the back, so that an erase has no later cells to move.
void ZCellControl::CellDeleteAll() {
  while (!m_Cells.empty()) DeleteCell(GetCellCount() - 1);
}

void ZCellControl::CellDeleteByKey(int key) {
  // One pass over the handles for all the key's cells (a page of text
  // holds hundreds), not one pass for each cell.
  std::vector<const ZCell*> doomed;
  for (const auto& cell : m_Cells)
    if (cell->m_Key == key) doomed.push_back(cell.get());
  if (doomed.empty()) return;
  // Sorted by address for the binary searches below.
  std::sort(doomed.begin(), doomed.end());
  for (int h = 0; h < GetDrawCount(); ++h) {
    if (!m_ShowCells[h] || !std::binary_search(doomed.begin(), doomed.end(), m_ShowCells[h])) continue;
    DrawRefresh(h);
    m_ShowCells[h] = nullptr;
  }
  // The cell is emptied and handed to the spares here; the vector then drops the null pointer left
  // behind.
  std::erase_if(m_Cells, [&](std::unique_ptr<ZCell>& cell) {
    if (!std::binary_search(doomed.begin(), doomed.end(), cell.get())) return false;
    ReleaseAndClear(*cell);
    m_SpareCells.push_back(std::move(cell));
    return true;
  });
}

int ZCellControl::CellGetFreeKey() const { return LowestFreeKey(m_Cells); }

// --- draw handles ---

bool ZCellControl::HandleLimitExceeded(int h) {
  // The limit itself is still a valid handle.
  if (h <= kMaxDrawHandle) return false;
  ReportErrorF("%s(%d)", "描画ハンドル番号が大きすぎます."_sj, h);
  return true;
}

// Makes h valid, adding handles with key 0 as needed: with 3 handles, h = 5 adds 5 - 3 + 1 = 3.
bool ZCellControl::EnsureHandle(int h) {
  if (h < 0) {
    ReportErrorF("%s", "不適切なアニメ・ハンドルが指定されています."_sj);
    return false;
  }
  if (HandleLimitExceeded(h)) return false;
  if (h >= GetDrawCount()) DrawAdd(h - GetDrawCount() + 1, 0);
  return true;
}

void ZCellControl::InsertHandle(int at, int key) {
  // As for cells: without handles no id is in use and the bound starts over.
  if (m_DrawInfos.empty()) m_DrawIdBound = 0;
  std::unique_ptr<ZDrawInfo> info = TakeSpare(m_SpareDrawInfos, &ZDrawInfo::Init);
  info->m_Key = key;
  info->m_Id = NextFreeId(m_LastDrawId, m_DrawIdBound, [this](int id) {
    return std::any_of(m_DrawInfos.begin(), m_DrawInfos.end(), [id](const auto& d) { return d->m_Id == id; });
  });
  m_LastDrawId = info->m_Id;
  m_DrawIdBound = std::max(m_DrawIdBound, info->m_Id);
  // The four vectors get their new entry at the same place. One left out would shift cells,
  // settings, animations and buttons against each other.
  m_ShowCells.insert(m_ShowCells.begin() + at, nullptr);
  m_DrawInfos.insert(m_DrawInfos.begin() + at, std::move(info));
  m_AnimInfos.insert(m_AnimInfos.begin() + at, nullptr);
  m_Buttons.insert(m_Buttons.begin() + at, nullptr);
}

int ZCellControl::DrawAdd(int n, int key) {
  if (n <= 0) return -1;
  const int first = GetDrawCount();
  // The highest new handle is checked in 64 bits, so a huge n cannot wrap round and pass.
  if (HandleLimitExceeded(static_cast<int>(std::min<int64_t>(int64_t{first} + n - 1, INT_MAX)))) return -1;
  for (int i = 0; i < n; ++i) {
    InsertHandle(first + i, key);
    // Drawn last until the order is rebuilt.
    if (m_SortedDrawing) m_DrawOrder.push_back({INT_MAX, first + i});
  }
  return first;
}

// Returns the number after the inserted handles, which is where the handle formerly at `at` now
// stands, or 0 when nothing was inserted. Appending at the end is left to DrawAdd.
int ZCellControl::DrawInsert(int at, int n, int key) {
  if (n <= 0) return 0;
  if (at < 0 || at >= GetDrawCount()) {
    ErrorLogger().Out("%s", "ZCellControl::DrawInsert() start_indexが範囲外"_sj);
    return 0;
  }
  if (HandleLimitExceeded(static_cast<int>(std::min<int64_t>(int64_t{GetDrawCount()} + n - 1, INT_MAX)))) {
    return 0;
  }
  for (int i = 0; i < n; ++i) InsertHandle(at, key);
  // Handles from `at` upward have new numbers, so the old order entries no longer fit.
  DrawSortOrder();
  return at + n;
}

void ZCellControl::DrawDeleteByKey(int key) {
  // Refreshed in a pass of its own, before handles start to move in the tables.
  for (int h = 0; h < GetDrawCount(); ++h) {
    if (m_DrawInfos[h]->m_Key == key) DrawRefresh(h);
  }
  int kept = 0;
  for (int h = 0; h < GetDrawCount(); ++h) {
    if (m_DrawInfos[h]->m_Key == key) {
      m_SpareDrawInfos.push_back(std::move(m_DrawInfos[h]));
      continue;
    }
    // The remaining handles close up in place and keep their sequence. With keys 0, 5, 0, deleting
    // key 5 turns handle 2 into handle 1.
    m_ShowCells[kept] = m_ShowCells[h];
    m_DrawInfos[kept] = std::move(m_DrawInfos[h]);
    m_AnimInfos[kept] = std::move(m_AnimInfos[h]);
    m_Buttons[kept] = std::move(m_Buttons[h]);
    ++kept;
  }
  m_ShowCells.resize(kept);
  m_DrawInfos.resize(kept);
  m_AnimInfos.resize(kept);
  m_Buttons.resize(kept);
  DrawSortOrder();
}

void ZCellControl::DrawDeleteAll() {
  // Has to run while the handles still show their cells.
  DrawRefreshAll();
  for (auto& info : m_DrawInfos) m_SpareDrawInfos.push_back(std::move(info));
  m_ShowCells.clear();
  m_DrawInfos.clear();
  m_AnimInfos.clear();
  m_Buttons.clear();
  m_SortedDrawing = false;
  m_DrawOrder.clear();
}

void ZCellControl::DrawSortOrder() {
  if (!m_SortedDrawing) return;
  m_DrawOrder.clear();
  m_DrawOrder.reserve(GetDrawCount());
  for (int h = 0; h < GetDrawCount(); ++h) m_DrawOrder.push_back({m_DrawInfos[h]->m_Z, h});
  // Lower z first; among equal z the higher handle first, so the lower
  // handle is drawn on top.
  std::sort(m_DrawOrder.begin(), m_DrawOrder.end(), [](const OrderEntry& a, const OrderEntry& b) {
    return a.z != b.z ? a.z < b.z : a.handle > b.handle;
  });
}

std::vector<int> ZCellControl::DrawGetOrder() const {
  std::vector<int> order;
  if (m_SortedDrawing) {
    for (const OrderEntry& e : m_DrawOrder) order.push_back(e.handle);
  } else {
    for (int h = 0; h < GetDrawCount(); ++h) order.push_back(h);
  }
  return order;
}

// The first half of a change of picture: marks the old area and takes over the new cell's default
// settings. The caller refreshes again once the new settings are complete.
void ZCellControl::ShowCell(int h, ZCell* cell) {
  DrawRefresh(h);
  m_ShowCells[h] = cell;
  if (cell) m_DrawInfos[h]->CopyFrom(cell->m_DefaultInfo);
}

void ZCellControl::DrawSetCell(int h, int c) {
  // A negative c takes the picture off the handle; a cell number that is too high changes nothing.
  if (h < 0 || h >= GetDrawCount() || c >= GetCellCount()) return;
  ShowCell(h, c < 0 ? nullptr : m_Cells[c].get());
  DrawRefresh(h);
}

void ZCellControl::DrawSetCellPos(int h, int c, int x, int y) {
  if (h < 0 || HandleLimitExceeded(h)) return;
  if (h >= GetDrawCount()) DrawAdd(h - GetDrawCount() + 1, 0);
  // The handle has already been made at this point, so it exists even when the cell number is
  // refused.
  if (c >= GetCellCount()) return;
  ShowCell(h, c < 0 ? nullptr : m_Cells[c].get());
  // Set after ShowCell, so this position holds whatever the cell's defaults bring along.
  m_DrawInfos[h]->m_X = x;
  m_DrawInfos[h]->m_Y = y;
  DrawRefresh(h);
}

// 0 can stand for no such handle because ids start at 1. Unlike its number, a handle's id stays
// the same when others are inserted or deleted.
int ZCellControl::DrawGetId(int h) const { return h >= 0 && h < GetDrawCount() ? m_DrawInfos[h]->m_Id : 0; }

int ZCellControl::DrawFindId(int id) const {
  for (int h = GetDrawCount() - 1; h >= 0; --h) {
    if (m_DrawInfos[h]->m_Id == id) return h;
  }
  return -1;
}

int ZCellControl::DrawGetFreeKey() const { return LowestFreeKey(m_DrawInfos); }

void ZCellControl::DrawMoveByKey(int key, int dx, int dy) {
  for (int h = 0; h < GetDrawCount(); ++h) {
    if (m_DrawInfos[h]->m_Key == key) DrawMove(h, dx, dy);
  }
}

const ZDrawInfo* ZCellControl::DrawGetInfo(int h) const {
  return h >= 0 && h < GetDrawCount() ? m_DrawInfos[h].get() : nullptr;
}

const ZCell* ZCellControl::DrawGetCell(int h) const {
  return h >= 0 && h < GetDrawCount() ? m_ShowCells[h] : nullptr;
}

// --- frame ---

void ZCellControl::AddDrawBox(int h) {
  if (h < 0 || h >= GetDrawCount()) return;
  const ZCell* cell = m_ShowCells[h];
  const ZDrawInfo& info = *m_DrawInfos[h];
  // Boxes are gathered in drawing order, and Draw keeps that order, so later handles cover earlier
  // ones.
  if (cell && info.m_Visible) m_DrawBoxes.push_back({h, cell->GetScreenBox(info, m_X, m_Y)});
}

void ZCellControl::Draw() {
  if (!m_Visible) return;
  CDIBPlane* target = zvn::GetDrawTarget();
  ZDirtyRectGrid* grid = zvn::GetDirtyGrid();
  if (!target || !grid) return;
  // Drawing changes no handle, so each box is found once a frame rather
  // than once a run; a handle is skipped before any blit is set up when
  // it cannot touch the run.
  grid->RewindRects();
  RECT dirty;
  // With nothing dirty the frame ends before a single box is worked out.
  if (!grid->GetNextRect(&dirty)) return;
  m_DrawBoxes.clear();
  if (m_SortedDrawing) {
    for (const OrderEntry& e : m_DrawOrder) AddDrawBox(e.handle);
  } else {
    for (int h = 0; h < GetDrawCount(); ++h) AddDrawBox(h);
  }
  do {
    for (const DrawBox& d : m_DrawBoxes) {
      // Most boxes lie above or below a run: passed over without a call.
      if (d.box.top >= dirty.bottom || d.box.bottom <= dirty.top) continue;
      // A copy, because the intersection changes the box and later rectangles need the full one.
      RECT box = d.box;
      if (IntersectClip(&box, dirty)) m_ShowCells[d.handle]->Draw(*target, *m_DrawInfos[d.handle], m_X, m_Y, dirty);
    }
  } while (grid->GetNextRect(&dirty));
}

void ZCellControl::Update() {
  // Buttons come first: an animation started by a focus or a press is then stepped in the same
  // update. The fades follow the animations, so they act on the cells shown by then.
  ButtonUpdate();
  for (int h = 0; h < GetDrawCount(); ++h) AnimStep(h);
  for (int h = 0; h < GetDrawCount(); ++h) DrawStepFade(h);
}

void ZCellControl::DrawStepFade(int h) {
  if (h < 0 || h >= GetDrawCount()) return;
  const ZCell* cell = m_ShowCells[h];
  ZDrawInfo& info = *m_DrawInfos[h];
  // The fade flag first: a waiting page's letters are then passed over
  // without reading their cells.
  if (!cell || !info.m_FadeOn || !cell->m_Plane) return;
  // The step may be negative. Level 240 with step 32 gives 272, which is held to 255 and ends the
  // fade; a level below 0 is held at 0.
  info.m_FadeLevel += info.m_FadeStep;
  if (info.m_FadeLevel < 0) info.m_FadeLevel = 0;
  if (info.m_FadeLevel >= 256) {
    info.m_FadeLevel = 255;
    info.m_FadeOn = false;
  }
  // The colour follows from the level, so it is renewed before the refresh.
  info.UpdateColor();
  DrawRefresh(h);
}
