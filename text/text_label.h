// Text labels: one line of marked-up text at a fixed place of a layer (a
// name plate, a value read from a variable). A label redraws its letters
// only when the expansion of its text or its position has changed. The
// string layer file is a list of them; the text window and the dialog keep
// one for the labels shown on their cells.
#pragma once

#include <string>
#include <vector>

#include "text/text_control.h"

class ZCellControl;
class ZScriptFile;

class ZTextLabel {
 public:
  ZTextLabel();
  ~ZTextLabel();
  ZTextLabel(ZTextLabel&& other) noexcept;
  ZTextLabel& operator=(ZTextLabel&&) = delete;
  ZTextLabel(const ZTextLabel&) = delete;
  ZTextLabel& operator=(const ZTextLabel&) = delete;

  void SetCellControl(ZCellControl* cells) { m_Cells = cells; }
  // The letters go just before the handle with this id; -1 shows nothing.
  void Attach(int handleId) { m_AnchorId = handleId; }
  void SetText(const std::string& text);
  void SetPos(int x, int y);
  void SetVisible(bool visible) { m_Visible = visible; }
  // The extent of the last drawn text, from the label's position.
  void GetSize(int* w, int* h) const;
  void Draw();
  void DeleteCells();

  bool HasCells() const { return m_CellKey >= 0; }
  int GetCellKey() const { return m_CellKey; }

 private:
  bool IsMovable() const;

  int m_AnchorId = -1;
  std::string m_Text;
  int m_X = 0;
  int m_Y = 0;
  int m_DrawnX = 0;
  int m_DrawnY = 0;
  int m_Width = 0;
  int m_Height = 0;
  bool m_Visible = true;
  TextControl m_Control;
  std::string m_Expansion;
  std::string m_PreviousExpansion;
  int m_CellKey = -1;
  int m_DrawKey = -1;
  ZCellControl* m_Cells = nullptr;
};

class ZTextLabelList {
 public:
  // Label numbers reach up to the highest draw handle; a definition line
  // naming one outside 0 .. kMaxLabel is refused.
  static constexpr int kMaxLabel = 65536;

  // Removes every label.
  void SetCellControl(ZCellControl* cells);
  // $STT texts from label 0 on, #STP groups of label, x, y, #STH labels
  // hidden.
  void Load(ZScriptFile& file);
  // Labels 0 to count - 1 each get a new draw handle as their anchor.
  void AddAnchors(int count);
  // These extend the list up to the label (a negative one is ignored).
  void Attach(int label, int handleId);
  void SetText(int label, const std::string& text);
  void SetPos(int label, int x, int y);
  void SetVisible(int label, bool visible);
  void GetSize(int label, int* w, int* h);
  int Count() const { return static_cast<int>(m_Labels.size()); }
  bool Has(int label) const { return label >= 0 && label < Count(); }
  void DrawAll();
  const ZTextLabel* Get(int label) const;

 private:
  ZTextLabel* Extend(int label);

  std::vector<ZTextLabel> m_Labels;
  ZCellControl* m_Cells = nullptr;
};
