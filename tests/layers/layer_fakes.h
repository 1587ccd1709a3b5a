// Layer files that record what reaches them, registered in place of a
// file type's class for the life of a scope, and a save-data serializer
// that keeps its groups in memory.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "layers/cell_control.h"
#include "layers/layer_file.h"
#include "script/serializer.h"

namespace layer_fakes {

// What every recording file was told, in order, as "name: call".
struct Journal {
  std::vector<std::string> calls;
  // What IsWaiting answers, by file name.
  std::map<std::string, bool> waiting;
  // Counts constructions and never goes down, so a file already deleted still counts.
  int built = 0;
  // Compares whole entries, name prefix included: "a: SetPos 1,2" matches, "SetPos 1,2" alone does
  // not.
  bool Has(const std::string& call) const {
    for (const std::string& c : calls) {
      if (c == call) return true;
    }
    return false;
  }
};

// Keeps a reference to the journal and writes to it even from the destructor, so the journal must
// outlive every file built on it.
class RecordingFile : public ZLayerFile {
 public:
  explicit RecordingFile(Journal& journal) : m_Journal(journal) { ++m_Journal.built; }
  // The entry carries the name given to Load; a file that was never loaded leaves ": deleted".
  ~RecordingFile() override { Note("deleted"); }
  void Load(const std::string& fileName) override {
    m_Name = fileName;
    Note("Load");
  }
  // Kept for cells() to hand back, not owned and not written to the journal.
  void SetCellControl(ZCellControl* cells) override { m_Cells = cells; }
  void SetPos(int x, int y) override { Note("SetPos " + std::to_string(x) + "," + std::to_string(y)); }
  // A name absent from the map is added by operator[] as false, so files do not wait unless a test
  // says so.
  bool IsWaiting() override { return m_Journal.waiting[m_Name]; }
  void StartInput() override { Note("StartInput"); }
  void EndInput() override { Note("EndInput"); }
  void PutText(const char* text, int option) override { Note(std::string("PutText ") + text); }
  void SetDrawPattern(int drawNo, int anime) override {
    Note("SetDrawPattern " + std::to_string(drawNo) + "," + std::to_string(anime));
  }
  void SetMode(int mode) override { Note("SetMode " + std::to_string(mode)); }
  void AnimStart(int handle) override { Note("AnimStart " + std::to_string(handle)); }
  ZCellControl* cells() const { return m_Cells; }

 private:
  void Note(const std::string& what) { m_Journal.calls.push_back(m_Name + ": " + what); }

  Journal& m_Journal;
  std::string m_Name;
  ZCellControl* m_Cells = nullptr;
};

// Recording files serve the type while the object lives.
class ScopedClass {
 public:
  // Registering hands back the creator that was in place, which is kept for the destructor. The
  // lambda holds the journal by reference, so the journal must live as long as the registration.
  ScopedClass(int type, Journal& journal)
      : m_Type(type), m_Old(RegisterLayerFileClass(type, [&journal] { return std::make_unique<RecordingFile>(journal); })) {}
  // Scopes nested on one type must end in reverse order, as locals do; otherwise an outer scope's
  // creator would be put back last.
  ~ScopedClass() { RegisterLayerFileClass(m_Type, std::move(m_Old)); }
  ScopedClass(const ScopedClass&) = delete;
  ScopedClass& operator=(const ScopedClass&) = delete;

 private:
  int m_Type;
  ZLayerFileCreator m_Old;
};

// Groups in memory; loading takes values from the front of the first group
// of a tag and index, as the engine's serializer does.
class MemorySerializer : public ZSerializer {
 public:
  using Value = std::variant<int, std::uint32_t, std::string>;
  struct Group {
    std::string tag;
    int index;
    std::vector<Value> values;
    // Index of the next value to load. Above zero it also marks the group as used, which Start
    // relies on.
    size_t read = 0;
  };

  void SetMode(bool save) override { m_Save = save; }
  // Saving appends a group even if the tag and index exist already. Loading takes the first match
  // from which nothing has been read, so groups sharing tag and index are loaded one after the
  // other, and a second load needs read set back to 0.
  bool Start(const char* tag, int index) override {
    if (m_Save) {
      groups.push_back({tag, index, {}});
      m_Current = &groups.back();
      return true;
    }
    for (Group& g : groups) {
      if (g.tag == tag && g.index == index && g.read == 0) {
        m_Current = &g;
        return true;
      }
    }
    m_Current = nullptr;
    return false;
  }
  void End() override { m_Current = nullptr; }
  bool IsGroupEmpty() const override { return m_Current == nullptr || m_Current->read >= m_Current->values.size(); }
  void Set(std::uint32_t& value, const char* name) override { Transfer(value); }
  void Set(int& value, const char* name) override { Transfer(value); }
  void Set(std::string& value, const char* name) override { Transfer(value); }
  // Value has no bool alternative, so a flag travels as an int of 0 or 1. If nothing can be
  // loaded, word keeps its start value and the flag stays as it was.
  void Set(bool& value, const char* name) override {
    int word = value ? 1 : 0;
    Transfer(word);
    value = word != 0;
  }
  void Set(RECT& value, const char* name) override {
    Transfer(value.left);
    Transfer(value.top);
    Transfer(value.right);
    Transfer(value.bottom);
  }
  void SetVarName(std::uint32_t& key) override { Transfer(key); }
  void Set(std::vector<ZFixed>* values, const char* name) override {}
  void Set(std::vector<std::string>* values, const char* name) override {}
  void Set(std::vector<ZValue>* values, const char* name) override {}

  std::vector<Group> groups;

 private:
  template <typename T>
  void Transfer(T& value) {
    if (m_Current == nullptr) return;
    if (m_Save) {
      // Naming the type stores exactly that alternative, so an int and a uint32_t remain distinct
      // when compared or loaded.
      m_Current->values.emplace_back(std::in_place_type<T>, value);
    } else if (m_Current->read < m_Current->values.size()) {
      // A value of another type leaves the target alone but is still passed over, so the values
      // after it stay in step.
      if (const T* v = std::get_if<T>(&m_Current->values[m_Current->read])) value = *v;
      ++m_Current->read;
    }
  }

  bool m_Save = true;
  // Points into groups, whose growth can move the elements; Start sets it afresh after each
  // append.
  Group* m_Current = nullptr;
};

}  // namespace layer_fakes
