#include "sound/se_manager.h"

#include "script/field_readers.h"
#include "script/script_file.h"

void ZSeManager::SetEnabled(bool enabled) {
  StopAll();
  m_Enabled = enabled;
}

const ZSeChannel* ZSeManager::GetChannel(int n) const { return IsChannel(n) ? m_Channels[n].get() : nullptr; }

void ZSeManager::SetFile(const std::string& fileName) {
  if (!m_Enabled || fileName.empty()) return;
  Clear();
  const std::string ext = GetLowerExtension(fileName);
  if (ext == "zse") {
    ZScriptFile file;
    file.Load(fileName, -1);
    LoadDefinition(file);
    m_FileName = fileName;
  } else if (ext == "wav" || ext == "ogg" || ext == "mp3") {
    m_Channels.push_back(std::make_unique<ZSeChannel>(fileName));
  }
}

void ZSeManager::LoadDefinition(ZScriptFile& file) {
  Clear();
  file.SelectDefinition("$SEF");
  std::string name;
  while (file.NextString(name, "")) {
    m_Channels.push_back(std::make_unique<ZSeChannel>(name.empty() ? name : file.GetFolder() + name));
  }
}

void ZSeManager::Clear() {
  StopAll();
  while (!m_Channels.empty()) m_Channels.pop_back();
  m_FileName.clear();
}
