// The counter layer file: numbers drawn out of animation cells, one draw
// handle per character of the formatted number. The file defines number
// formats and counters of its own; the script also makes counters by
// number, shows numbers once and plays one-shot animations, which leave at
// the first Update after their animations end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layers/files/cell_file.h"
#include "script/num_convert.h"

struct ZCounterCondition {
  int m_Target = 0;
  int m_Kind = 0;
  ZFixed m_Upper = 0;
  ZFixed m_Lower = 0;

  bool Matches(ZFixed v) const;
};

struct ZCounterFormat {
  int m_StepX = 0;
  int m_StepY = 0;
  // 1-9 as the animation anchors, 1 top-left ... 9 bottom-right.
  int m_Align = 7;
  // Characters this format draws at most.
  int m_Cells = 0;
  // Handles a counter with this format keeps: the largest cells of it and
  // of its condition targets.
  int m_ReservedCells = 0;
  int m_DigitBase = -1;
  int m_Prefix = -1;
  int m_Suffix = -1;
  int m_Plus = -1;
  int m_Equals = -1;
  int m_Minus = -1;
  int m_Blank = -1;
  int m_Point = -1;
  int m_Comma = -1;
  ZNumConvertFormat m_NumFormat;
  std::vector<ZCounterCondition> m_Conditions;

  // The animation of one character of the text; -1 for none.
  int CharAnime(char c) const;
};

struct ZCounter {
  int m_Number = -1;
  int m_X = 0;
  int m_Y = 0;
  int m_BaseFormat = -1;
  int m_Format = -1;
  ZFixed m_Value = -1;
  bool m_Shown = false;
  int m_FirstId = -1;
  int m_Key = -1;
};

class ZZctFile : public ZCellFile {
 public:
  void Load(const std::string& fileName) override;
  void Update() override;
  void StaticCounterShow(int index) override;
  void StaticCounterHide(int index) override;
  void StaticCounterSetValue(int index, ZFixed value) override;
  void StaticCounterSetValueInt(int index, int value) override;
  void CounterSetFormat(int counter, int format) override;
  void CounterShow(int counter) override;
  void CounterHide(int counter) override;
  void CounterSetValue(int counter, ZFixed value) override;
  void CounterSetValueInt(int counter, int value) override;
  void CounterSetPos(int counter, int x, int y) override;
  void OneShotNumber(int format, int x, int y, ZFixed value) override;
  void OneShotNumberInt(int format, int x, int y, int value) override;
  void OneShotAnime(int anime, int x, int y) override;
  void OneShotClear() override;

  const std::vector<ZCounterFormat>& Formats() const { return m_Formats; }

 private:
  void LoadFormats();
  void LoadFileCounters();
  // The index of the counter by number, made on first use; -1 after the
  // error line for a negative number.
  int CounterFind(int number);
  // A file counter; nullptr after the error line for an index naming none.
  ZCounter* FileCounter(int index);
  bool IsFormat(int format) const { return format >= 0 && static_cast<size_t>(format) < m_Formats.size(); }
  void SetFormat(ZCounter& counter, int format);
  void SetValue(ZCounter& counter, ZFixed value);
  // The operation on file counter `index`, or on all of them for index < 0.
  void ForFileCounters(int index, void (ZZctFile::*op)(ZCounter&));
  // The same for counters by number.
  void ForCounters(int counter, void (ZZctFile::*op)(ZCounter&));
  void Show(ZCounter& counter);
  void Hide(ZCounter& counter);
  void Draw(ZCounter& counter);
  // Handles the counter keeps: those of its base format, 1 for an animation.
  int HandleCount(const ZCounter& counter) const;

  std::vector<ZCounterFormat> m_Formats;
  std::vector<ZCounter> m_Counters;
  std::vector<ZCounter> m_FileCounters;
  std::vector<ZCounter> m_OneShots;
};
