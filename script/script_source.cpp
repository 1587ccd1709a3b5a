#include "script/script_source.h"

#include <fstream>
#include <iterator>

#include "script/file_proxy_store.h"

int ZScriptSource::Open(const std::string& name) {
  Close();
  if (name.empty()) return -1;
  if (name[0] == ':') {
    m_ProxyIndex = FileProxyStore().Find(name);
    if (m_ProxyIndex < 0) return 7;
    m_NextLine = 0;
    m_Open = true;
    return 0;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) return 1;
  m_Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  m_Cursor = 0;
  m_Open = true;
  return 0;
}

int ZScriptSource::ReadLine(std::string& line, std::size_t capacity) {
  line.clear();
  if (!m_Open) return 3;
  if (m_ProxyIndex >= 0) {
    const auto& proxies = FileProxyStore().Proxies();
    if (static_cast<std::size_t>(m_ProxyIndex) >= proxies.size()) return 3;
    const auto& lines = proxies[static_cast<std::size_t>(m_ProxyIndex)].Lines;
    if (static_cast<std::size_t>(m_NextLine) >= lines.size()) return 1;
    const std::string& next = lines[static_cast<std::size_t>(m_NextLine)];
    if (next.size() >= capacity) return 2;
    line = next;
    ++m_NextLine;
    return 0;
  }
  if (m_Cursor >= m_Data.size()) return 1;
  std::size_t end = m_Data.find("\r\n", m_Cursor);
  if (end == std::string::npos) end = m_Data.size();
  if (end - m_Cursor >= capacity - 1) {
    line.assign(m_Data, m_Cursor, capacity - 1);
    m_Cursor += capacity - 1;
    return 2;
  }
  line.assign(m_Data, m_Cursor, end - m_Cursor);
  m_Cursor = end + 2;
  return 0;
}

void ZScriptSource::Close() {
  m_ProxyIndex = -1;
  m_NextLine = 0;
  m_Data.clear();
  m_Cursor = 0;
  m_Open = false;
}
