/*
 * Passes the layer's button calls on to the cell control and turns its result into the engine's
 * last selection. The control is set first; until then calls do nothing and queries return a
 * neutral value.
 */
#include "layers/files/button_layer_file.h"

#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "script/engine_state.h"

// The control is cleared only if it still names this file, since another file may have been set in
// the meantime.
ZButtonLayerFile::~ZButtonLayerFile() {
  // The control outlives the file; it must not keep naming its lines.
  if (m_Cells != nullptr && m_Cells->GetDefinitionFile() == &m_File) m_Cells->SetDefinitionFile(nullptr);
}

void ZButtonLayerFile::SetCellControl(ZCellControl* cells) {
  m_Cells = cells;
  if (m_Cells != nullptr) m_Cells->SetDefinitionFile(&m_File);
}

void ZButtonLayerFile::SetPos(int x, int y) {
  if (m_Cells != nullptr) m_Cells->SetPos(x, y);
}

bool ZButtonLayerFile::IsWaiting() {
  if (m_Cells == nullptr) return false;
  // -1 stands for no choice yet. Any other number ends the wait, is stored if an engine state is
  // set, and switches input off.
  const int result = m_Cells->GetButtonState().m_Result;
  if (result == -1) return true;
  if (ZEngineState* state = zvn::GetEngineState()) state->LastSelect = result;
  m_Cells->ButtonEnableInput(false);
  return false;
}

// Does not clear an earlier result itself.
void ZButtonLayerFile::StartInput() {
  if (m_Cells != nullptr) m_Cells->ButtonEnableInput(true);
}

void ZButtonLayerFile::EndInput() {
  if (m_Cells != nullptr) m_Cells->ButtonEnableInput(false);
}

void ZButtonLayerFile::ButtonSetEnable(int button, bool enable) {
  if (m_Cells != nullptr) m_Cells->ButtonSetEnable(button, enable);
}

void ZButtonLayerFile::ButtonSetVisible(int button, bool visible) {
  if (m_Cells != nullptr) m_Cells->ButtonSetVisible(button, visible);
}

void ZButtonLayerFile::ButtonSetReturn(int button, bool ret) {
  if (m_Cells != nullptr) m_Cells->ButtonSetReturn(button, ret);
}

int ZButtonLayerFile::ButtonGetFocus() { return m_Cells != nullptr ? m_Cells->GetButtonState().m_Focused : -1; }
