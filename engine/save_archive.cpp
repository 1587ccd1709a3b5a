/*
 * Gathers the state of the registered parts into one snapshot and moves it to and from slot files.
 * SaveSlot writes what TakeSnapshot gathered last, not the present state, and refuses without a
 * snapshot. LoadSlot reads into a separate serializer and tries it out on a copy before the parts
 * restore from it.
 */
#include "engine/save_archive.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/error_logger.h"
#include "platform/file_writer.h"
#include "platform/reporter.h"
#include "platform/sj.h"

// Slot 7 gives S07 after the prefix, and so does 107.
std::string ZSaveArchive::SaveSlotFileName(int slot) const {
  if (slot < 0) return m_DataPrefix + "SQK";
  const int n = slot % 100;
  return m_DataPrefix + "S" + static_cast<char>('0' + n / 10) + static_cast<char>('0' + n % 10);
}

bool ZSaveArchive::QuickSaveExists() const {
  if (m_DataPrefix.empty()) return false;
  std::ifstream in(SaveSlotFileName(0), std::ios::binary);
  return static_cast<bool>(in);
}

void ZSaveArchive::TakeSnapshot() {
  m_Snapshot.SetDebug(m_Debug);
  m_Snapshot.Clear();
  for (ZSnapshotPart* part : m_Parts) part->SaveState(m_Snapshot);
  m_HasSnapshot = true;
}

void ZSaveArchive::ForgetSnapshot() {
  m_Snapshot.Clear();
  m_HasSnapshot = false;
}

bool ZSaveArchive::SaveSlot(int slot, const std::vector<std::uint8_t>& header) {
  if (slot < 0 || slot > 99 || !m_HasSnapshot || m_DataPrefix.empty()) return false;
  m_Snapshot.SetDebug(m_Debug);
  std::vector<std::uint8_t> bytes;
  // Slot 0 has no header: its block starts at byte 0, so LoadSlot passes offset 0 for it and -1
  // for the others.
  if (slot > 0) {
    bytes = header;
    // The offset needs four bytes even with an empty header. A 10-byte header then begins with 10,
    // 0, 0, 0, lowest byte first.
    if (bytes.size() < 4) bytes.resize(4, 0);
    const std::uint32_t offset = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(offset >> (8 * i));
  }
  std::vector<std::uint8_t> block;
  if (!m_Snapshot.Encode(block)) return false;
  bytes.insert(bytes.end(), block.begin(), block.end());
  const std::string path = SaveSlotFileName(slot);
  if (zvn::WriteFileReplacing(path, bytes.data(), bytes.size()) != 0) {
    ErrorLogger().Out("Err5. ZSerialize::Save(%s)", path.c_str());
    return false;
  }
  zvn::ForgetFolderListing(path);
  return true;
}

bool ZSaveArchive::LoadSlot(int slot) {
  if (slot < 0 || slot > 99 || m_DataPrefix.empty()) return false;
  const std::string path = SaveSlotFileName(slot);
  ZSerialize block;
  block.SetDebug(m_Debug);
  if (!block.Load(ZPath::Absolute(path), slot == 0 ? 0 : -1)) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
      ReportErrorF("%s%s", path.c_str(), " は壊れているためロードできませんでした."_sj);
    else
      ReportErrorF("%s%s", path.c_str(), " がないためロードできませんでした."_sj);
    return false;
  }
  // A trial restore first: the running game changes only when every group reads cleanly.
  ZSerialize trial = block;
  // Reading moves the cursors inside the groups, so the trial works on its own copy and leaves
  // block unread for LoadState.
  trial.SetDebug(false);
  for (ZSnapshotPart* part : m_Parts) part->TrialLoad(trial);
  if (trial.GetFaults() > 0) {
    ReportErrorF("%s%s", path.c_str(), " は壊れているためロードできませんでした."_sj);
    return false;
  }
  for (ZSnapshotPart* part : m_Parts) part->LoadState(block);
  TakeSnapshot();
  return true;
}
