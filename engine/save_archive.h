// The snapshot and the save slots. At defined moments (a script clearing
// all layers, the end of every load) each stateful component writes itself
// into the one snapshot, in a fixed order; a save writes that snapshot into
// a slot file, a load reads a slot and restores the components in the same
// order, then takes a new snapshot.
//
// A slot is loaded only when its block is whole and every component's
// groups read cleanly in a trial restore on scratch copies: a short,
// damaged or foreign file is refused and nothing of the running game
// changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/serialize.h"

// One stateful component as the snapshot sees it.
class ZSnapshotPart {
 public:
  virtual ~ZSnapshotPart() = default;
  virtual void SaveState(ZSerialize& s) = 0;
  virtual void LoadState(ZSerialize& s) = 0;
  // Reads the component's groups into scratch state, changing nothing;
  // the serializer counts what did not read cleanly.
  virtual void TrialLoad(ZSerialize& s) = 0;
};

class ZSaveArchive {
 public:
  // In snapshot order; the parts must outlive their use here.
  void SetParts(std::vector<ZSnapshotPart*> parts) { m_Parts = std::move(parts); }
  // The data prefix of the writable folder (empty: nowhere to write).
  void SetDataPrefix(const std::string& prefix) { m_DataPrefix = prefix; }
  void SetDebug(bool on) { m_Debug = on; }

  void TakeSnapshot();
  bool HasSnapshot() const { return m_HasSnapshot; }
  void ForgetSnapshot();
  // Slots 0 to 99, only with a snapshot. Slots 1 to 99 begin with the
  // save/load screen's header, whose first word is set to the block's
  // offset (the header's size); header and block are written together
  // through a temporary file renamed over the slot file.
  bool SaveSlot(int slot, const std::vector<std::uint8_t>& header = {});
  // False (reported once) when the slot cannot be read or is refused.
  bool LoadSlot(int slot);
  bool QuickSaveExists() const;
  // Prefix + "S" + two digits (slot mod 100), prefix + "SQK" for a negative slot.
  std::string SaveSlotFileName(int slot) const;
  const ZSerialize& Snapshot() const { return m_Snapshot; }

 private:
  std::vector<ZSnapshotPart*> m_Parts;
  ZSerialize m_Snapshot;
  bool m_HasSnapshot = false;
  bool m_Debug = false;
  std::string m_DataPrefix;
};
