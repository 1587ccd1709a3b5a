#include "layers/layer.h"

#include <utility>

ZLayer::ZLayer()
    : m_PageCells(&m_FirstCells),
      m_ReadyCells(&m_SecondCells),
      m_PageFile(&m_NullFile),
      m_ReadyFile(&m_NullFile),
      m_ActiveFile(&m_NullFile) {}

ZLayer::~ZLayer() {
  DeleteReadyFile();
  DeletePageFile();
}

// A load that builds nothing (an unknown type, a type the slot does not
// take, a type without a class yet) leaves the slot's file alone: loading
// the old file again under the new name would show it under a wrong type.
void ZLayer::LoadReadyFile(const std::string& fileName) {
  const int type = GetLayerFileType(fileName);
  if ((type == kLayerTypeImage || type == kLayerTypeTextWindow) && m_PageName == fileName) {
    m_ReadyName = fileName;
    m_ReadyType = -2;
    return;
  }
  std::unique_ptr<ZLayerFile> file;
  if (IsReadySlotType(type)) file = CreateLayerFile(type, fileName);
  if (!file) {
    // The next commit shows an empty page, as for a file that failed.
    ClearReadyFile();
    m_ActiveFile = m_ReadyFile;
    return;
  }
  DeleteReadyFile();
  m_ReadyFile = file.release();
  m_ReadyType = type;
  m_ReadyName = fileName;
  m_ReadyFile->SetCellControl(m_ReadyCells);
  m_ReadyFile->Load(fileName);
  m_ActiveFile = m_ReadyFile;
}

void ZLayer::LoadPageFile(const std::string& fileName) {
  const int type = GetLayerFileType(fileName);
  std::unique_ptr<ZLayerFile> file;
  if (IsPageSlotType(type)) file = CreateLayerFile(type, fileName);
  if (!file) return;
  DeletePageFile();
  m_PageFile = file.release();
  m_PageType = type;
  m_PageName = fileName;
  m_PageFile->SetCellControl(m_PageCells);
  m_PageFile->Load(fileName);
  m_ActiveFile = m_PageFile;
}

void ZLayer::DeleteSlot(ZLayerFile*& file, ZCellControl& cells) {
  if (file->IsNull()) return;
  delete file;
  file = &m_NullFile;
  cells.DrawDeleteAll();
  cells.CellDeleteAll();
  cells.Reset();
}

void ZLayer::DeleteReadyFile() {
  if (m_ActiveFile == m_ReadyFile) m_ActiveFile = &m_NullFile;
  DeleteSlot(m_ReadyFile, *m_ReadyCells);
}

void ZLayer::DeletePageFile() {
  if (m_ActiveFile == m_PageFile) m_ActiveFile = &m_NullFile;
  DeleteSlot(m_PageFile, *m_PageCells);
}

void ZLayer::ClearReadyFile() {
  DeleteReadyFile();
  m_ReadyType = -1;
  m_ReadyName.clear();
  m_ActiveFile = m_PageFile;
}

void ZLayer::ClearPageFile() {
  DeletePageFile();
  m_PageType = -1;
  m_PageName.clear();
  m_ActiveFile = m_ReadyFile;
}

// The new page's area is marked dirty (deleting the old page marks its
// own), so the change is drawn even where the new page's handles were set
// up before it was shown.
void ZLayer::CommitReadyFile() {
  if (m_ReadyType == -2) return;
  std::swap(m_PageFile, m_ReadyFile);
  std::swap(m_PageCells, m_ReadyCells);
  m_PageType = m_ReadyType;
  m_PageName = std::move(m_ReadyName);
  DeleteReadyFile();
  m_ReadyType = -2;
  m_ReadyName.clear();
  m_ActiveFile = m_PageFile;
  m_PageCells->DrawRefreshAll();
}

bool ZLayer::IsEmpty() { return m_PageFile->IsNull() && m_ReadyFile->IsNull(); }

void ZLayer::SetShown(ZCellControl& cells, bool visible) {
  if (visible) {
    cells.SetVisible(true);
    cells.DrawRefreshAll();
  } else {
    cells.DrawRefreshAll();
    cells.SetVisible(false);
  }
}

void ZLayer::Show() { SetShown(m_ReadyType >= 0 ? *m_ReadyCells : *m_PageCells, true); }
void ZLayer::Hide() { SetShown(m_ReadyType >= 0 ? *m_ReadyCells : *m_PageCells, false); }
void ZLayer::ShowPage() { SetShown(*m_PageCells, true); }
void ZLayer::HidePage() { SetShown(*m_PageCells, false); }
bool ZLayer::IsPageVisible() const { return m_PageCells->IsVisible(); }
