// Number and text formatting of script values for display: the number
// formatter with its format record, and the text formatter with its own.
// A format given as nullptr means the global default record.
#pragma once

#include <string>
#include <string_view>

#include "script/fixed.h"

struct ZNumConvertFormat {
  bool m_FullWidth = false;
  bool m_PlusSign = false;
  bool m_ZeroSign = false;
  bool m_MinusSign = true;
  bool m_SpaceSign = false;
  bool m_Grouping = false;
  // The zero sign mark is "=" instead of the plus-minus sign.
  bool m_ZeroSignIsEquals = false;
  // 0: a '.' only when decimals are written; 1: always; 2: never.
  int m_PointMode = 0;
  // Integer digits that fit; 0 or less: no limit.
  int m_MaxDigits = -1;
  // Integer positions padded when they would be leading zeros.
  int m_MinDigits = -1;
  // 0 to 8 fraction digits; -1: as many as needed.
  int m_Decimals = -1;
  // One byte, or both bytes of a double-byte character.
  std::string m_PadChar = " ";
  bool m_HasLowerBound = false;
  ZFixed m_LowerBound = 0;
  bool m_HasUpperBound = false;
  ZFixed m_UpperBound = 0;
  // 0 half up; 1 toward zero; 2 away from zero.
  int m_RoundMode = 0;

  void Reset() { *this = ZNumConvertFormat(); }
  // Reset, clear the minus sign, then apply the letters: A C M N P S W Z,
  // D/I/X with digits, L/G with a number, F with a character, R with D/O/U.
  void StrToFormat(std::string_view spec);
  // The most bytes DoubleToStr writes with this record before full width.
  int GetMaxLength() const;
};

struct ZNumConvert {
  static std::string DoubleToStr(ZFixed value, const ZNumConvertFormat* format = nullptr);
  // m (not negative) rounded to d decimals, passed as -d; unchanged for
  // -d of -8 or less or 9 or more.
  static ZFixed Round(ZFixed m, int mode, int minusDecimals);
};

struct ZStrConvertFormat {
  bool m_FullWidth = false;
  // Pad to this many bytes (at most 99,999); 0 or less: no padding.
  int m_TotalWidth = -1;
  // Cut to at most this many bytes; 0 or less: no cut.
  int m_CutLength = -1;
  std::string m_PadChar = " ";
  // 0 left; 1 centred; 2 right.
  int m_Alignment = 0;
  // Write the markup characters as tags ("<LT>", "<#>"...).
  bool m_EscapeMarkup = false;

  void Reset() { *this = ZStrConvertFormat(); }
  // Reset, then apply the letters C E R W, T/O with digits, F with a character.
  void StrToFormat(std::string_view spec);
};

struct ZStrConvert {
  static std::string StrToStr(std::string_view text, const ZStrConvertFormat* format = nullptr);
};
