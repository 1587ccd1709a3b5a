// Recording layer files of the kinds the match loads (animations .zan,
// button pages .zbt, trails .zmb, progress bars .zpb): while a
// RecordingLayerFiles lives, the layer-file factory makes these for the four
// types. Each logs every operation the match uses as "name.Op(args)" into
// the shared log and answers ButtonGetResult, ButtonGetFocus and
// AnimGetNumber from a script of answers per file name (each call takes the
// next one; -1 when the script is used up). Checks are kept, with optional
// radio groups and the buttons put into the layer's cells per file name.
// Header only.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "layers/button_info.h"
#include "layers/cell_control.h"
#include "layers/layer_file.h"

namespace zvn::testing {

class RecordingLayerFiles;

class RecordingLayerFile : public ZLayerFile {
 public:
  RecordingLayerFile(RecordingLayerFiles& owner, int type);
  ~RecordingLayerFile() override;

  void Load(const std::string& fileName) override;
  void SetCellControl(ZCellControl* cells) override { m_Cells = cells; }
  void SetPos(int x, int y) override { Log("SetPos", x, y); }
  void StartInput() override { Log("StartInput"); }
  void EndInput() override { Log("EndInput"); }
  void DrawReserve(int count) override { Log("DrawReserve", count); }
  void AnimSet(int handle, int anime) override { Log("AnimSet", handle, anime); }
  void AnimChange(int handle, int anime) override { Log("AnimChange", handle, anime); }
  void AnimRequest(int handle, int anime) override { Log("AnimRequest", handle, anime); }
  void AnimPlay(int handle, int anime) override { Log("AnimPlay", handle, anime); }
  void AnimPlayAt(int handle, int anime, int x, int y) override { Log("AnimPlayAt", handle, anime, x, y); }
  void AnimSetPos(int handle, int x, int y) override { Log("AnimSetPos", handle, x, y); }
  void AnimSetPosOrder(int handle, int x, int y, int z) override { Log("AnimSetPosOrder", handle, x, y, z); }
  void AnimStart(int handle) override { Log("AnimStart", handle); }
  void AnimStop(int handle) override { Log("AnimStop", handle); }
  void DrawSetVisible(int handle, bool visible) override { Log("DrawSetVisible", handle, visible); }
  void DrawSetCell(int handle, int cell) override { Log("DrawSetCell", handle, cell); }
  void DrawSetCellPos(int handle, int cell, int x, int y) override { Log("DrawSetCellPos", handle, cell, x, y); }
  void DrawSetAlpha(int handle, int alpha) override { Log("DrawSetAlpha", handle, alpha); }
  void DrawSetOrder(int handle, int z) override { Log("DrawSetOrder", handle, z); }
  void DrawSetSize(int handle, int w, int h) override { Log("DrawSetSize", handle, w, h); }
  void DrawResetSize(int handle) override { Log("DrawResetSize", handle); }
  void CellCreateFillAt(int cell, int x, int y, int w, int h, uint32_t colour, bool alpha) override {
    Log("CellCreateFillAt", cell, x, y, w, h, colour, alpha);
  }
  void CellFillRect(int cell, int left, int top, int right, int bottom, uint32_t colour) override {
    Log("CellFillRect", cell, left, top, right, bottom, colour);
  }
  // A source rectangle, when given, follows as left, top, right, bottom.
  void CellBltKey(int src, const RECT* srcRect, int dst, int x, int y) override {
    if (srcRect)
      Log("CellBltKey", src, dst, x, y, srcRect->left, srcRect->top, srcRect->right, srcRect->bottom);
    else
      Log("CellBltKey", src, dst, x, y);
  }
  void ButtonSetPos(int button, int x, int y) override { Log("ButtonSetPos", button, x, y); }
  void SetDrawPattern(int drawNo, int anime) override { Log("SetDrawPattern", drawNo, anime); }
  void SetDrawPatternPos(int drawNo, int x, int y) override { Log("SetDrawPatternPos", drawNo, x, y); }
  void TrailSet(int trail, int copies, int alpha, int delay, bool order) override {
    Log("TrailSet", trail, copies, alpha, delay, order);
  }
  void BarShow(int bar, int x, int y) override { Log("BarShow", bar, x, y); }
  void BarHide(int bar) override { Log("BarHide", bar); }
  void BarSetValueInt(int bar, int value) override { Log("BarSetValueInt", bar, value); }
  void ButtonSetEnable(int button, bool enable) override { Log("ButtonSetEnable", button, enable); }
  void ButtonSetVisible(int button, bool visible) override { Log("ButtonSetVisible", button, visible); }
  void ButtonSetFocus(int button, bool focus) override { Log("ButtonSetFocus", button, focus); }
  void ButtonSetCheck(int button, bool check) override;
  bool ButtonGetCheck(int button) override { return m_Checked.count(button) != 0; }
  int ButtonGetResult() override { return Answer(m_Results, "ButtonGetResult"); }
  int ButtonGetFocus() override;
  int AnimGetNumber(int handle) override { return Answer(m_Anime, "AnimGetNumber"); }

  const std::string& Name() const { return m_Name; }
  int Type() const { return m_Type; }
  const std::set<int>& Checked() const { return m_Checked; }

 private:
  template <typename... Args>
  void Log(const char* op, Args... args);
  int Answer(std::deque<int>& script, const char* op);

  RecordingLayerFiles& m_Owner;
  int m_Type;
  std::string m_Name;
  std::set<int> m_Checked;
  std::deque<int> m_Results, m_Focus, m_Anime;
  ZCellControl* m_Cells = nullptr;
};

class RecordingLayerFiles {
 public:
  static constexpr int kTypes[] = {1, 2, 4, 9};

  RecordingLayerFiles() {
    for (int type : kTypes)
      m_Old[type] = RegisterLayerFileClass(type, [this, type] { return std::make_unique<RecordingLayerFile>(*this, type); });
  }
  ~RecordingLayerFiles() {
    for (int type : kTypes) RegisterLayerFileClass(type, std::move(m_Old[type]));
  }
  RecordingLayerFiles(const RecordingLayerFiles&) = delete;
  RecordingLayerFiles& operator=(const RecordingLayerFiles&) = delete;

  // The live file loaded last under the name; null when none.
  RecordingLayerFile* Find(const std::string& name) const {
    for (auto it = files.rbegin(); it != files.rend(); ++it)
      if ((*it)->Name() == name) return *it;
    return nullptr;
  }
  // The log lines that begin with the prefix.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : log)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

  std::vector<std::string> log;
  // Answers by file name, taken when the file loads.
  std::map<std::string, std::deque<int>> buttonResults, buttonFocus, animNumbers;
  // The focus once a file's script is used up, asked each time.
  std::map<std::string, std::function<int()>> focusSource;
  // Checking a button of a group unchecks the others of it.
  std::map<std::string, std::vector<std::vector<int>>> radioGroups;
  // The buttons a file puts into its layer's cells, as a page file does.
  std::map<std::string, std::vector<int>> pageButtons;
  std::vector<RecordingLayerFile*> files;

 private:
  std::map<int, ZLayerFileCreator> m_Old;
};

inline RecordingLayerFile::RecordingLayerFile(RecordingLayerFiles& owner, int type) : m_Owner(owner), m_Type(type) {
  m_Owner.files.push_back(this);
}

inline RecordingLayerFile::~RecordingLayerFile() {
  auto& files = m_Owner.files;
  files.erase(std::remove(files.begin(), files.end(), this), files.end());
}

inline void RecordingLayerFile::Load(const std::string& fileName) {
  m_Name = fileName;
  m_Results = m_Owner.buttonResults[fileName];
  m_Focus = m_Owner.buttonFocus[fileName];
  m_Anime = m_Owner.animNumbers[fileName];
  const std::vector<int>& buttons = m_Owner.pageButtons[fileName];
  if (m_Cells && !buttons.empty()) {
    const int first = m_Cells->DrawAdd(static_cast<int>(buttons.size()), 0);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      ZButtonInfo info;
      info.m_Number = buttons[i];
      m_Cells->SetButton(first + static_cast<int>(i), &info);
    }
  }
  Log("Load");
}

inline void RecordingLayerFile::ButtonSetCheck(int button, bool check) {
  Log("ButtonSetCheck", button, check);
  if (!check) {
    m_Checked.erase(button);
    return;
  }
  for (const std::vector<int>& group : m_Owner.radioGroups[m_Name])
    if (std::find(group.begin(), group.end(), button) != group.end())
      for (int other : group) m_Checked.erase(other);
  m_Checked.insert(button);
}

inline int RecordingLayerFile::ButtonGetFocus() {
  if (m_Focus.empty()) {
    auto source = m_Owner.focusSource.find(m_Name);
    if (source != m_Owner.focusSource.end() && source->second) {
      Log("ButtonGetFocus");
      return source->second();
    }
  }
  return Answer(m_Focus, "ButtonGetFocus");
}

template <typename... Args>
void RecordingLayerFile::Log(const char* op, Args... args) {
  std::string line = m_Name + "." + op + "(";
  bool first = true;
  ((line += (first ? "" : ","), line += std::to_string(static_cast<int>(args)), first = false), ...);
  m_Owner.log.push_back(line + ")");
}

inline int RecordingLayerFile::Answer(std::deque<int>& script, const char* op) {
  Log(op);
  if (script.empty()) return -1;
  const int value = script.front();
  script.pop_front();
  return value;
}

}  // namespace zvn::testing
