/*
 * Hands out script lines one at a time, from an in-memory file or through CMemoryFile. Open closes
 * the previous source, then picks the new one by the name's first byte. After that m_ProxyIndex
 * steers ReadLine and LineCountBound: 0 or more means the store, -1 the file.
 */
#include "script/script_source.h"

#include <cstring>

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
  int r = m_File.Read(ZPath(name));
  m_Open = r == 0;
  return r;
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
    // The line is not consumed, so the next call with this capacity gives 2 again.
    if (next.size() >= capacity) return 2;
    line = next;
    ++m_NextLine;
    return 0;
  }
  if (m_Buffer.size() < capacity) m_Buffer.resize(capacity);
  int r = m_File.ReadLineToBuffer(m_Buffer.data(), capacity);
  // The assignment stops at the first NUL, so anything after one in the line is dropped.
  if (r == 0 || r == 2) line.assign(m_Buffer.data());
  return r;
}

std::size_t ZScriptSource::LineCountBound() const {
  if (!m_Open) return 0;
  if (m_ProxyIndex >= 0) {
    const auto& proxies = FileProxyStore().Proxies();
    if (static_cast<std::size_t>(m_ProxyIndex) >= proxies.size()) return 0;
    return proxies[static_cast<std::size_t>(m_ProxyIndex)].Lines.size();
  }
  // Starts at 1 for a last line without a break, so data with one LF gives 2. Lone LFs count too,
  // which can only make the bound higher.
  std::size_t lines = 1;
  if (const char* p = m_File.GetMemory()) {
    const char* end = p + m_File.GetSize();
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
      ++lines;
      ++p;
    }
  }
  return lines;
}

void ZScriptSource::Close() {
  m_ProxyIndex = -1;
  m_NextLine = 0;
  m_File.Close();
  m_Open = false;
}
