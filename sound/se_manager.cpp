#include "sound/se_manager.h"

void ZSeManager::Clear() {
  while (!m_Channels.empty()) m_Channels.pop_back();
  m_FileName.clear();
}
