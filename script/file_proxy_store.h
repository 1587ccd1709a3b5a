// The built-in in-memory files, named with a leading ':' (":Default.zsn"),
// which the script file reader reads in place of a disk file.
#pragma once

#include <string>
#include <vector>

class ZSerializer;

class ZFileProxyStore {
 public:
  struct Entry {
    // Lower case, with its leading colon.
    std::string FileName;
    // Without line ends.
    std::vector<std::string> Lines;
  };

  // Builds the built-in files; they do not count as modified.
  ZFileProxyStore();

  // -1 empty name, -2 no leading ':'; else the index of the entry of that
  // (lower-cased) name, emptied, or of a new entry.
  int AddProxy(const std::string& name);
  // An index outside the list is ignored.
  void AddLine(int index, const std::string& line);
  // The index of the entry named so (compared in lower case), -1 for none.
  int Find(const std::string& name) const;

  const std::vector<Entry>& Proxies() const { return m_Proxy; }
  // What a snapshot restores: a non-empty list replaces the entries (the
  // modified flag stays as it is); an empty one, the count a snapshot of
  // the unchanged store holds, leaves the store alone.
  void RestoreEntries(std::vector<Entry> entries);
  // Group FPX: the number of entries (0 unless modified), then each
  // entry's name and lines. Loading a count of 0 leaves the store alone.
  void Save(ZSerializer& s) const;
  void Load(ZSerializer& s);
  // Set by AddProxy after construction; saved snapshots then carry the files.
  bool IsModified() const { return m_Modified; }

 private:
  std::vector<Entry> m_Proxy;
  bool m_Modified = false;
};

// The one store, built on first use.
ZFileProxyStore& FileProxyStore();
