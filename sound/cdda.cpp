#include "sound/cdda.h"

#include "platform/error_logger.h"
#include "platform/sj.h"

int CCDDA::Open(const std::string& drive) {
  m_Drive = drive;
  Close();
  ErrorLogger().Out("%s", "CCDDA::OpenでMCI_OPENに失敗"_sj);
  return 1;
}

int CCDDA::Close() {
  if (!m_Open) return 0;
  if (m_Playing) Stop();
  m_Open = false;
  return 0;
}

int CCDDA::PlayTrack(int) {
  if (!m_Open && Open(m_Drive) != 0) {
    ErrorLogger().Out("%s", "CCDDA::Playで、Openに失敗。"_sj);
    return 1;
  }
  m_Playing = true;
  return 0;
}

int CCDDA::Stop() {
  if (!m_Open) {
    ErrorLogger().Out("%s", "CCDDA::Stopが、Openされていないのに呼び出されました"_sj);
    return 1;
  }
  if (!m_Playing) return 2;
  m_Playing = false;
  return 0;
}
